/*
 * Drives the import's preview window as a user would, over files from the fixture folder and on
 * two engines. The form gets a file's raw bytes and proposes encoding, separator, heading and
 * columns; changing a choice gives a new plan, shown as four tabs. The import button asks for
 * confirmation, writes to the register and prints a summary, which the fixture records. A saved
 * mapping has to outlive the form it was made in.
 */
#include "ListPrintFixture.h"

#include "data/Tableuni.h"
#include "data/engine/Engine.h"
#include "data/engine/Field.h"
#include "items/import/PrisSammendrag.h"
#include "items/import/PrisfilDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTabWidget>

namespace {

QString fixture(const char* name)
{
    return QFileInfo(QString::fromUtf8(__FILE__)).absolutePath() + QStringLiteral("/../../fixtures/prisfil/")
           + QString::fromUtf8(name);
}

// The preview window over a fixture file, with the list printer recording.
class PrisfilDialogTest : public ListPrintFixture {
protected:
    std::unique_ptr<TPrisfilForm> open(const char* name)
    {
        QFile f(fixture(name));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return std::make_unique<TPrisfilForm>(items(), fixture(name), f.readAll());
    }

    // The tab titles carry the number of lines in each list, so comparing them checks how the
    // whole file was sorted.
    static QStringList tabs(const TPrisfilForm& form)
    {
        QStringList t;
        for (int i = 0; i < form.Lister->count(); ++i)
            t << form.Lister->tabText(i);
        return t;
    }

