/*
 * Checks the price file import without its window: splitting the text, planning the changes,
 * showing the plan, writing it to the register, and saving column mappings. The fixture's plan()
 * reads the register and turns file text into a Plan of changed, new, unchanged and refused lines;
 * apply() then writes that Plan. Both share the new-item values in ny, so plan() has to run before
 * apply(). Tests compare the result with stored fields or with a text dump of the item and history
 * tables, taken before and after.
 */
#include "FileStamp.h"
#include "ModuleFixture.h"

#include "app/Environment.h"
#include "app/IniStore.h"
#include "app/keys/FirmaKeys.h"
#include "app/keys/NetKeys.h"
#include "data/engine/Engine.h"
#include "data/engine/Field.h"
#include "data/engine/SqlConnection.h"
#include "data/tabell/Tableuni.h"
#include "items/import/PlanModell.h"
#include "items/import/PrisImport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <cmath>

using namespace prisfil;

namespace {

// Builds the path from this source file's own location, so the source tree has to be present when
// the tests run, whatever the working directory if the compiler was given an absolute path.
QString fixture(const char* name)
{
    return QFileInfo(QString::fromUtf8(__FILE__)).absolutePath() + QStringLiteral("/../../fixtures/prisfil/")
           + QString::fromUtf8(name);
}

// The import's steps below its window, over a fresh register on either backend.
class PrisImportTest : public ModuleFixture {
protected:
    // Fields of an item as a user would have stored them in the editor.
    void store(const QString& nr, std::initializer_list<std::pair<const char*, QString>> values)
    {
        // Moves the register to this item and leaves it there, so the current record is another
        // one after the call.
        ASSERT_TRUE(module->FinnVareNr(nr)) << nr.toStdString();
        ASSERT_TRUE(EditRecord(items()));
        for (const auto& [name, text] : values)
            ASSERT_TRUE(items().fieldByName(QLatin1String(name))->setAsString(text)) << name;
        ASSERT_TRUE(PostRecord(items()));
    }

    // "Varenr;Tekst;Innpris" unless the mapping says otherwise.
    static Prisoppsett standard()
    {
        Prisoppsett o;
        o[Felt::Varenr] = 0;
        o[Felt::Tekst] = 1;
        o[Felt::Innpris] = 2;
        return o;
    }

    // Reads the items from the register on each call, so the plan reflects what is stored at that
    // moment. It also renews ny, which apply() uses.
    Plan plan(const QString& tekst, const Prisoppsett& o = standard(), const Valg& valg = {}, bool overskrift = false)
    {
        std::vector<Vare> varer;
        QString feil;
        EXPECT_TRUE(lesVarer(items(), &varer, &feil)) << feil.toStdString();
        ny = nyVare(items());
        const std::vector<Post> poster = delOpp(tekst, QLatin1Char(';'));
        std::span<const Post> data(poster);
        if (overskrift)
            data = data.subspan(1);
        return lagPlan(data, o, valg, varer, ny, *items().def());
    }

    // The default progress callback answers true, which lets the run go on; a test cancels by
    // answering false. The message is cleared first, so any text in feil comes from this run.
    Utfall apply(const Plan& p, const std::function<bool(int, int)>& fremdrift = [](int, int) { return true; })
    {
        feil.clear();
        return utfoerPlan(items(), p, ny, fremdrift, &resultat, &feil);
    }

    // Every row of the register and of its stock history, every column as text.
    QStringList dump() { return storedRows(items().tableName) + storedRows(QStringLiteral("Lagerbevegelser")); }

    // A missing value becomes NaN, which equals nothing and is near nothing, so the comparison
    // fails instead of passing by chance on 0.
    double number(const QString& nr, const char* field)
    {
        const std::optional<Value> v = storedField(nr, field);
        return v ? v->toFloat() : std::nan("");
    }

