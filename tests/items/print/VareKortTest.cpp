/*
 * Checks the printed item card by recording what is drawn and where, and at the end by reading a
 * real PDF back. Most tests store an item, print it with SkrivUtVareKort and gather the recorded
 * texts into rows, which are compared by wording and distance. Page() holds the print state that
 * the card, the page engine and the tests share, so it is reset around each test. Margins and
 * fonts are settings and have to be written before the print that is to use them. The recorder
 * keeps its drawing until it is cleared, which a test that prints several times has to do itself.
 */
#include "EngineFixture.h"
#include "ListPrintFixture.h"
#include "PdfText.h"

#include "app/IniStore.h"
#include "app/keys/FirmaKeys.h"
#include "app/keys/SkriverKeys.h"
#include "data/tabell/Tableuni.h"
#include "items/VareKort.h"
#include "print/QtPrinterPort.h"
#include "print/TPrintForm.h"
#include "print/utskrift.h"

#include <QCursor>
#include <QGuiApplication>
#include <algorithm>
#include <cmath>

namespace {

using Drawn = RecordingCanvas::Item;

// The item card on the recording printer (A4 at 600 dpi, 23 pixels a
// millimetre, 10 mm margins all round): the 9 pt body steps 4 mm a row.
class VareKortTest : public ListPrintFixture {
protected:
    // A body row is 4 * 23 = 92 pixels, the unit in which section counts distances.
    static constexpr int kScale = 23, kRow = 4 * kScale;

    void SetUp() override
    {
        ListPrintFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The state is reset before the margins and fonts are written, so that each test starts
        // from the same page whatever ran before it.
        ResetUtskrift();
        ResetPrintForm();
        pageMargins(10, 10, 10);
        WriteIniString(ini::SkriverFont, QStringLiteral("Arial"));
        WriteIniString(ini::SkriverHeaderFont, QStringLiteral("Arial"));
    }

    void TearDown() override
    {
        // Some tests hang a local canvas, or a procedure that refers to a local variable, on the
        // shared page state. It is reset here so that it does not outlive them.
        ResetUtskrift();
        ResetPrintForm();
        ListPrintFixture::TearDown();
    }

    Table& extra() { return *module->table(QStringLiteral("VareTable2")); }

    // The page engine's margins in millimetres, left and right alike.
    static void pageMargins(int sides, int top, int bottom)
    {
        // Takes effect at the next print, not on a page already laid out.
        WriteIniInteger(ini::SkriverVenstreMarg, sides);
        WriteIniInteger(ini::SkriverHoyreMarg, sides);
        WriteIniInteger(ini::SkriverToppMarg, top);
        WriteIniInteger(ini::SkriverBunnMarg, bottom);
    }

    // Sets fields by their text, as a user would type them. The record has to be in insert or edit
    // mode first, and the caller posts it. A failed ASSERT returns from this function alone, so
    // the caller carries on with the fields set so far.
    static void fill(Table& t, std::initializer_list<std::pair<const char*, QString>> values)
    {
        for (const auto& [name, text] : values) {
            Field* f = t.fieldByName(QString::fromUtf8(name));
            ASSERT_NE(f, nullptr) << name;
            ASSERT_TRUE(f->setAsString(text)) << name << ": " << t.lastError().toStdString();
        }
    }

    // Copper pipe sold by the metre and bought by the coil of ten (when variabel is 10).
    void addPipe(const QString& variabel, bool prosent)
    {
        ASSERT_TRUE(InsertRecord(items()));
        // The prices agree with each other: 100 less 10 % plus 2.5 is 92.5, and 25 % on top of
        // that rounds to 115.63. On the supplier's side 832.5 with 30 % added is 1082.25. The
        // stock of 1234.5 is large enough to need a group separator in print.
        fill(items(), {{"Varenr", QStringLiteral("K-100")},
                       {"Tekst", QStringLiteral("Kobberrør 15 mm")},
                       {"Interntekst", QStringLiteral("hylle 3")},
                       {"Enhet", QStringLiteral("m")},
                       {"Arbeid", QStringLiteral("Ja")},
                       {"Egenproduksjon", QStringLiteral("Nei")},
                       {"Gruppe", QStringLiteral("VVS")},
                       {"PaaLager", QStringLiteral("1234.5")},
                       {"Posisjon", QStringLiteral("B12")},
                       {"Bestillt", QStringLiteral("20")},
                       {"SistInn", QStringLiteral("01.02.2024")},
                       {"Iordre", QStringLiteral("3")},
                       {"SistUt", QStringLiteral("15.03.2024")},
                       {"Minimum", QStringLiteral("5")},
                       {"Levernr", QStringLiteral("42")},
                       {"LeverNavn", QStringLiteral("Grossisten AS")},
                       {"Variabel", variabel},
                       {"LeverEnhet", QStringLiteral("kv")},
                       {"Innpris", QStringLiteral("100")},
                       {"Rabatt", QStringLiteral("10")},
                       {"Direktekost", QStringLiteral("2.5")},
                       {"Kostpris", QStringLiteral("92.5")},
                       {"Paaslag", QStringLiteral("25")},
                       {"Utpris", QStringLiteral("115.63")},
                       {"LeverInnpris", QStringLiteral("900")},
                       {"InklMva", QStringLiteral("25")},
                       {"LeverKostpris", QStringLiteral("832.5")},
                       {"Fraktpris", QStringLiteral("30")},
                       {"LeverUtpris", QStringLiteral("1082.25")},
                       {"PaaslagProsent", prosent ? QStringLiteral("Ja") : QStringLiteral("Nei")},
                       {"IBestilling", QStringLiteral("Nei")}});
        ASSERT_TRUE(PostRecord(items())) << items().lastError().toStdString();
    }

