/*
 * Checks the text built for a withdrawal list: the filter expression and window title each button
 * gives for the current line, the extra narrowing by item number, and the sum panel's wording. The
 * first test runs a table of cases through VareFilter, while the others call VarenrKombinasjon and
 * SumTekst directly with literal input. Expected strings are compared in full, so a changed space,
 * comma or letter case fails a test.
 */
#include "QtPrinters.h"
#include "withdrawal/VareutakFilter.h"
#include "withdrawal/VareutakLinjer.h"

#include <gtest/gtest.h>

namespace {

struct FilterCase {
    FilterKnapp knapp;
    LinjeTekster line;
    QString filter, title;
};

// Arguments fill LinjeTekster by position, so their order must follow its member order. The
// defaults let a case name just the leading fields it needs and leave the rest empty.
LinjeTekster line(const QString& p, const QString& s = {}, const QString& u = {}, const QString& d = {},
                  const QString& v = {}, const QString& t = {})
{
    return {p, s, u, d, v, t};
}

} // namespace

TEST(VareutakFilter, EveryButtonBuildsItsFilterAndTitle)
{
    // Several rows pin down length limits: an 11-digit department keeps 10 digits, a date with
    // time keeps 15 characters, and a 12-letter item number keeps 10. A quote is doubled in the
    // filter but stays single in the title. Ordre words its title by order when the project is
    // "0", otherwise by project and part.
    const FilterCase cases[] = {
        {FilterKnapp::FilterAv, line("1200"), "", "Vareuttak"},
        {FilterKnapp::IkkeAvlest, line("1200"), "PROSJEKTNR=1200 AND AVLEST=FALSE", "Vareuttak på prosjekt 1200, ikke avlest"},
        {FilterKnapp::Avleste, line("1200"), "PROSJEKTNR=1200 AND AVLEST=TRUE", "Vareuttak på prosjekt 1200, avleste"},
        {FilterKnapp::Avleste, line(""), "PROSJEKTNR=0 AND AVLEST=TRUE", "Vareuttak på prosjekt 0, avleste"},
        // Only the green button stands in for an empty project.
        {FilterKnapp::IkkeAvlest, line(""), "PROSJEKTNR= AND AVLEST=FALSE", "Vareuttak på prosjekt , ikke avlest"},
        {FilterKnapp::TilleggIkkeAvlest, line("7"), "PROSJEKTNR=7 AND TILLEGG=TRUE AND AVLEST=FALSE",
         "Vareuttak på prosjekt 7, tillegg ikke anført"},
        {FilterKnapp::TilleggAvlest, line("7"), "PROSJEKTNR=7 AND TILLEGG=TRUE AND AVLEST=TRUE",
         "Vareuttak på prosjekt 7, anførte tillegg"},
        {FilterKnapp::Prosjekt, line("7"), "PROSJEKTNR=7", "Vareuttak på prosjekt 7"},
        {FilterKnapp::Ordre, line("0", "17"), "PROSJEKTNR=0 AND SYSTEMNR=17", "Vareuttak på ordre 17"},
        {FilterKnapp::Ordre, line("12", "3"), "PROSJEKTNR=12 AND SYSTEMNR=3", "Vareuttak på prosjekt 12, del 3"},
        {FilterKnapp::Utstyr, line("", "", "44"), "UTSTYRNR=44", "Vareuttak på utstyr 44"},
        {FilterKnapp::Avdeling, line("", "", "", "12345678901"), "TIMETYPE2=1234567890", "Vareuttak på avdeling 1234567890"},
        {FilterKnapp::Dato, line("", "", "", "", "", "22.12.2026"), "DATO=22.12.2026", "Vareuttak DATO=22.12.2026"},
        {FilterKnapp::Dato, line("", "", "", "", "", "22.12.2026 10:15:00"), "DATO=22.12.2026 10:1",
         "Vareuttak DATO=22.12.2026 10:1"},
        {FilterKnapp::Varenr, line("", "", "", "", "ABCDEFGHIJKL"), "VARENR='ABCDEFGHIJ'", "Vareuttak på varenr. ABCDEFGHIJ"},
        {FilterKnapp::Varenr, line("", "", "", "", "O'B"), "VARENR='O''B'", "Vareuttak på varenr. O'B"},
        {FilterKnapp::UtenPris, line("5"), "VARENR='' OR TOTAL=0", "Vareuttak ikke priset, eller varenr mangler"},
    };
    for (const FilterCase& c : cases) {
        const FilterValg v = VareFilter(c.knapp, c.line);
        // EXPECT lets the remaining rows run after a mismatch; the streamed number tells which
        // button failed, though some buttons have more than one row.
        EXPECT_EQ(v.filter, c.filter) << int(c.knapp);
        EXPECT_EQ(v.title, c.title) << int(c.knapp);
    }
}

TEST(VareutakFilter, ItemNumberCombinesWithAnyFilterText)
{
    // All 12 letters survive here, unlike the Varenr button's cut to 10.
    const auto c = VarenrKombinasjon("PROSJEKTNR=5", "Vareuttak på prosjekt 5", "ABCDEFGHIJKL");
    // Stops the test before the dereferences below if no combination came back.
    ASSERT_TRUE(c.has_value());
    EXPECT_EQ(c->filter, "PROSJEKTNR=5 AND VARENR='ABCDEFGHIJKL'");
    EXPECT_EQ(c->title, "Vareuttak på prosjekt 5, utvalgt varenr.");
    // With no filter to extend, the result is empty rather than a filter on item number alone.
    EXPECT_FALSE(VarenrKombinasjon("", "Vareuttak", "A").has_value());
    // Cut to 79 characters.
    const QString longFilter = QString(70, QLatin1Char('X'));
    EXPECT_EQ(VarenrKombinasjon(longFilter, "t", "ABC")->filter, (longFilter + " AND VARENR='ABC'").left(79));
}

TEST(VareutakSum, PanelTextHasThreeFieldsOfTen)
{
    // The average is total divided by quantity: 234 / 5 = 46.80.
    EXPECT_EQ(SumTekst({5, 234}), "      5.00 stk varer, totalt kr     234.00 til en snittpris på kr      46.80 pr stk");
    // Ten is a minimum width: 12345678.50 takes 11 characters and is printed whole.
    EXPECT_EQ(SumTekst({0.5, 12345678.5}), "      0.50 stk varer, totalt kr 12345678.50 til en snittpris på kr 24691357.00 pr stk");
    // Quantities that add up to nothing give no price per piece.
    EXPECT_EQ(SumTekst({0, 150}), "      0.00 stk varer, totalt kr     150.00");
    EXPECT_EQ(SumTekst({}), "      0.00 stk varer, totalt kr       0.00");
}
