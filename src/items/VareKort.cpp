#include "items/VareKort.h"

#include "app/IniStore.h"
#include "app/keys/SkriverKeys.h"
#include "app/WindowSystem.h"
#include "data/engine/FieldFormat.h"
#include "data/engine/Table.h"
#include "items/VarePris.h"
#include "print/TPrintForm.h"
#include "print/utskrift.h"

#include <functional>
#include <initializer_list>

namespace {

const QString kTitle = QStringLiteral("VARE-DATA");
const QString kNotat = QStringLiteral("Notat:");

QString U(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// No table, or one without a current record, reads as empty fields.
const Field* FieldOf(Table* t, const char* name)
{
    return t ? t->fieldByName(U(name)) : nullptr;
}

QString Text(Table* t, const char* name)
{
    const Field* f = FieldOf(t, name);
    return f ? f->displayText() : QString();
}

double Number(Table& t, const char* name)
{
    const Field* f = FieldOf(&t, name);
    return f ? f->asFloat() : 0;
}

bool Checked(Table& t, const char* name)
{
    const Field* f = FieldOf(&t, name);
    return f && f->asBoolean();
}

// Amounts with grouped thousands and two decimals, in the user's locale.
QString Amount(Table& t, const char* name)
{
    return fieldformat::formatNumber(Number(t, name), QStringLiteral("#,##0.00"));
}

// Columns of the second label and its value in a row of two pairs.
int LeftOfRight()
{
    return Page().PageHalfWidth + 20;
}

int ValueOfRight()
{
    return Page().PageHalfWidth + 50;
}

void Header()
{
    PageHeader(kTitle, true);
}

// Every row passes here with the current row on its top, before it is drawn:
// rows that would reach the bottom margin go to a new page under a fresh head.
// The company line stands inside that margin, so a row above it never meets
// it. True when the page was broken.
bool BreakUnlessRoom(int lines)
{
    if (!PageRowsPast(lines))
        return false;
    PageNewPage();
    Header();
    PageFeed(1);
    return true;
}

// A row that begins the given number of lines further down.
void RowAfter(double lines)
{
    PageFeed(lines);
    BreakUnlessRoom(1);
}

// A section's heading goes with its first row, a blank line below it, so that
// it never stands alone at a page's foot.
void Heading(const QString& text)
{
    BreakUnlessRoom(3);
    PageHeading(text);
}

// A row of a label and its value at 0 and 25 and a second pair in the right
// half; an empty label leaves its pair out.
struct Row {
    QString label, value, label2 = {}, value2 = {};
};

void Rows(std::initializer_list<Row> rows)
{
    for (const Row& r : rows) {
        RowAfter(1);
        if (!r.label.isEmpty()) {
            PageText(0, r.label);
            PageText(25, r.value);
        }
        if (!r.label2.isEmpty()) {
            PageText(LeftOfRight(), r.label2);
            PageText(ValueOfRight(), r.value2);
        }
    }
}

void Generelt(Table& v)
{
    Heading(QStringLiteral("Generelt"));
    Rows({{U("Varenr:"), Text(&v, "Varenr")},
          {U("Varenavn:"), Text(&v, "Tekst")},
          {U("Interntekst:"), Text(&v, "Interntekst")},
          {U("Enhet:"), Text(&v, "Enhet")}});
    RowAfter(2);
    PageCheckBox(0, U("Arbeid"), Checked(v, "Arbeid"));
    PageCheckBox(50, U("Vare-element"), Checked(v, "Egenproduksjon"));
    PageFeed(2);
}

void Lager(Table& v)
{
    Heading(QStringLiteral("Lager"));
    struct Stock {
        const char *label, *field, *label2, *amount;
    };
    for (const Stock& s : {Stock{"Gruppe:", "Gruppe", "På lager:", "PaaLager"},
                           Stock{"Posisjon:", "Posisjon", "Ibestilling:", "Bestillt"},
                           Stock{"Sist inn:", "SistInn", "Iordre:", "Iordre"},
                           Stock{"Sist ut:", "SistUt", "Minimum:", "Minimum"}}) {
        RowAfter(1);
        PageText(0, U(s.label));
        PageText(25, Text(&v, s.field));
        PageText(LeftOfRight(), U(s.label2));
        PageTextRight(0, Amount(v, s.amount));
    }
    RowAfter(2);
    PageText(0, U("Leverandør:"));
    PageText(25, Text(&v, "Levernr") + QStringLiteral(" ") + Text(&v, "LeverNavn"));
}

// The item's own unit ends its amounts left of the middle; with a supplier's
// unit of another size, that unit's prices fill the right half.
void Priser(Table& v)
{
    const bool omregnet = varepris::omregning(Number(v, "Variabel"));
    const QString suffix = Checked(v, "PaaslagProsent") ? QStringLiteral(" %") : QString();
    const int right = LeftOfRight();

    // The heading takes a row of its own: on the supplier's row its band would cover that line.
    PageFeed(1);
    Heading(QStringLiteral("Priser"));
    RowAfter(1);
    PageFontStyle(PageBold);
    PageText(0, QStringLiteral("Pr. ") + Text(&v, "Enhet"));
    if (omregnet)
        PageText(right, QStringLiteral("Pr. ") + Text(&v, "LeverEnhet"));
    PageFontStyle(PageNoStyle);

    struct Price {
        const char *label, *own, *supplier;
        bool markup;
    };
    for (const Price& p : {Price{"Innpris:", "Innpris", "LeverInnpris", false},
                           Price{"Rabatt %:", "Rabatt", "Rabatt", false},
                           Price{"Direktekost:", "Direktekost", "InklMva", false},
                           Price{"Kostpris:", "Kostpris", "LeverKostpris", false},
                           Price{"Påslag:", "Paaslag", "Fraktpris", true},
                           Price{"Utpris:", "Utpris", "LeverUtpris", false}}) {
        const QString end = p.markup ? suffix : QString();
        RowAfter(1);
        PageText(0, U(p.label));
        PageTextRight(right, Amount(v, p.own) + end);
        if (omregnet) {
            PageText(right, U(p.label));
            PageTextRight(0, Amount(v, p.supplier) + end);
        }
    }
    RowAfter(2);
    PageCheckBox(0, U("Øreavrunding"), Checked(v, "IBestilling"));
    PageCheckBox(50, U("Påslag i prosent"), Checked(v, "PaaslagProsent"));
    PageFeed(2);
}

// The sections of the item's second record.
void Teknisk(Table* v2)
{
    Heading(QStringLiteral("Teknisk"));
    Rows({{U("Leverandør ID:"), Text(v2, "VendorID"), U("Komponent ID:"), Text(v2, "KomponentID")},
          {U("Leverandør NR:"), Text(v2, "VendorNR"), U("Komponent NR:"), Text(v2, "KomponentNR")},
          {U("Standard:"), Text(v2, "Standard")}});
    PageFeed(2);
    Heading(U("Mål/vekt"));
    Rows({{U("Vekt:"), Text(v2, "Vekt"), U("Lengde:"), Text(v2, "Lengde")},
          {U("Volum:"), Text(v2, "Volum"), U("Høyde:"), Text(v2, "Høyde")},
          {QString(), QString(), U("Bredde:"), Text(v2, "Bredde")}});
    PageFeed(1);
    Heading(QStringLiteral("Mappe/fil"));
    Rows({{U("Mappe:"), Text(v2, "Mappe")}, {U("Tegningsfil"), Text(v2, "Tegningsfil")}});
    PageFeed(2);
}

// The note runs on over as many pages as it needs, each under a fresh head
// and its heading again; the heading goes with the line below it.
void Notat(const QStringList& lines)
{
    if (lines.isEmpty())
        return;
    BreakUnlessRoom(2);
    PageHeading(kNotat);
    for (const QString& line : lines) {
        if (BreakUnlessRoom(1)) {
            PageHeading(kNotat);
            PageFeed(1);
        }
        PageText(0, line);
        PageFeed(1);
    }
}

} // namespace

void VareKortDraw(Table& varer, Table* varer2, const QStringList& notatLines)
{
    BusyCursor busy;
    Header();
    PageFont(ReadIniString(ini::SkriverFont), 9);
    PageFeed(2);
    Generelt(varer);
    Lager(varer);
    Priser(varer);
    Teknisk(varer2);
    Notat(notatLines);
}

bool SkrivUtVareKort(Table& varer, Table* varer2, const QStringList& notatLines)
{
    UtskriftState& page = Page();
    // The card's procedure holds the caller's tables, so the one before it comes
    // back once printed: a later repaint of the preview never reaches a table
    // that has since gone.
    std::function<void()> before = std::move(page.PageDrawProc);
    page.PageDrawProc = [&] { VareKortDraw(varer, varer2, notatLines); };
    page.PageJobTitle = QStringLiteral("Vare-data: ") + Text(&varer, "Varenr");
    const bool ok = PreviewPrint();
    page.PageDrawProc = std::move(before);
    return ok;
}