    // The pipe's second record, its drawing file a long path when asked.
    void addPipeDetails(bool longDrawingFile = false)
    {
        // Goes with the item through the same Varenr. The table follows the current item, so
        // addPipe has to come first.
        ASSERT_TRUE(InsertRecord(extra()));
        fill(extra(), {{"Varenr", QStringLiteral("K-100")},
                       {"VendorID", QStringLiteral("7001")},
                       {"VendorNR", QStringLiteral("12")},
                       {"KomponentID", QStringLiteral("88")},
                       {"KomponentNR", QStringLiteral("3")},
                       {"Standard", QStringLiteral("NS-EN 1057")},
                       {"Vekt", QStringLiteral("1.5")},
                       {"Lengde", QStringLiteral("5000")},
                       {"Volum", QStringLiteral("0.25")},
                       {"Høyde", QStringLiteral("15")},
                       {"Bredde", QStringLiteral("16")},
                       {"Mappe", QStringLiteral("/tegninger/vvs")},
                       {"Tegningsfil", longDrawingFile ? QStringLiteral("/prosjekter/2024/vvs/tegninger/kobberrør-15mm-detalj-rev-c.dwg")
                                                       : QStringLiteral("k100.dwg")}});
        ASSERT_TRUE(PostRecord(extra())) << extra().lastError().toStdString();
    }

    // The texts of a page (0: of all) by row in drawing order, a row's texts joined by " | ".
    struct Row {
        // The top of the row in device pixels, the same for all its texts.
        int y;
        QString text;
        std::vector<const Drawn*> items;
    };
    std::vector<Row> rows(int page = 0) const
    {
        std::vector<Row> out;
        for (const Drawn* t : printer.recorder.texts(page)) {
            // A text joins the row before it when both have the same y. Only the last row is
            // looked at, so a row whose texts were drawn at different times would come out as two.
            // The order is thus the order of drawing, not that down the page.
            if (out.empty() || out.back().y != t->points[0].y())
                out.push_back({t->points[0].y(), t->text, {}});
            else
                out.back().text += QStringLiteral(" | ") + t->text;
            // These point into the recorder and are good until it is cleared or drawn on again.
            out.back().items.push_back(t);
        }
        return out;
    }

    // The rows from the one that starts with first up to the one that starts
    // with end (to the end of the page when end is empty).
    std::vector<Row> between(const QString& first, const QString& end = {}, int page = 1) const
    {
        std::vector<Row> out;
        for (const Row& r : rows(page)) {
            // An empty result doubles as the sign that the first row has not been met. The end is
            // looked for only after that, so the starting row is kept even if it matches both
            // texts.
            if (out.empty() && !r.text.startsWith(first))
                continue;
            if (!out.empty() && !end.isEmpty() && r.text.startsWith(end))
                break;
            out.push_back(r);
        }
        return out;
    }

    // The same, each row after its distance from the row before in body rows: "2 Varenr: | K-100".
    QStringList section(const QString& first, const QString& end = {}) const
    {
        QStringList out;
        // Marks that there is no row before, so that the first one gets distance 0.
        int previous = -1;
        for (const Row& r : between(first, end)) {
            const int gap = previous < 0 ? 0 : r.y - previous;
            // 184 pixels become "2", while 100 pixels are no whole number of rows and are shown as
            // "100px". A shift of a single pixel thereby changes the text and fails the
            // comparison.
            out << (gap % kRow == 0 ? QString::number(gap / kRow) : QStringLiteral("%1px").arg(gap)) + QLatin1Char(' ')
                       + r.text;
            previous = r.y;
        }
        return out;
    }

    // The recording canvas's sizes: a font's height in pixels, each character half as wide.
    static int height(const Drawn* t) { return int(std::lround(t->font.size * 600 / 72.0)); }
    // The half height is rounded down, to 37 at 9 pt, so "115,63" is 6 * 37 = 222 pixels wide.
    static int rightEnd(const Drawn* t) { return t->points[0].x() + int(t->text.size()) * (height(t) / 2); }

