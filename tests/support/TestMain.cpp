#include "ModalAnswer.h"
#include "app/dialogs/FeilBox.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    // The reference locale and a headless window system, also when the test
    // program is started by hand.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("LC_ALL"))
        qputenv("LC_ALL", "nb_NO.UTF-8");
    QApplication app(argc, argv);
    // As the program's start-up does.
    InstallFeilBox();
    StartModalWatch();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
