/*
 * Checks the purchasing lists against one known set of orders and receipts, first as rows, then as
 * print and as CSV. SetUp stores two sent orders and two receipts through the same functions the
 * program uses, and keeps the orders in aas and uten. The tests build a Liste from what the
 * database then holds and compare its texts. The version in aas has to follow the last receipt,
 * since a later call on the order is made with it.
 */
#include "ListPrintFixture.h"

#include "data/engine/Field.h"
#include "data/tabell/Tableuni.h"
#include "items/innkjop/Bestillinger.h"
#include "items/innkjop/InnkjopCsv.h"
#include "items/innkjop/Lister.h"
#include "items/innkjop/Mottak.h"
#include "items/innkjop/Tabeller.h"

#include <QFile>

using namespace innkjop;

namespace {

// Two orders sent, to a supplier with a name and to one known by its number
// only; a part of the first received, and an item received without an order.
class ListerTest : public ListPrintFixture {
protected:
    void SetUp() override
    {
        ListPrintFixture::SetUp();
        // A fatal failure in the base SetUp does not stop this one either, so both outcomes are
        // asked for before the tables are touched.
        if (IsSkipped() || HasFatalFailure())
            return;
        QString err;
        ASSERT_TRUE(SikreTabeller(items(), &err)) << err.toStdString();
        addItem({QStringLiteral("K1"), QStringLiteral("Kobberrør")});
        // A supplier's text that a spreadsheet would take for a formula.
        addItem({QStringLiteral("F2"), QStringLiteral("=1+1")});
        // Worth 1200 * 1.5 + 4 * 10 = 1840, the sum the lists are expected to show.
        aas = send(10, QStringLiteral("Aas"), {linje("K1", 1200, 1.5), linje("F2", 4, 10)});
        // No supplier name, so the lists have to fall back on "Leverandør 20"; its value is 3 * 2
        // = 6.
        uten = send(20, QString(), {linje("K1", 3, 2)});
        const MottakSvar s = MottaVare(items(), {aas.nr, aas.versjon, QStringLiteral("K1"), 200}, Kostpris::Siste);
        ASSERT_EQ(s.utfall, MottakSvar::Utfall::Lagret) << s.melding.toStdString();
        // The receipt gave the order a new version. AvsluttRest is later called with aas and needs
        // the current one.
        aas.versjon = s.versjon;
        // Order number 0 means a receipt without an order, which leaves the bought 4 of F2 open on
        // the first order.
        ASSERT_EQ(MottaVare(items(), {0, 0, QStringLiteral("F2"), 1}, Kostpris::Siste).utfall, MottakSvar::Utfall::Lagret);
    }
    static Linje linje(const char* nr, double antall, double pris)
    {
        Linje l;
        l.varenr = QLatin1String(nr);
        l.tekst = QStringLiteral("tekst ") + l.varenr;
        l.enhet = QStringLiteral("stk");
        l.antall = antall;
        l.pris = pris;
        return l;
    }
    Bestilling send(int levernr, const QString& navn, const std::vector<Linje>& linjer)
    {
        QString err;
        // ASSERT cannot be used in a function that returns a value, so failures are recorded with
        // EXPECT and value_or carries the helper on to its end.
        const std::optional<int> nr = NyBestilling(items(), levernr, navn, linjer, &err);
        EXPECT_TRUE(nr) << err.toStdString();
        std::optional<Bestilling> b = LesBestilling(items(), nr.value_or(0), &err);
        EXPECT_TRUE(b && SendBestilling(items(), *b, &err)) << err.toStdString();
        return b.value_or(Bestilling{});
    }
    std::vector<Bestilling> aapne()
    {
        QString err;
        const auto b = AapneBestillinger(items(), &err);
        EXPECT_TRUE(b) << err.toStdString();
        return b.value_or(std::vector<Bestilling>{});
    }
    Bestilling aas, uten;
};

TEST_P(ListerTest, EachListShowsWhatIsOpenOnOrderAndReceived)
{
    QString err;
    const auto paa = BestilltAvVare(items(), QStringLiteral("K1"), &err);
    ASSERT_TRUE(paa) << err.toStdString();
    const std::optional<Liste> idag = MottakListe(items(), QDate::currentDate(), &err);
    ASSERT_TRUE(idag) << err.toStdString();
    const std::optional<Liste> igaar = MottakListe(items(), QDate::currentDate().addDays(-1), &err);
    ASSERT_TRUE(igaar) << err.toStdString();
    // The time and the user differ from run to run, so both ends of a receipt row are cut off
    // before it is compared.
    auto uten = [](QStringList rad) {
        rad.removeAt(0); // the time
        rad.removeLast(); // the user
        return rad;
    };
    const struct {
        const char* liste;
        Liste l;
        std::vector<QStringList> rader;
    } cases[] = {
        {"open orders", AapneBestillingerListe(aapne()),
         {{"Leverandør 20", "2", "", "sendt", "1", "1", "6,00"}, {"10 Aas", "1", "", "sendt", "2", "2", "1 840,00"}}},
        {"on order of K1", BestilltListe(QStringLiteral("K1"), *paa),
         {{"1", "10 Aas", "", "sendt", "1200", "200", "1000", "stk"}, {"2", "Leverandør 20", "", "sendt", "3", "0", "3", "stk"}}},
        {"the day's receipts", *idag, {{"K1", "Kobberrør", "200", "1"}, {"F2", "=1+1", "1", ""}}},
        {"another day", *igaar, {}},
    };
    // Open orders are expected with order 2 first, but the orders of K1 with order 1 first. The
    // first order still shows 2 open lines and 1840, since 200 of 1200 neither finishes a line nor
    // lowers the order's sum.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.liste);
        std::vector<QStringList> rader;
        for (QStringList rad : c.l.rader) {
            rad.replaceInStrings(QChar(0xa0), QStringLiteral(" ")); // the thousands' separator
            if (c.l.tittel == QStringLiteral("VAREMOTTAK"))
                rad = uten(rad);
            else
                rad[2] = QString(); // the date
            rader.push_back(rad);
        }
        EXPECT_EQ(rader, c.rader);
    }
    // 1840 + 6, the whole value of both orders.
    EXPECT_EQ(AapneBestillingerListe(aapne()).summer.join(QString()).replace(QChar(0xa0), QLatin1Char(' ')),
              QStringLiteral("Sum åpne bestillinger: 1 846,00"));
    // The rest cancelled, an order leaves the open ones.
    ASSERT_TRUE(AvsluttRest(items(), aas, &err)) << err.toStdString();
    // Order 2 is the one left, in both lists.
    EXPECT_EQ(AapneBestillingerListe(aapne()).rader.size(), 1u);
    EXPECT_EQ(BestilltAvVare(items(), QStringLiteral("K1"), &err)->size(), 1u);
}