    // 230 and 4729 with the margins of 10 mm that SetUp writes. Tests that choose other margins
    // cannot use these two.
    const int left = 10 * kScale, rightEdge = 4960 - 10 * kScale - 1;
    // In millimetres: 4499 / 2 / 23, rounded down at each step. It is made from the two members
    // above it and must stay declared after them, since members are initialised in that order.
    const int halfWidth = (rightEdge - left) / 2 / kScale; // 97
};

const QString kGrouped = QString::fromUtf8("1\u00a0234,50"); // the Norwegian group separator is a no-break space

TEST_P(VareKortTest, CardShowsEveryFieldInItsSectionsAndRows)
{
    // A factor of 1 means that the item is bought in the unit it is sold in, so the price section
    // gets one column.
    addPipe(QStringLiteral("1"), true);
    addPipeDetails();
    ASSERT_TRUE(SkrivUtVareKort(items(), &extra(), {QStringLiteral("første linje"), QStringLiteral("andre linje")}));

    // The item number is part of the document's name, and everything goes out as one document of
    // one page.
    EXPECT_EQ(printer.events.filter(QStringLiteral("begin")), QStringList{QStringLiteral("begin Vare-data: K-100")});
    EXPECT_EQ(printer.events.filter(QStringLiteral("end")).size(), 1);
    EXPECT_EQ(printer.page, 1);
    const std::vector<Row> all = rows();
    ASSERT_GE(all.size(), 3u);
    EXPECT_EQ(all[0].text, QStringLiteral("Rørlegger AS | VARE-DATA"));
    // The company line is drawn straight after the head. It is therefore the second row here,
    // although it stands below all the others on the paper.
    EXPECT_EQ(all[1].text, PageCompanyLine());
    EXPECT_GT(all[1].y, Page().PageBottomPx); // at the foot

    // The digit in front is the distance from the row above, so "2 Varenr:" stands 8 mm below its
    // heading. Numbers are stored with a point and expected with a comma and two decimals, except
    // for the length, height and width, which are shown as whole numbers.
    const QStringList expected{
        QStringLiteral("0 Generelt"),
        QStringLiteral("2 Varenr: | K-100"),
        QStringLiteral("1 Varenavn: | Kobberrør 15 mm"),
        QStringLiteral("1 Interntekst: | hylle 3"),
        QStringLiteral("1 Enhet: | m"),
        QStringLiteral("2 Arbeid | Vare-element"),
        QStringLiteral("2 Lager"),
        QStringLiteral("2 Gruppe: | VVS | På lager: | ") + kGrouped,
        QStringLiteral("1 Posisjon: | B12 | Ibestilling: | 20,00"),
        QStringLiteral("1 Sist inn: | 01.02.2024 | Iordre: | 3,00"),
        QStringLiteral("1 Sist ut: | 15.03.2024 | Minimum: | 5,00"),
        QStringLiteral("2 Leverandør: | 42 Grossisten AS"),
        QStringLiteral("1 Priser"),
        QStringLiteral("2 Pr. m"),
        QStringLiteral("1 Innpris: | 100,00"),
        QStringLiteral("1 Rabatt %: | 10,00"),
        QStringLiteral("1 Direktekost: | 2,50"),
        QStringLiteral("1 Kostpris: | 92,50"),
        QStringLiteral("1 Påslag: | 25,00 %"),
        QStringLiteral("1 Utpris: | 115,63"),
        QStringLiteral("2 Øreavrunding | Påslag i prosent"),
        QStringLiteral("2 Teknisk"),
        QStringLiteral("2 Leverandør ID: | 7001 | Komponent ID: | 88"),
        QStringLiteral("1 Leverandør NR: | 12 | Komponent NR: | 3"),
        QStringLiteral("1 Standard: | NS-EN 1057"),
        QStringLiteral("2 Mål/vekt"),
        QStringLiteral("2 Vekt: | 1,50 | Lengde: | 5000"),
        QStringLiteral("1 Volum: | 0,25 | Høyde: | 15"),
        QStringLiteral("1 Bredde: | 16"),
        QStringLiteral("1 Mappe/fil"),
        QStringLiteral("2 Mappe: | /tegninger/vvs"),
        QStringLiteral("1 Tegningsfil | k100.dwg"),
        QStringLiteral("2 Notat:"),
        QStringLiteral("1 første linje"),
        QStringLiteral("1 andre linje"),
    };
    EXPECT_EQ(section(QStringLiteral("Generelt")), expected);

    // Columns: labels at 0, values at 25, the right half's pair at half width + 20 and + 50.
    auto column = [&](int mm) { return left + (mm + 1) * kScale; };
    for (const Row& r : all) {
        if (r.text.startsWith(QStringLiteral("Leverandør ID:")) || r.text.startsWith(QStringLiteral("Vekt:"))) {
            ASSERT_EQ(r.items.size(), 4u);
            EXPECT_EQ(r.items[0]->points[0].x(), column(0));
            EXPECT_EQ(r.items[1]->points[0].x(), column(25));
            EXPECT_EQ(r.items[2]->points[0].x(), column(halfWidth + 20));
            EXPECT_EQ(r.items[3]->points[0].x(), column(halfWidth + 50));
        }
        // The stock figure is aligned to the right, so its end is checked and not its start. It
        // must lie more than 4683 and at most 4706 pixels in, which is between 1 and 2 mm from the
        // edge.
        if (r.text.startsWith(QStringLiteral("Gruppe:"))) {
            ASSERT_EQ(r.items.size(), 4u);
            EXPECT_EQ(r.items[2]->points[0].x(), column(halfWidth + 20));
            EXPECT_LE(rightEnd(r.items[3]), rightEdge - kScale);
            EXPECT_GT(rightEnd(r.items[3]), rightEdge - 2 * kScale);
        }
        // The unit heading is the one text in bold; the section headings are not.
        for (const Drawn* t : r.items)
            EXPECT_EQ(t->font.bold, t->text == QStringLiteral("Pr. m")) << t->text.toStdString();
    }

    // The boxes in order: Arbeid, Vare-element, Øreavrunding, Påslag i prosent; a ticked one is crossed.
    std::vector<bool> ticked;
    // A box counts as ticked when some line starts in its upper left corner, as the first stroke
    // of a cross does. Comparing starting points is enough, since no other line is expected to
    // begin exactly there.
    const auto lines = printer.recorder.of(RecordingCanvas::Op::Line);
    for (const Drawn* box : printer.recorder.of(RecordingCanvas::Op::Rectangle)) {
        // The bands are rectangles too, but they run from margin to margin, which no tick box
        // does.
        if (box->points[0].x() == left && box->points[1].x() == rightEdge)
            continue; // a heading's band
        ticked.push_back(std::any_of(lines.begin(), lines.end(), [&](const Drawn* l) { return l->points[0] == box->points[0]; }));
    }
    // The first and the last are ticked because Arbeid was stored as "Ja" and addPipe was asked
    // for a markup in per cent.
    EXPECT_EQ(ticked, (std::vector<bool>{true, false, false, true}));
}

// The factor decides whether a second price column is printed: 10 gives one headed by the
// supplier's unit, while 0 and the 1 of the first test give none. The markup flag adds the per
// cent sign and changes no amount, so the first two cases differ in the markup row alone.
TEST_P(VareKortTest, SupplierColumnOnlyWhenItsUnitDiffersFromTheItemsOwn)
{
    struct Case {
        const char* variabel;
        bool prosent;
        QStringList priser;
    };
    const QString grossLeverUtpris = QString::fromUtf8("1\u00a0082,25");
    const Case cases[] = {
        {"10", true,
         {QStringLiteral("0 Pr. m | Pr. kv"), QStringLiteral("1 Innpris: | 100,00 | Innpris: | 900,00"),
          QStringLiteral("1 Rabatt %: | 10,00 | Rabatt %: | 10,00"), QStringLiteral("1 Direktekost: | 2,50 | Direktekost: | 25,00"),
          QStringLiteral("1 Kostpris: | 92,50 | Kostpris: | 832,50"), QStringLiteral("1 Påslag: | 25,00 % | Påslag: | 30,00 %"),
          QStringLiteral("1 Utpris: | 115,63 | Utpris: | ") + grossLeverUtpris}},
        {"10", false,
         {QStringLiteral("0 Pr. m | Pr. kv"), QStringLiteral("1 Innpris: | 100,00 | Innpris: | 900,00"),
          QStringLiteral("1 Rabatt %: | 10,00 | Rabatt %: | 10,00"), QStringLiteral("1 Direktekost: | 2,50 | Direktekost: | 25,00"),
          QStringLiteral("1 Kostpris: | 92,50 | Kostpris: | 832,50"), QStringLiteral("1 Påslag: | 25,00 | Påslag: | 30,00"),
          QStringLiteral("1 Utpris: | 115,63 | Utpris: | ") + grossLeverUtpris}},
        // No factor given is no conversion either.
        {"0", true,
         {QStringLiteral("0 Pr. m"), QStringLiteral("1 Innpris: | 100,00"), QStringLiteral("1 Rabatt %: | 10,00"),
          QStringLiteral("1 Direktekost: | 2,50"), QStringLiteral("1 Kostpris: | 92,50"), QStringLiteral("1 Påslag: | 25,00 %"),
          QStringLiteral("1 Utpris: | 115,63")}},
    };
    // One item is stored and then edited for each case, as a second insert would reuse its number.
    addPipe(QStringLiteral("1"), false);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("Variabel ") + c.variabel + (c.prosent ? ", markup in per cent" : ""));
        ASSERT_TRUE(EditRecord(items()));
        fill(items(), {{"Variabel", QString::fromLatin1(c.variabel)},
                       {"PaaslagProsent", c.prosent ? QStringLiteral("Ja") : QStringLiteral("Nei")}});
        ASSERT_TRUE(PostRecord(items())) << items().lastError().toStdString();
        // Without this the rows of the case before would still be on the recorder and be found
        // first.
        printer.recorder.clear();
        ASSERT_TRUE(SkrivUtVareKort(items(), &extra(), {}));
        EXPECT_EQ(section(QStringLiteral("Pr. m"), QStringLiteral("Øreavrunding")), c.priser);

