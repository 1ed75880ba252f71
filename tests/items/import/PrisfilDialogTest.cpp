#include "ListPrintFixture.h"

#include "data/engine/Engine.h"
#include "data/engine/Field.h"
#include "data/tabell/Tableuni.h"
#include "items/import/PrisSammendrag.h"
#include "items/import/PrisfilDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QTabWidget>
#include <algorithm>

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
    emit form->Skilletegn->activated(2);
    EXPECT_FALSE(form->ImporterKnapp->isEnabled());
    form->Skilletegn->setCurrentIndex(0);
    emit form->Skilletegn->activated(0);
    ASSERT_TRUE(form->ImporterKnapp->isEnabled());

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
    ASSERT_GE(b.size(), 12) << b.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(b[0], QStringLiteral("Fil: ") + fixture("semikolon-utf8.csv"));
    EXPECT_EQ(b[3], QStringLiteral("Lagt til: 1   Endret: 2   Uendret: 0   Avvist: 0"));
    // The new items with their prices, then the changed ones.
    EXPECT_EQ(b[5], QStringLiteral("Nye varer"));
    EXPECT_EQ(b[6].simplified(), QStringLiteral("varenr tekst innpris kostpris utpris"));
    EXPECT_TRUE(b[7].startsWith(QStringLiteral("C-3 "))) << b[7].toStdString();
    EXPECT_EQ(b[7].mid(21, 30).trimmed(), QStringLiteral("Muffe to linjer"));
    EXPECT_EQ(b[7].mid(52, 12).trimmed(), QStringLiteral("7,25"));
    EXPECT_EQ(b[9], QStringLiteral("Endrede priser"));
    EXPECT_TRUE(b[11].startsWith(QStringLiteral("A-1 "))) << b[11].toStdString();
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

// "Importer" asks its progress window whether to go on every so many items
// and once more at the end, after every statement has run. "Avbryt" at the
// first ask, at one in the middle or at the last leaves every item as it was
// stored, and the window open for another look.
TEST_P(PrisfilDialogTest, AnImportCancelledAtAnyAskLeavesTheRegisterAsItWas)
{
    // Changes and new items enough for three asks on either engine: a server
    // takes thousands of items to a statement.
    constexpr int endrede = 250, nye = 5001, total = endrede + nye;
    QByteArray fil = "Varenr;Tekst;Innpris\n";
    for (int i = 0; i < endrede; ++i) {
        const QString nr = QStringLiteral("V-%1").arg(i, 4, 10, QLatin1Char('0'));
        addItem({nr, QStringLiteral("Vare"), {}, double(i % 3), 1});
        fil += (nr + QStringLiteral(";Vare;%1\n").arg(i + 2)).toUtf8();
    }
    for (int i = 0; i < nye; ++i)
        fil += QStringLiteral("N-%1;Ny vare;3\n").arg(i, 4, 10, QLatin1Char('0')).toUtf8();
    auto stored = [this] { return storedRows(items().tableName) + storedRows(QStringLiteral("Lagerbevegelser")); };
    const QStringList foer = stored();

    // Each ask is the progress window told how many items are written, then
    // its events. "Avbryt" is clicked right there, at the ask it is meant for,
    // as a user's click that the ask hears; a watch from outside could come
    // an ask late on a busy machine.
    struct Asks : QObject {
        std::vector<int> seen;
        std::function<bool(int)> here;
        int answeredAt = -1;
        void ask(QProgressDialog* d, int v)
        {
            seen.push_back(v);
            if (answeredAt >= 0 || !here || !here(v))
                return;
            answeredAt = v;
            if (auto* avbryt = d->findChild<QPushButton*>())
                avbryt->click();
        }
        bool eventFilter(QObject* o, QEvent* e) override
        {
            auto* d = qobject_cast<QProgressDialog*>(o);
            if (d && e->type() == QEvent::Show) {
                // Shown again after its reset (-1) is no ask.
                if (d->value() > 0)
                    ask(d, d->value());
                connect(d->findChild<QProgressBar*>(), &QProgressBar::valueChanged, this, [this, d](int v) {
                    if (v > 0)
                        ask(d, v);
                });
            }
            return false;
        }
    } asks;
    qApp->installEventFilter(&asks);
    const std::pair<const char*, std::function<bool(int)>> cases[] = {
        {"the first ask", [](int v) { return v > 0; }},
        {"an ask in the middle", [](int v) { return v > total / 2 && v < total; }},
        {"the last ask", [](int v) { return v == total; }},
    };
    for (const auto& [hva, here] : cases) {
        SCOPED_TRACE(hva);
        asks.seen.clear();
        asks.here = here;
        asks.answeredAt = -1;
        TPrisfilForm form(items(), QStringLiteral("prisliste.csv"), fil);
        ASSERT_EQ(form.plan().endrede.size(), size_t(endrede));
        ASSERT_EQ(form.plan().nye.size(), size_t(nye));
        // The answer is for the message after the import, not for its progress window.
        const auto avbrutt = AnswerModalWhen(QStringLiteral("O&k"), [](QWidget* w) { return !qobject_cast<QProgressDialog*>(w); });
        form.ImporterKnapp->click();
        EXPECT_TRUE(avbrutt->answered);
        EXPECT_TRUE(avbrutt->texts.contains(QStringLiteral("Importen er avbrutt")))
            << avbrutt->texts.join(QLatin1Char('|')).toStdString();
        ASSERT_FALSE(asks.seen.empty());
        EXPECT_EQ(asks.seen.back(), asks.answeredAt) << "the import stops at the ask answered"
                                                      << [&] { QStringList l; for (int v : asks.seen) l << QString::number(v); return l.join(',').toStdString(); }();
        EXPECT_TRUE(here(asks.answeredAt)) << asks.answeredAt;
        EXPECT_NE(form.result(), QDialog::Accepted);
        EXPECT_EQ(stored(), foer);
        EXPECT_EQ(TakeUnexpectedModals(), QStringList());
    }
    qApp->removeEventFilter(&asks);
}

} // namespace

// Each test runs once per engine, so the window is tried on both ways of reaching the register.
INSTANTIATE_TEST_SUITE_P(Backends, PrisfilDialogTest, ::testing::Values(Engine::singleUser(), Engine::tcpIp()));