    // Set by plan() and read by apply(), so the two calls work from the same values for a new
    // item.
    NyVare ny;
    Resultat resultat;
    QString feil;
};

// Gives "line number item number" for each change, in the plan's order, for example "2 A-1". The
// item number is taken from the values after the change.
QStringList linjer(const std::vector<Endring>& e)
{
    QStringList l;
    for (const Endring& x : e)
        l << QString::number(x.linje) + QLatin1Char(' ') + x.etter[KVarenr].toText();
    return l;
}

// "line: why" of each line that cannot be read.
QStringList avviste(const Plan& p)
{
    QStringList l;
    for (const Avvist& a : p.avviste)
        l << QString::number(a.linje) + QStringLiteral(": ") + a.grunn;
    return l;
}

TEST_P(PrisImportTest, PreviewSortsTheLinesAndSaysWhyALineCannotBeRead)
{
    addItem({QStringLiteral("A-1"), QStringLiteral("Rør"), {}, 0, 0});
    addItem({QStringLiteral("Z-9"), QStringLiteral("Ikke i filen"), {}, 0, 0});
    QFile f(fixture("feil.csv"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString tekst = QString::fromUtf8(f.readAll());

    const Plan p = plan(tekst, standard(), {}, true);
    EXPECT_EQ(linjer(p.endrede), QStringList{QStringLiteral("2 A-1")});
    EXPECT_EQ(linjer(p.nye), QStringList{QStringLiteral("8 E-5")});
    EXPECT_TRUE(p.uendrede.empty());
    EXPECT_EQ(avviste(p), (QStringList{
                           QStringLiteral("3: linjen har 2 felt, oppsettet bruker 3"),
                           QStringLiteral("4: «tolv» i kolonne 3 (Innpris) er ikke et tall"),
                           QStringLiteral("5: Varenr «A-1» står også på linje 2, som gjelder"),
                           QStringLiteral("6: Varenr mangler"),
                           QStringLiteral("7: et felt i anførselstegn slutter aldri"),
                       }));

    // Without new items the new one is only counted.
    Valg utenNye;
    utenNye.leggTilNye = false;
    const Plan q = plan(tekst, standard(), utenNye, true);
    EXPECT_TRUE(q.nye.empty());
    EXPECT_EQ(q.nyeIkkeLagtTil, 1);
}

TEST_P(PrisImportTest, ChangedPricesComeLargestChangeFirstAndStandOutAboveTheLimit)
{
    for (const char* nr : {"A", "B", "C", "D"})
        addItem({QString::fromLatin1(nr), QStringLiteral("Vare"), {}, 0, 0});
    // C gets no stored price, so its line has nothing to work out a percentage from. D also needs
    // its cost and sale price stored: the default options work these out from the purchase price,
    // and other values there would make the line a change.
    store(QStringLiteral("A"), {{"Innpris", "100"}});
    store(QStringLiteral("B"), {{"Innpris", "100"}});
    store(QStringLiteral("D"), {{"Innpris", "100"}, {"Kostpris", "100"}, {"Utpris", "100"}});
    // A goes from 100 to 105, which is 5 %, and B from 100 to 50, which is -50 %. The order goes
    // by the size of the change without its sign, and C, with no old price, comes before both.
    const Plan p = plan(QStringLiteral("A;Vare;105\nB;Vare;50\nC;Vare;10\nD;Vare;100\n"));
    EXPECT_EQ(linjer(p.endrede), (QStringList{QStringLiteral("3 C"), QStringLiteral("2 B"), QStringLiteral("1 A")}));
    EXPECT_EQ(linjer(p.uendrede), QStringList{QStringLiteral("4 D")});

    PlanModell m(PlanModell::Liste::Endrede);
    m.setPlan(&p);
    // With the limit at 20, the -50 % is marked although it is a fall, the 5 % is not, and a price
    // with no old one to compare is marked as well.
    m.setVarselProsent(20);
    QStringList vist, markert;
    for (int r = 0; r < m.rowCount(); ++r) {
        vist << m.data(m.index(r, 5), Qt::DisplayRole).toString();
        markert << (m.data(m.index(r, 0), Qt::BackgroundRole).isValid() ? QStringLiteral("x") : QStringLiteral("-"));
    }
    EXPECT_EQ(vist, (QStringList{QStringLiteral("ny pris"), QStringLiteral("-50,0 %"),
                           QStringLiteral("5,0 %")}));
    EXPECT_EQ(markert, (QStringList{QStringLiteral("x"), QStringLiteral("x"), QStringLiteral("-")}));
}

// The item editor's own examples: a price from the file gives what the same
// price typed into the editor gives.
TEST_P(PrisImportTest, PricesAreWorkedOutAsTheEditorDoes)
{
    addItem({QStringLiteral("A-1"), QStringLiteral("Rør"), {}, 7, 0});
    // One row holds the fields stored before the import, the field that the price column is mapped
    // to, the price as text with a decimal comma, whether the other prices are worked out, and the
    // fields expected afterwards.
    struct Tilfelle {
        const char* hva;
        std::initializer_list<std::pair<const char*, QString>> vare;
        Felt prisfelt;
        const char* pris;
        bool beregn;
        std::initializer_list<std::pair<const char*, double>> venter;
    };
    // The first case takes 10 % off 100, adds 5 for a cost of 95, and adds 20 % for 114. The
    // second keeps these fields but reads the 20 as an amount, giving 115. In the third only the
    // sale price is rounded, from 112.5 to 112 and not 113, while the cost keeps its half.
    const Tilfelle tilfeller[] = {
        {"percent markup",
         {{"Rabatt", "10"}, {"Direktekost", "5"}, {"Paaslag", "20"}, {"PaaslagProsent", "Ja"}, {"IBestilling", "Nei"},
          {"Variabel", "1"}},
         Felt::Innpris, "100", true, {{"Innpris", 100}, {"Kostpris", 95}, {"Utpris", 114}}},
        {"amount markup", {{"PaaslagProsent", "Nei"}}, Felt::Innpris, "100", true, {{"Kostpris", 95}, {"Utpris", 115}}},
        {"a half to the even neighbour",
         {{"Rabatt", "0"}, {"Direktekost", "0"}, {"Paaslag", "0"}, {"IBestilling", "Ja"}}, Felt::Innpris, "112,5", true,
         {{"Kostpris", 112.5}, {"Utpris", 112}}},
        {"supplier unit with conversion",
         {{"IBestilling", "Nei"}, {"PaaslagProsent", "Ja"}, {"Variabel", "10"}, {"Rabatt", "0"}, {"InklMva", "0"},
          {"Fraktpris", "50"}, {"LeverPaalager", "35"}},
         Felt::LeverInnpris, "2", true,
         {{"LeverInnpris", 2}, {"LeverKostpris", 2}, {"LeverUtpris", 3}, {"Kostpris", 20}, {"Utpris", 30}, {"Paaslag", 50},
          {"Innpris", 20}, {"PaaLager", 7}}},
        {"own unit's price on a converted item", {}, Felt::Innpris, "40", true,
         {{"LeverInnpris", 4}, {"Innpris", 40}, {"Kostpris", 40}, {"Utpris", 60}}},
        {"only the purchase price", {{"Variabel", "1"}}, Felt::Innpris, "50", false,
         {{"Innpris", 50}, {"Kostpris", 40}, {"Utpris", 60}}},
    };
    // The cases build on each other and must keep their order, since all use item A-1 and store
    // only the fields they name. The fourth sets a conversion of 10, so 2 per supplier unit
    // becomes 20, and 50 % markup makes it 30. The fifth goes the other way, 40 to 4, and leaves a
    // cost of 40 and a sale price of 60. The last expects just those two untouched when only the
    // purchase price is written.
    for (const Tilfelle& t : tilfeller) {
        SCOPED_TRACE(t.hva);
        store(QStringLiteral("A-1"), t.vare);
        // This mapping has no text column, so a line of two fields is complete.
        Prisoppsett o;
        o[Felt::Varenr] = 0;
        o[t.prisfelt] = 1;
        Valg v;
        v.beregnPriser = t.beregn;
        const Plan p = plan(QStringLiteral("A-1;") + QString::fromLatin1(t.pris), o, v);
        ASSERT_EQ(p.endrede.size(), 1u);
        ASSERT_EQ(apply(p), Utfall::Lagret) << feil.toStdString();
        for (const auto& [name, value] : t.venter)
            EXPECT_NEAR(number(QStringLiteral("A-1"), name), value, 1e-9) << name;
    }
}

TEST_P(PrisImportTest, ApplyWritesThePlanAndNoStockHistory)
{
    addItem({QStringLiteral("A-1"), QStringLiteral("Rør"), {}, 5, 0});
    addItem({QStringLiteral("B-2"), QStringLiteral("Bend"), {}, 2, 0});
    // All three prices already match what the file's 12 gives, so B-2 is the line that counts as
    // unchanged.
    store(QStringLiteral("B-2"), {{"Innpris", "12"}, {"Kostpris", "12"}, {"Utpris", "12"}});
    // Taken after the items are set up, so the only differences later are those the import makes.
    const QStringList foer = dump();
    Valg v;
    v.oppdaterTekst = true;
    const Plan p = plan(QStringLiteral("A-1;Rør 22 mm;10\nB-2;Bend;12\nN-1;Ny vare;4\n"), standard(), v);
    ASSERT_EQ(apply(p), Utfall::Lagret) << feil.toStdString();
    EXPECT_EQ(resultat.lagtTil, 1);
    EXPECT_EQ(resultat.endret, 1);
    EXPECT_EQ(resultat.uendret, 1);
    EXPECT_EQ(resultat.avvist, 0);
    EXPECT_EQ(number(QStringLiteral("A-1"), "Kostpris"), 10);
    EXPECT_EQ(number(QStringLiteral("A-1"), "PaaLager"), 5);
    ASSERT_TRUE(module->FinnVareNr(QStringLiteral("N-1")));
    EXPECT_EQ(items().fieldByName(QStringLiteral("Tekst"))->asString(), QStringLiteral("Ny vare"));
    EXPECT_EQ(items().fieldByName(QStringLiteral("Utpris"))->asFloat(), 4);
    // The register's own values for a new record.
    EXPECT_TRUE(items().fieldByName(QStringLiteral("PaaslagProsent"))->asBoolean());
    // A new item's stock stays null, not 0, as the price file says nothing about stock.
    EXPECT_TRUE(items().fieldByName(QStringLiteral("PaaLager"))->isNull());
    ASSERT_TRUE(module->FinnVareNr(QStringLiteral("A-1")));
    EXPECT_EQ(items().fieldByName(QStringLiteral("Tekst"))->asString(), QStringLiteral("Rør 22 mm"));

    // The history holds only the stock of the items added by hand.
    const auto historikk = [](const QStringList& rows) {
        // The dump joins a row's columns with bars, so the search text matches a whole column and
        // not part of a longer text.
        return std::count_if(rows.begin(), rows.end(), [](const QString& r) { return r.contains(QStringLiteral("|redigert|")); });
    };
    EXPECT_EQ(historikk(dump()), historikk(foer));
    // Exactly one row more in the two tables together: N-1 itself, with no history row beside it.
    EXPECT_EQ(dump().size(), foer.size() + 1);
}

// A text the register cannot hold refuses its line, saying why; the item
// text is cut to its field as the preview shows it, and refused for its
// characters only where it is written.
TEST_P(PrisImportTest, TextsThatDoNotFitRefuseTheirLineAndTheItemTextIsShownAsStored)
{
    addItem({QStringLiteral("A-1"), QStringLiteral("Rør"), {}, 0, 0});
    addItem({QStringLiteral("B-2"), QStringLiteral("Bend"), {}, 0, 0});
    Prisoppsett o = standard();
    o[Felt::Enhet] = 3;
    const QString lang(45, QLatin1Char('x'));
    const QString fil = QStringLiteral("A-1;Rør 😀;10;stk\nB-2;Bend;12;stk.\nN-1;") + lang
                        + QStringLiteral(";4;m\nN-2;Ny 😀;5;m\nN-3;Ny;6;m²\nN-4;Ny;7;m≥\n");
    const Plan p = plan(fil, o);
    EXPECT_EQ(avviste(p), (QStringList{
                           QStringLiteral("2: Enhet «stk.» er lengre enn 3 tegn"),
                           QStringLiteral("4: Tekst «Ny 😀» har tegnet «😀», som registeret ikke kan lagre"),
                           QStringLiteral("6: Enhet «m≥» har tegnet «≥», som registeret ikke kan lagre"),
                       }));
    EXPECT_EQ(linjer(p.endrede), QStringList{QStringLiteral("1 A-1")}) << "its text is not written";
    EXPECT_EQ(linjer(p.nye), (QStringList{QStringLiteral("3 N-1"), QStringLiteral("5 N-3")}));
    PlanModell m(PlanModell::Liste::Nye);
    m.setPlan(&p);
    // The 45 characters are cut to the 40 the field holds, and the preview must show the same cut
    // text that is read back after the import.
    EXPECT_EQ(m.data(m.index(0, 2), Qt::DisplayRole).toString(), lang.left(40));
    ASSERT_EQ(apply(p), Utfall::Lagret) << feil.toStdString();
    EXPECT_EQ(storedField(QStringLiteral("N-1"), "Tekst")->toText(), lang.left(40));
    EXPECT_EQ(storedField(QStringLiteral("N-3"), "Enhet")->toText(), QStringLiteral("m²"));

    Valg v;
    v.oppdaterTekst = true;
    // The same line as before, but now the text is to be written. It is refused as a whole, its
    // price included, and so is in neither the changed nor the unchanged list.
    const Plan medTekst = plan(QStringLiteral("A-1;Rør 😀;10;stk\n"), o, v);
    EXPECT_TRUE(medTekst.endrede.empty() && medTekst.uendrede.empty());
    EXPECT_EQ(avviste(medTekst),
              QStringList{QStringLiteral("1: Tekst «Rør 😀» har tegnet «😀», som registeret ikke kan lagre")});
}

TEST_P(PrisImportTest, ANegativeZeroPriceIsStoredAsZero)
{
    addItem({QStringLiteral("A-1"), QStringLiteral("Rør"), {}, 0, 0});
    store(QStringLiteral("A-1"), {{"Innpris", "5"}, {"Kostpris", "5"}, {"Utpris", "5"}});
    const Plan p = plan(QStringLiteral("A-1;Rør;-0\nN-1;Ny;-0,00\n"));
    ASSERT_EQ(p.endrede.size(), 1u);
    ASSERT_EQ(p.nye.size(), 1u);
    ASSERT_EQ(apply(p), Utfall::Lagret) << feil.toStdString();
    // As the database holds them: a server writes -0 as "-0".
    const QRegularExpression minusNull(QStringLiteral("(^|\\|)-0(\\||$)"));
    for (const QString& rad : dump())
        EXPECT_FALSE(rad.contains(minusNull)) << rad.toStdString();
    // This cannot tell the two zeros apart, since -0.0 equals 0.0 in a comparison. The text search
    // above is what does that.
    EXPECT_EQ(number(QStringLiteral("N-1"), "Kostpris"), 0);
}

TEST_P(PrisImportTest, ACancelOrAChangeSinceThePreviewLeavesTheRegisterAsItWas)
{
    for (int i = 0; i < 600; ++i)
        addItem({QStringLiteral("V-%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("Vare"), {}, double(i % 3), 1});
    QString tekst;
    // The first arg() pads the number to four digits, so 7 gives V-0007, and the second fills in
    // the price. Prices start at 2, above the cost of 1 that every item was added with.
    for (int i = 0; i < 600; ++i)
        tekst += QStringLiteral("V-%1;Vare;%2\n").arg(i, 4, 10, QLatin1Char('0')).arg(i + 2);
    tekst += QStringLiteral("NY-1;Ny;3\n");
    const Plan p = plan(tekst);
    ASSERT_EQ(p.endrede.size(), 600u);
    ASSERT_EQ(p.nye.size(), 1u);
    // The current record is part of the check: a cancelled import has to leave the user on the
    // item they were on.
    ASSERT_TRUE(module->FinnVareNr(QStringLiteral("V-0100")));
    const QStringList foer = dump();

    // Cancelled at the last moment, after every statement has run.
    int spurt = 0;
    EXPECT_EQ(apply(p, [&](int gjort, int total) { ++spurt; return gjort < total; }), Utfall::Avbrutt);
    // At least one report must come before the last one, so the user has a chance to cancel while
    // the import runs.
    EXPECT_GE(spurt, 2);
    EXPECT_EQ(dump(), foer);
    EXPECT_EQ(currentNr(), QStringLiteral("V-0100"));
    // Read through the dataset and not from the dump, so this also shows that the open register
    // did not keep the cancelled cost of 102.
    EXPECT_EQ(items().fieldByName(QStringLiteral("Kostpris"))->asFloat(), 1);

    // Another user's change since the preview stops it all.
    store(QStringLiteral("V-0599"), {{"Rabatt", "5"}});
    const QStringList endret = dump();
    // The plan from before the cancelled run is used again on purpose, as only a plan older than
    // the change can be out of date.
    EXPECT_EQ(apply(p), Utfall::Feilet);
    EXPECT_TRUE(feil.contains(QStringLiteral("V-0599 er endret eller slettet siden forhåndsvisningen"))) << feil.toStdString();
    EXPECT_EQ(dump(), endret);
}

TEST_P(PrisImportTest, AMappingIsSavedByNameAndOfferedAgain)
{
    Prisoppsett o = standard();
    o.navn = QStringLiteral("Grossist ../STANDARD]");
    o.noekkel = Felt::Varenr;
    o[Felt::Rabatt] = 4;
    o.tallform = Tallform::Punktum;
    ASSERT_TRUE(lagreOppsett(o, &feil)) << feil.toStdString();
    Prisoppsett annen = standard();
    annen.navn = QStringLiteral("Rørgrossisten");
    ASSERT_TRUE(lagreOppsett(annen, &feil));

    // Saving a mapping also makes it the last used one, so the second name is the one offered.
    EXPECT_EQ(lagredeOppsett(), (QStringList{QStringLiteral("Grossist ../STANDARD]"), QStringLiteral("Rørgrossisten")}));
    EXPECT_EQ(sistBrukteOppsett(), QStringLiteral("Rørgrossisten"));
    Prisoppsett lest;
    ASSERT_TRUE(lesOppsett(QStringLiteral("Grossist ../STANDARD]"), &lest));
    // The name comes back as it was typed, although the section it is stored under is simplified.
    EXPECT_EQ(lest.navn, o.navn);
    EXPECT_EQ(lest.kolonne, o.kolonne);
    EXPECT_EQ(lest.tallform, Tallform::Punktum);
    // The name picks a section of its own, never one the program reads.
    EXPECT_EQ(oppsettSeksjon(o.navn), QStringLiteral("PRISFIL GROSSIST_STANDARD"));
    EXPECT_EQ(ReadIniString(ini::NetAlias), alias);
    EXPECT_FALSE(IniSections(SettingsFile::User).contains(QStringLiteral("STANDARD"), Qt::CaseInsensitive));
    // Nothing is left of this name once such characters are taken out, so there is no section to
    // save it under.
    o.navn = QStringLiteral(" ../ ");
    EXPECT_FALSE(lagreOppsett(o, &feil));
    EXPECT_EQ(feil, QStringLiteral("Gi oppsettet et navn, for eksempel leverandørens navn"));
}

// The mappings are read from the user's file as it is loaded, and only saving
// or choosing one writes it; a file that cannot be written is reported.
TEST_P(PrisImportTest, ReadingTheMappingsWritesNoFileAndAFailedSaveIsReported)
{
    Prisoppsett o = standard();
    o.navn = QStringLiteral("Rørgrossisten");
    ASSERT_TRUE(lagreOppsett(o, &feil)) << feil.toStdString();
    const QString mainFile = MainIniFile();
    const QString userFile = UserIniFile();
    // Both files must exist already, or comparing their stamps below would prove nothing.
    ASSERT_TRUE(FileStamp::Age(mainFile) && FileStamp::Age(userFile));
    const FileStamp mainBefore = FileStamp::Of(mainFile);
    const FileStamp userBefore = FileStamp::Of(userFile);
    // This value is held in memory only. If reading a mapping saved the settings, it would reach
    // the disk and change a stamp.
    WriteIniString(ini::FirmaNavn, QStringLiteral("Ulagret AS")); // left for the next save

    EXPECT_EQ(lagredeOppsett(), QStringList{o.navn});
    Prisoppsett lest;
    EXPECT_TRUE(lesOppsett(o.navn, &lest));
    EXPECT_EQ(sistBrukteOppsett(), o.navn);
    EXPECT_EQ(FileStamp::Of(mainFile), mainBefore);
    EXPECT_EQ(FileStamp::Of(userFile), userBefore);

    // As the next start finds them.
    ASSERT_TRUE(merkBruktOppsett(QStringLiteral("Annen")));
    // Loads the settings from disk again, so the checks below see what was written and not what
    // was in memory.
    Settings().openMain(mainFile);
    EXPECT_EQ(ReadIniString(ini::FirmaNavn), QStringLiteral("Ulagret AS"));
    EXPECT_EQ(sistBrukteOppsett(), QStringLiteral("Annen"));
    ASSERT_TRUE(lesOppsett(o.navn, &lest));
    EXPECT_EQ(lest.kolonne, o.kolonne);

    // A folder where the user's file should be: it cannot be written.
    ASSERT_TRUE(QFile::remove(userFile) && QDir().mkdir(userFile));
    Settings().openMain(mainFile);
    EXPECT_FALSE(lagreOppsett(o, &feil));
    EXPECT_EQ(feil, QStringLiteral("Kan ikke lagre oppsettet i brukerens innstillinger"));
    // Marking a mapping as used writes the same file, so it has to report the failure too.
    EXPECT_FALSE(merkBruktOppsett(o.navn));
}

} // namespace

// Each test runs on both engines, since the plan is written by different databases that must end
// with the same register.
INSTANTIATE_TEST_SUITE_P(Backends, PrisImportTest, ::testing::Values(Engine::singleUser(), Engine::tcpIp()));