        // The item's own amounts end left of the second label's column, the supplier's at the right edge.
        const std::vector<Row> priser = between(QStringLiteral("Innpris:"), QStringLiteral("Øreavrunding"));
        // From the purchase price to the sales price. The unit heading above them holds no amounts
        // and is left out.
        ASSERT_EQ(priser.size(), 6u);
        for (const Row& r : priser) {
            ASSERT_GE(r.items.size(), 2u);
            // The right end lies above 1992 and at most at 2015 pixels, well short of the next
            // label at 2944. This is checked in all cases, so the item's own amounts stay in place
            // whether or not the supplier's column is printed.
            EXPECT_LE(rightEnd(r.items[1]), rightEdge - (halfWidth + 21) * kScale) << r.text.toStdString();
            EXPECT_GT(rightEnd(r.items[1]), rightEdge - (halfWidth + 22) * kScale) << r.text.toStdString();
            // Four texts mean that the supplier's label and amount are there too. The amount ends
            // 1 to 2 mm inside the right edge, like the stock figure further up on the card.
            if (r.items.size() == 4) {
                EXPECT_EQ(r.items[2]->points[0].x(), left + (halfWidth + 21) * kScale);
                EXPECT_LE(rightEnd(r.items[3]), rightEdge - kScale) << r.text.toStdString();
                EXPECT_GT(rightEnd(r.items[3]), rightEdge - 2 * kScale) << r.text.toStdString();
            }
        }
    }
}

