#include "app/dialogs/FeilBox.h"

#include <QApplication>
#include <QMessageBox>

void ShowFeilBox(const QString& text)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    QMessageBox box(QMessageBox::Critical, QStringLiteral("FEIL"), text, QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}
