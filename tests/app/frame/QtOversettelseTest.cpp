/*
 * Checks that Qt's own dialogs and buttons show Norwegian texts once the translators are
 * installed. The fixture installs them on the running application and removes them afterwards, and
 * the tests read the texts from real widgets or ask for a translation directly. Without a Bokmål
 * system locale the tests are skipped.
 */
#include "app/QtOversettelse.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLocale>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QTranslator>
#include <gtest/gtest.h>

namespace {

// Qt's catalogues for the test, taken out again so later tests read Qt's English.
class QtOversettelseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (QLocale::system().language() != QLocale::NorwegianBokmal)
            GTEST_SKIP() << "needs the Norwegian locale (LC_ALL=nb_NO.UTF-8)";
        InstallQtOversettelse(*qApp);
    }
    void TearDown() override
    {
        // Finds the translators as direct children of the application, so InstallQtOversettelse()
        // must keep making them that. The list is a copy, which makes deleting while looping
        // possible.
        for (QTranslator* t : qApp->findChildren<QTranslator*>(Qt::FindDirectChildrenOnly)) {
            QCoreApplication::removeTranslator(t);
            delete t;
        }
    }

    // Texts come back with their "&" shortcut marks. Buttons showing just an icon have no text and
    // are left out.
    static QStringList buttons(const QWidget& w)
    {
        QStringList out;
        for (const QAbstractButton* b : w.findChildren<QAbstractButton*>())
            if (!b->text().isEmpty())
                out << b->text();
        return out;
    }
};

TEST_F(QtOversettelseTest, QtsDialogsAndButtonsReadBokmaal)
{
    QPrinter printer;
    QPrintDialog print(&printer);
    const QStringList p = buttons(print);
    for (const char* wanted : {"&Skriv ut", "Avbryt", "&Valg >>", "&Egenskaper"})
        EXPECT_TRUE(p.contains(QString::fromUtf8(wanted))) << wanted << ": " << p.join(QLatin1Char('|')).toStdString();

    QFileDialog file(nullptr, QStringLiteral("Åpne"));
    // A native dialog would have no Qt buttons to look through.
    file.setOption(QFileDialog::DontUseNativeDialog);
    // The save mode must be set before the buttons are read, as it decides that the accepting
    // button says "&Lagre".
    file.setAcceptMode(QFileDialog::AcceptSave);
    const QStringList f = buttons(file);
    for (const char* wanted : {"&Lagre", "Avbryt"})
        EXPECT_TRUE(f.contains(QString::fromUtf8(wanted))) << wanted << ": " << f.join(QLatin1Char('|')).toStdString();

    QMessageBox box(QMessageBox::Question, QStringLiteral("Spørsmål"), QStringLiteral("Lagre?"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Save | QMessageBox::Cancel);
    EXPECT_EQ(box.button(QMessageBox::Yes)->text(), QStringLiteral("&Ja"));
    EXPECT_EQ(box.button(QMessageBox::No)->text(), QStringLiteral("&Nei"));
    // Unlike Ja and Nei, these two are expected without a shortcut mark.
    EXPECT_EQ(box.button(QMessageBox::Save)->text(), QStringLiteral("Lagre"));
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), QStringLiteral("Avbryt"));
}

// What our catalogue lacks comes from Qt's Nynorsk, not in English.
TEST_F(QtOversettelseTest, TextsOutsideOurCatalogueFallBackToNynorsk)
{
    EXPECT_EQ(QCoreApplication::translate("QShortcut", "Up"), QStringLiteral("Pil opp"));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Open"), QStringLiteral("Åpne")); // ours, not "Opna"
}

} // namespace