TEST_P(VareKortTest, WithoutSecondRecordItsValuesAreEmpty)
{
    addPipe(QStringLiteral("1"), false);
    addPipeDetails();
    // Adding the solder makes it the current item. It has no second record, while the pipe's still
    // lies in the table, so printing any values here would mean they were taken from the wrong
    // item.
    addItem({QStringLiteral("L-200"), QStringLiteral("Lodde-tinn"), {}, 4, 80});
    ASSERT_EQ(currentNr(), QStringLiteral("L-200"));
    ASSERT_TRUE(extra().isEmpty()); // the pipe's record does not follow the solder

    // An empty value is still drawn as an empty text, hence the bare " | ". Labels and distances
    // are the same as on a full card.
    const QStringList empty{
        QStringLiteral("0 Teknisk"),
        QStringLiteral("2 Leverandør ID: |  | Komponent ID: | "),
        QStringLiteral("1 Leverandør NR: |  | Komponent NR: | "),
        QStringLiteral("1 Standard: | "),
        QStringLiteral("2 Mål/vekt"),
        QStringLiteral("2 Vekt: |  | Lengde: | "),
        QStringLiteral("1 Volum: |  | Høyde: | "),
        QStringLiteral("1 Bredde: | "),
        QStringLiteral("1 Mappe/fil"),
        QStringLiteral("2 Mappe: | "),
        QStringLiteral("1 Tegningsfil | "),
    };
    // An empty table and no table at all must print alike. The cast gives both entries the same
    // type, without which the list's type could not be deduced from a bare nullptr.
    for (Table* second : {&extra(), static_cast<Table*>(nullptr)}) {
        SCOPED_TRACE(second ? "no record" : "no table");
        printer.recorder.clear();
        ASSERT_TRUE(SkrivUtVareKort(items(), second, {}));
        EXPECT_EQ(section(QStringLiteral("Teknisk")), empty);
        const std::vector<Row> all = rows();
        EXPECT_TRUE(std::any_of(all.begin(), all.end(), [](const Row& r) { return r.text == QStringLiteral("Varenr: | L-200"); }));
        // With no lines in the note, its heading is left out as well.
        EXPECT_FALSE(std::any_of(all.begin(), all.end(), [](const Row& r) { return r.text.startsWith(QStringLiteral("Notat:")); }));
    }
}

TEST_P(VareKortTest, LongNoteRunsOnUnderAFreshHeadEveryLineOnceInOrder)
{
    addPipe(QStringLiteral("1"), false);
    QStringList note;
    // 150 rows of 4 mm are 600 mm, twice the height of an A4 page, so the note has to break
    // whatever stands above it.
    for (int i = 1; i <= 150; ++i)
        note << QStringLiteral("linje %1").arg(i);
    ASSERT_TRUE(SkrivUtVareKort(items(), &extra(), note));

    ASSERT_GE(printer.page, 2);
    EXPECT_EQ(printer.events.filter(QStringLiteral("begin")).size(), 1);
    EXPECT_EQ(printer.events.filter(QStringLiteral("end")).size(), 1);
    // The first page comes with the start of the document, so a page event is expected for each
    // page after it.
    EXPECT_EQ(printer.events.filter(QStringLiteral("page")).size(), printer.page - 1);
    QStringList printed;
    for (int page = 1; page <= printer.page; ++page) {
        SCOPED_TRACE(page);
        const std::vector<Row> onPage = rows(page);
        ASSERT_GE(onPage.size(), 3u);
        EXPECT_EQ(onPage[0].text, QStringLiteral("Rørlegger AS | VARE-DATA"));
        // On a page that continues the note, its heading comes right after the head and the
        // company line. The first line then stands two line heights below it; the line height is
        // in millimetres and is scaled to pixels here.
        if (page > 1) {
            EXPECT_EQ(onPage[2].text, QStringLiteral("Notat:"));
            if (onPage.size() > 3) {
                EXPECT_EQ(onPage[3].y - onPage[2].y, 2 * Page().PageLineHeight * kScale);
            }
        }
        for (const Row& r : onPage) {
            if (!r.text.startsWith(QStringLiteral("linje ")))
                continue;
            printed << r.text;
            // The lower edge of the text is tested, not its top, as a row that starts above the
            // margin could still run across it.
            EXPECT_LT(r.y + height(r.items[0]), Page().PageBottomPx) << r.text.toStdString();
            // The continuation keeps the 8 pt that the head leaves.
            EXPECT_EQ(r.items[0]->font.size, page == 1 ? 9 : 8);
        }
    }
    // Equal lists rule out a line that is lost, printed twice at a page break, or moved.
    EXPECT_EQ(printed, note);
}