    // Also moves the register to the item, and the checks of PaaLager and Tekst that follow read
    // from the record it leaves current.
    double innpris(const QString& nr)
    {
        EXPECT_TRUE(module->FinnVareNr(nr));
        return items().fieldByName(QStringLiteral("Innpris"))->asFloat();
    }
};

TEST_P(PrisfilDialogTest, TheFileIsReadAsFoundPreviewedImportedAndItsSummaryPrinted)
{
    // Both items have no price like the file's, so they are the two changes; C-3 is in the file
    // only and is the one new item.
    addItem({QStringLiteral("A-1"), QStringLiteral("Rør"), {}, 3, 0});
    addItem({QStringLiteral("B-2"), QStringLiteral("Bend"), {}, 0, 0});
    auto form = open("semikolon-utf8.csv");
    EXPECT_EQ(form->Tegnsett->currentText(), QStringLiteral("UTF-8"));
    EXPECT_EQ(form->Skilletegn->currentText(), QStringLiteral("; (semikolon)"));
    EXPECT_TRUE(form->Overskrift->isChecked());
    // The columns by their titles, the numbers in the file's own form.
    EXPECT_EQ(form->Kolonne[size_t(prisfil::Felt::Varenr)]->currentText(), QStringLiteral("1: Varenr"));
    EXPECT_EQ(form->Kolonne[size_t(prisfil::Felt::Innpris)]->currentText(), QStringLiteral("3: Innpris"));
    EXPECT_EQ(form->Kolonne[size_t(prisfil::Felt::Enhet)]->currentText(), QStringLiteral("4: Enhet"));
    EXPECT_EQ(form->Tallform->currentText(), QStringLiteral("1 234,50"));
    EXPECT_EQ(tabs(*form), (QStringList{QStringLiteral("Nye varer (1)"), QStringLiteral("Endrede priser (2)"),
                                        QStringLiteral("Uendrede (0)"), QStringLiteral("Kan ikke leses (0)")}));

    // A separator the file does not use leaves the mapping short of fields.
    form->Skilletegn->setCurrentIndex(2);
    // Setting the index from code does not send activated, which Qt keeps for a choice made by the
    // user, so the test sends it itself. The same goes for the change back.
    emit form->Skilletegn->activated(2);
    EXPECT_FALSE(form->ImporterKnapp->isEnabled());
    form->Skilletegn->setCurrentIndex(0);
    emit form->Skilletegn->activated(0);
    ASSERT_TRUE(form->ImporterKnapp->isEnabled());

    // The answer has to be arranged before the click, because the question is asked and answered
    // while click() is still running.
    auto svar = AnswerModal(QStringLiteral("Ja"));
    form->ImporterKnapp->click();
    EXPECT_TRUE(svar->answered);
    EXPECT_TRUE(svar->texts.contains(QStringLiteral("Lagt til: 1   Endret: 2   Uendret: 0   Avvist: 0")))
        << svar->texts.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_EQ(innpris(QStringLiteral("A-1")), 1234.5);
    EXPECT_EQ(items().fieldByName(QStringLiteral("PaaLager"))->asFloat(), 3);
    EXPECT_EQ(innpris(QStringLiteral("C-3")), 7.25);
    EXPECT_EQ(items().fieldByName(QStringLiteral("Tekst"))->asString(), QStringLiteral("Muffe to linjer"));

    const QStringList b = body();
    // The lines up to b[7] are read by index below, so a shorter printout has to stop the test
    // here.
    ASSERT_GE(b.size(), 8) << b.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(b[0], QStringLiteral("Fil: ") + fixture("semikolon-utf8.csv"));
    EXPECT_EQ(b[3], QStringLiteral("Lagt til: 1   Endret: 2   Uendret: 0   Avvist: 0"));
    EXPECT_EQ(b[5], QStringLiteral("Endrede priser"));
    EXPECT_TRUE(b[7].startsWith(QStringLiteral("A-1 "))) << b[7].toStdString();
}

TEST_P(PrisfilDialogTest, ASavedMappingIsOfferedWithTheNextFile)
{
    {
        // The block destroys the first form before the next one opens, so the mapping can only
        // come from what was saved.
        auto form = open("semikolon-utf8.csv");
        form->OppsettNavn->setCurrentText(QStringLiteral("Grossisten"));
        // The titles put Enhet in the fourth column. The next file's records have three fields, so
        // a mapping that still used it would refuse them for being short.
        form->Kolonne[size_t(prisfil::Felt::Enhet)]->setCurrentIndex(0);
        form->LagreOppsett->click();
    }
    auto form = open("tab-cp1252.txt");
    EXPECT_EQ(form->Tegnsett->currentText(), QStringLiteral("Windows-1252"));
    EXPECT_EQ(form->Skilletegn->currentText(), QStringLiteral("tabulator"));
    EXPECT_FALSE(form->Overskrift->isChecked());
    EXPECT_EQ(form->OppsettNavn->currentText(), QStringLiteral("Grossisten"));
    EXPECT_EQ(form->Kolonne[size_t(prisfil::Felt::Enhet)]->currentIndex(), 0);
    // Without a heading the column is labelled with the value from the first record instead of a
    // title.
    EXPECT_EQ(form->Kolonne[size_t(prisfil::Felt::Tekst)]->currentText(), QStringLiteral("2: Rør 22 mm"));
    // The mapping's numbers are written "1 234,50": this file's points are refused, not misread.
    ASSERT_EQ(form->plan().avviste.size(), 2u);
    EXPECT_EQ(form->plan().avviste[0].grunn, QStringLiteral("«1234.50» i kolonne 3 (Innpris) er ikke et tall"));
    // The point form reads 1234.50, so the two refused lines become two new items. The mapping's
    // form is thus a starting point that the user can change for the file at hand.
    form->Tallform->setCurrentIndex(1);
    EXPECT_EQ(form->plan().nye.size(), 2u);
    EXPECT_EQ(form->plan().nye[1].etter[prisfil::KTekst].toText(), QStringLiteral("Bøy æøå"));
}

} // namespace

// Each test runs once per engine, so the window is tried on both ways of reaching the register.
INSTANTIATE_TEST_SUITE_P(Backends, PrisfilDialogTest, ::testing::Values(Engine::singleUser(), Engine::tcpIp()));
