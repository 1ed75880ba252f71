/*
 * Shows an error text in an application-modal box, blocking until it is closed; InstallFeilBox
 * assigns that function to FeilBoxHook() so that it is called from there.
 */
#include "app/dialogs/FeilBox.h"
#include "app/WindowSystem.h"
#include "app/dialogs/TitleBar.h"
#include "app/textfil.h"

#include <QApplication>
#include <QMessageBox>

void ShowFeilBox(const QString& text)
{
    if (!HaveWindowSystem())
        return;
    QMessageBox box(QMessageBox::Critical, QStringLiteral("FEIL"), text, QMessageBox::Ok);
    box.setWindowFlags(TitleBar(Qt::Dialog, TitleButtons::Close, true));
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

void InstallFeilBox()
{
    FeilBoxHook() = ShowFeilBox;
}