// Prints the card with four sets of margins and compares it with the same card drawn on one
// endless page. Whatever the breaks, the texts must be the same in the same order, lie inside the
// margins, keep clear of the footer, and not leave a heading alone at the foot.
TEST_P(VareKortTest, EveryRowFitsAboveTheBottomMarginAndTheFooterOnEachPage)
{
    struct Margins {
        const char* what;
        int sides, top, bottom;
    };
    // The deep bottoms bring the foot to the note's heading and to the heading "Mappe/fil".
    const Margins margins[] = {{"standard 25 mm", 25, 25, 25},
                               {"10 mm", 10, 10, 10},
                               {"deep bottom", 25, 25, 75},
                               {"deeper bottom", 25, 25, 90}};
    QStringList longNote;
    for (int i = 1; i <= 120; ++i)
        longNote << QStringLiteral("linje %1").arg(i);
    struct Card {
        const char* what;
        QStringList note;
    };
    const Card cards[] = {{"long note", longNote}, {"every fixed row filled", {QStringLiteral("kort notat")}}};
    // None of these may be the last text on a page, as a heading belongs together with at least
    // one row below it.
    const QStringList headings{QStringLiteral("Generelt"), QStringLiteral("Lager"),    QStringLiteral("Priser"),
                               QStringLiteral("Teknisk"),  QString::fromUtf8("Mål/vekt"), QStringLiteral("Mappe/fil"),
                               QStringLiteral("Notat:")};

    // The fullest card: a factor of 10 adds the supplier's column, and the long drawing file tries
    // the width between the margins.
    addPipe(QStringLiteral("10"), true);
    addPipeDetails(true);

    for (const Card& card : cards) {
        // The card's texts in order on a printer's page tall enough for all of it.
        RecordingCanvas tall(600);
        Page().PageCanvas = &tall;
        // Makes the page engine draw as it does for a printer, but on the local canvas. It is
        // switched off again before the real prints begin.
        Page().PageToPrinter = true;
        const QStringList events = printer.events;
        // Ten A4 heights, so that even the long note finds room without a break.
        PageGeometry(4960, 10 * 7016, kScale);
        VareKortDraw(items(), &extra(), card.note);
        Page().PageToPrinter = false;
        // Checks the reference itself: a new page would have added an event, and the list below
        // would then hold a second head.
        ASSERT_EQ(printer.events, events); // no page broken
        QStringList whole;
        for (const Drawn* t : tall.texts())
            whole << t->text;

        for (const Margins& m : margins) {
            SCOPED_TRACE(std::string(card.what) + ", " + m.what);
            // The printer's page is laid out from the settings, so these have to be in place
            // before the print.
            pageMargins(m.sides, m.top, m.bottom);
            printer.recorder.clear();
            ASSERT_TRUE(SkrivUtVareKort(items(), &extra(), card.note));
            const UtskriftState& s = Page();
            // Built from two corner points, a QRect includes both, so a text may reach the last
            // pixel inside the margin.
            const QRect printable(QPoint(s.PageLeftPx, s.PageTopPx), QPoint(s.PageRightPx, s.PageBottomPx));
            // The area a text covers, worked out from the recording canvas's own font sizes.
            auto box = [](const Drawn* t) { return QRect(t->points[0], QSize(rightEnd(t) - t->points[0].x(), height(t))); };

            QStringList printed;
            for (int page = 1; page <= printer.page; ++page) {
                SCOPED_TRACE(page);
                const auto texts = printer.recorder.texts(page);
                // The company line is the one text allowed below the margin. It is found by its
                // wording and then kept out of the checks on the body.
                const auto footer = std::find_if(texts.begin(), texts.end(),
                                                 [](const Drawn* t) { return t->text == PageCompanyLine(); });
                ASSERT_NE(footer, texts.end());
                ASSERT_GT((*footer)->points[0].y(), s.PageBottomPx);
                // Ends up as the last body text drawn on the page, which is the one that must not
                // be a heading.
                const QString* last = nullptr;
                for (const Drawn* t : texts) {
                    if (t == *footer)
                        continue;
                    EXPECT_TRUE(printable.contains(box(t))) << t->text.toStdString();
                    EXPECT_FALSE(box(t).intersects(box(*footer))) << t->text.toStdString();
                    last = &t->text;
                    // Without the page's head, and the note's heading only where the note begins.
                    if (t->text != QStringLiteral("Rørlegger AS") && t->text != QStringLiteral("VARE-DATA")
                        && !(t->text == QStringLiteral("Notat:") && printed.contains(t->text)))
                        printed << t->text;
                }
                ASSERT_NE(last, nullptr);
                // A row kept with its heading moves to the next page together with it.
                EXPECT_FALSE(headings.contains(*last)) << last->toStdString();
            }
            // The first three texts are the firm, the title and the company line, which the loop
            // above leaves out of the printed list as well.
            EXPECT_EQ(printed, whole.mid(3)); // the tall page's head and footer
            // Makes sure that breaks are in fact tested: the long note needs a second page with
            // any of the margins, the short one with the two deep bottoms.
            if (card.note.size() > 1 || m.bottom > 25) {
                EXPECT_GE(printer.page, 2);
            }
        }
    }
}

