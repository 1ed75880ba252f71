#include "DialogFixture.h"
#include "app/dialogs/ModalOwner.h"

#include <QDialog>
#include <QMainWindow>
#include <QTest>
#include <QWindow>

namespace {

class ModalOwnerTest : public DialogFixture {
protected:
    void SetUp() override
    {
        DialogFixture::SetUp();
        InstallModalOwners(*qApp);
        opener.setWindowTitle(QStringLiteral("Vareuttak"));
        opener.show();
        QApplication::setActiveWindow(&opener);
    }

    // Shows dialog modally and runs inside on it, then closes it.
    static void whileShown(QDialog& dialog, const std::function<void()>& inside)
    {
        QTimer::singleShot(0, &dialog, [&] {
            inside();
            dialog.reject();
        });
        dialog.exec();
    }

    static QWindow* ownerWindow(const QWidget& modal) { return modal.windowHandle()->transientParent(); }

    QMainWindow opener;
};

// Made without a parent, or under one that is not on the screen, a modal
// window belongs to the window it is opened from, and one opened from it to it.
TEST_F(ModalOwnerTest, AModalWindowBelongsToTheWindowItIsOpenedFrom)
{
    QWidget hidden;
    QDialog unowned;
    QDialog underHidden(&hidden);
    for (QDialog* dialog : {&unowned, &underHidden}) {
        QDialog inner;
        QWindow* innerOwner = nullptr;
        whileShown(*dialog, [&] {
            EXPECT_EQ(ownerWindow(*dialog), opener.windowHandle());
            QApplication::setActiveWindow(dialog);
            whileShown(inner, [&] { innerOwner = ownerWindow(inner); });
        });
        EXPECT_EQ(innerOwner, dialog->windowHandle());
        QApplication::setActiveWindow(&opener);
    }
}

// A dialog with a parent on the screen keeps it, whichever window is active.
TEST_F(ModalOwnerTest, AParentOnTheScreenStaysTheOwner)
{
    QMainWindow other;
    other.show();
    QDialog dialog(&other);
    whileShown(dialog, [&] { EXPECT_EQ(ownerWindow(dialog), other.windowHandle()); });
}

// Minimised on its own, a modal window comes back at once: its owner would be
// left blocked with nothing in sight. Minimised with its owner, it stays down
// with it.
TEST_F(ModalOwnerTest, AModalWindowIsNotMinimisedWithoutItsOwner)
{
    QDialog dialog;
    bool cameBack = false, stayedWithOwner = false;
    whileShown(dialog, [&] {
        dialog.showMinimized();
        cameBack = QTest::qWaitFor([&] { return dialog.isVisible() && !(dialog.windowState() & Qt::WindowMinimized); }, 2000);
        opener.showMinimized();
        dialog.showMinimized();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        stayedWithOwner = dialog.windowState() & Qt::WindowMinimized;
        opener.showNormal();
    });
    EXPECT_TRUE(cameBack);
    EXPECT_TRUE(stayedWithOwner);
}

} // namespace