TEST_P(ListerTest, PrintedUnderTheFirmsHeadAndWrittenAsCsvWithoutFormulas)
{
    const Liste l = AapneBestillingerListe(aapne());
    ASSERT_TRUE(SkrivUtListe(l));
    EXPECT_TRUE(printer.events.contains(QStringLiteral("begin ÅPNE BESTILLINGER"))) << printer.events.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(printer.events.last(), QStringLiteral("end"));
    QStringList trykt;
    // The print groups thousands with a no-break space; a plain one lets the expected texts be
    // typed as usual.
    for (const auto* t : printer.recorder.texts())
        trykt << QString(t->text).replace(QChar(0xa0), QLatin1Char(' '));
    for (const char* tekst : {"Rørlegger AS", "ÅPNE BESTILLINGER", "Ikke kommet", "10 Aas", "Leverandør 20", "1 840,00",
                              "Sum åpne bestillinger: 1 846,00"})
        EXPECT_TRUE(trykt.contains(QString::fromUtf8(tekst))) << tekst;

    QString err;
    const std::optional<Liste> mottak = MottakListe(items(), QDate::currentDate(), &err);
    ASSERT_TRUE(mottak) << err.toStdString();
    const QString fil = workFolder() + QStringLiteral("mottak.csv");
    ASSERT_TRUE(ListeCsv(*mottak, fil));
    QFile f(fil);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Latin-1 has one byte for "ø", so the text matches when the file is written that way. The
    // empty part after the last line end is dropped, which leaves the heading and two receipts.
    const QStringList linjer = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(linjer.size(), 3);
    EXPECT_EQ(linjer[0], QStringLiteral("Tid;Varenr;Tekst;Antall;Bestilling;Bruker"));
    EXPECT_TRUE(linjer[1].contains(QStringLiteral(";K1;Kobberrør;200;1;"))) << linjer[1].toStdString();
    // The apostrophe makes a spreadsheet take "=1+1" as text. The empty field after the quantity
    // is the missing order.
    EXPECT_TRUE(linjer[2].contains(QStringLiteral(";F2;'=1+1;1;;"))) << linjer[2].toStdString();
    // Thousands are written as a number, not as the print's text.
    f.close();
    // The same file is written again, so it had to be closed first.
    ASSERT_TRUE(ListeCsv(l, fil));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString tall = QString::fromLatin1(f.readAll());
    EXPECT_TRUE(tall.contains(QStringLiteral(";2;2;1840\r\n"))) << tall.toStdString();
}

// Runs the tests once on each of the two engines.
INSTANTIATE_TEST_SUITE_P(Backends, ListerTest, ::testing::Values(Engine::singleUser(), Engine::tcpIp()));

} // namespace