TEST_P(VareKortTest, DrawnAloneUnderTheHourglassWithoutTouchingTheDocument)
{
    // Notes the cursor at every text.
    struct Probe : RecordingCanvas {
        Probe() : RecordingCanvas(600) {}
        std::vector<bool> waiting;
        void textOut(int x, int y, const QString& text) override
        {
            // Gives null when no override is set, so a missing hourglass is recorded as false and
            // not followed as a pointer.
            const QCursor* c = QGuiApplication::overrideCursor();
            waiting.push_back(c && c->shape() == Qt::WaitCursor);
            RecordingCanvas::textOut(x, y, text);
        }
    } probe;
    addPipe(QStringLiteral("1"), false);
    // Draws straight on the probe, without the print call around it, so the printer's events must
    // stay empty.
    Page().PageCanvas = &probe;
    PageGeometry(4960, 7016, kScale);
    VareKortDraw(items(), &extra(), {QStringLiteral("en linje")});
    // Without any text, the count of false entries below would be 0 and prove nothing.
    ASSERT_FALSE(probe.waiting.empty());
    EXPECT_EQ(std::count(probe.waiting.begin(), probe.waiting.end(), false), 0);
    // The drawing has to take back the cursor it sets, or the program would go on looking busy.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(printer.events.isEmpty());
    EXPECT_FALSE(printer.inDocument);
}

TEST_P(VareKortTest, CancelledOrFailedPrintAnswersFalseAndKeepsThePreviewsProcedure)
{
    addPipe(QStringLiteral("1"), false);
    // Stands for the procedure of a preview that is open while the user prints. The print may put
    // its own in its place for a while but has to put this one back, also when it fails.
    int earlier = 0;
    Page().PageDrawProc = [&earlier] { ++earlier; };

    // The user cancels in the print dialog: nothing is drawn and no document is begun.
    printer.dialogAnswer = false;
    EXPECT_FALSE(SkrivUtVareKort(items(), &extra(), {}));
    EXPECT_TRUE(printer.recorder.items.empty());
    EXPECT_TRUE(printer.events.filter(QStringLiteral("begin")).isEmpty());

    printer.dialogAnswer = true;
    printer.failBegin = true;
    // The failure is reported in a modal box, which would stop the test for good if nobody
    // answered. The answer is therefore arranged before the call.
    auto seen = AnswerModal(QStringLiteral("OK"));
    EXPECT_FALSE(SkrivUtVareKort(items(), &extra(), {}));
    // Shows that the box really came up, and that the user is thus told of the failure.
    EXPECT_TRUE(seen->answered);
    EXPECT_TRUE(printer.recorder.items.empty());

    Page().PageDrawProc();
    // Calling it once must give exactly 1. A 0 would mean that another procedure had been left in
    // its place, and a 2 or more that one of the prints had run it.
    EXPECT_EQ(earlier, 1);
}

TEST_P(VareKortTest, RealPrintToPdfReadsBack)
{
    if (!HavePdfToText())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    addPipe(QStringLiteral("10"), true);
    addPipeDetails();
    QStringList note;
    for (int i = 1; i <= 70; ++i)
        note << QStringLiteral("Notatlinje %1 om røret").arg(i);
    const QString pdf = tempPath(QStringLiteral("varekort.pdf"));
    // Writes a real file in place of the recording. The port is a local object, so the pointer
    // handed to SetPrinter is good for this test only.
    QtPrinterPort port(pdf);
    SetPrinter(&port);
    ASSERT_TRUE(SkrivUtVareKort(items(), &extra(), note));

    const QStringList lines = PdfLines(pdf);
    const QString all = lines.join(QLatin1Char('\n'));
    EXPECT_TRUE(PdfHasLine(lines, QStringLiteral("Rørlegger AS VARE-DATA"))) << all.toStdString();
    EXPECT_TRUE(PdfHasLine(lines, QStringLiteral("Varenr: K-100"))) << all.toStdString();
    EXPECT_TRUE(PdfHasLine(lines, QStringLiteral("Priser"))) << all.toStdString();
    // The text of the PDF gives the no-break space back as a plain one.
    EXPECT_TRUE(PdfHasLine(lines, QStringLiteral("Gruppe: VVS På lager: 1 234,50"))) << all.toStdString();
    EXPECT_TRUE(PdfHasLine(lines, QStringLiteral("Påslag: 25,00 % Påslag: 30,00 %"))) << all.toStdString();
    EXPECT_TRUE(PdfHasLine(lines, QStringLiteral("Notatlinje 70 om røret"))) << all.toStdString();
    // The last line is the one most easily lost or repeated at the end of the document.
    EXPECT_EQ(all.count(QStringLiteral("Notatlinje 70 om røret")), 1);
}

// A fresh install: 25 mm margins and no fonts chosen, whose stand-in is taller
// than the recording canvas's, so the fixed rows reach the page's foot.
TEST_P(VareKortTest, PdfOfALongCardKeepsEveryWordBetweenTheMarginsAndAboveTheFooter)
{
    if (!HavePdfToText())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    pageMargins(25, 25, 25);
    for (const Setting& key : {ini::SkriverFont, ini::SkriverHeaderFont})
        WriteIniString(key, QString());
    // The phone number puts the word "Telefon:" in the company line, by which the footer is found
    // on each page further down.
    WriteIniString(ini::FirmaTelefon, QStringLiteral("55 12 34 56"));
    WriteIniString(ini::FirmaOrgNr, QStringLiteral("987 654 321"));
    addPipe(QStringLiteral("10"), true);
    addPipeDetails(true);
    QStringList note;
    for (int i = 1; i <= 70; ++i)
        note << QStringLiteral("Notatlinje %1 om røret").arg(i);
    const QString pdf = tempPath(QStringLiteral("varekort-lang.pdf"));
    QtPrinterPort port(pdf);
    SetPrinter(&port);
    ASSERT_TRUE(SkrivUtVareKort(items(), &extra(), note));

    const std::vector<PdfPage> pages = PdfPages(pdf);
    // With fewer than two pages, the checks at the foot of the page and on the continued note
    // would not be put to use.
    ASSERT_GE(pages.size(), 2u);
    QStringList noteNumbers;
    for (size_t n = 0; n < pages.size(); ++n) {
        SCOPED_TRACE(n + 1);
        const PdfPage& page = pages[n];
        // The PDF measures in points and the page engine in pixels. An A4 page of 842 points and
        // 7016 pixels, for instance, gives 0.12 points a pixel.
        const double pt = page.height / port.pageHeight(); // points a device pixel
        // The margins are read from the page state the print has just used. The slack of one point
        // allows for rounding between the two measures.
        const double top = Page().PageTopPx * pt, bottom = Page().PageBottomPx * pt, slack = 1.0;
        const auto telefon = std::find_if(page.words.begin(), page.words.end(),
                                          [](const PdfWord& w) { return w.text == QStringLiteral("Telefon:"); });
        ASSERT_NE(telefon, page.words.end());
        const double footer = telefon->box.top();
        EXPECT_GT(footer, bottom);
        std::vector<const PdfWord*> notes;
        for (size_t i = 0; i < page.words.size(); ++i) {
            const PdfWord& w = page.words[i];
            // Words at the same height as "Telefon:" belong to the footer and would fail the
            // checks on the body.
            if (std::abs(w.box.top() - footer) < slack)
                continue; // the company line
            EXPECT_GE(w.box.top(), top - slack) << w.text.toStdString();
            EXPECT_LE(w.box.bottom(), bottom + slack) << w.text.toStdString();
            EXPECT_LE(w.box.bottom(), footer) << w.text.toStdString();
            // The word after "Notatlinje" is the line's number, and its position says where on the
            // page it stands.
            if (w.text == QStringLiteral("Notatlinje") && i + 1 < page.words.size())
                notes.push_back(&page.words[i + 1]);
        }
        // The words of a PDF need not come in reading order, so the numbers are sorted from the
        // top down within each page.
        std::stable_sort(notes.begin(), notes.end(), [](const PdfWord* a, const PdfWord* b) { return a->box.top() < b->box.top(); });
        for (const PdfWord* w : notes)
            noteNumbers << w->text;
    }
    QStringList expected;
    for (int i = 1; i <= 70; ++i)
        expected << QString::number(i);
    // From 1 to 70 over all pages, so no line is lost, doubled or out of place where the page
    // breaks.
    EXPECT_EQ(noteNumbers, expected);
}

// Takes its engines from EngineBackends, so the tests run once for each engine that it returns.
INSTANTIATE_TEST_SUITE_P(Backends, VareKortTest, ::testing::ValuesIn(EngineBackends()));

} // namespace
