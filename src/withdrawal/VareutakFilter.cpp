/*
 * Turns a filter button and the field texts of the current line into a filter text with a matching
 * window title. CurrentLineTexts reads the table once, and VareFilter then builds both strings
 * from that copy without touching the table. VarenrKombinasjon instead extends a filter text that
 * exists already. The caller applies the result, and an empty filter text tells it to switch
 * filtering off.
 */
#include "withdrawal/VareutakFilter.h"

#include "data/engine/Table.h"

namespace {

const QString kVareuttak = QStringLiteral("Vareuttak");
const QString kPaProsjekt = QStringLiteral("Vareuttak på prosjekt ");

// A text between quotes in a filter; a quote in it is doubled, so an item
// number such as O'B still filters on itself.
QString quoted(const QString& text)
{
    // replace() changes the string in place, so it works on a copy: O'B gives 'O''B'.
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

QString textOf(Table& t, const char* field)
{
    // An unknown field, a closed table and an empty view all give an empty text, so callers need
    // no checks of their own.
    const Field* f = t.fieldByName(QLatin1String(field));
    return f && t.isOpen() && !t.isEmpty() ? f->asString() : QString();
}

} // namespace

LinjeTekster CurrentLineTexts(Table& lines)
{
    // The values fill LinjeTekster by position, so this order must follow its members; TIMETYPE2
    // lands in avdeling.
    return {textOf(lines, "PROSJEKTNR"), textOf(lines, "SYSTEMNR"), textOf(lines, "UTSTYRNR"),
            textOf(lines, "TIMETYPE2"),  textOf(lines, "VARENR"),   textOf(lines, "DATO")};
}

FilterValg VareFilter(FilterKnapp knapp, const LinjeTekster& l)
{
    const QString p = l.prosjekt;
    switch (knapp) {
    case FilterKnapp::FilterAv:
        return {QString(), kVareuttak};
    case FilterKnapp::IkkeAvlest:
        return {QStringLiteral("PROSJEKTNR=") + p + QStringLiteral(" AND AVLEST=FALSE"), kPaProsjekt + p + QStringLiteral(", ikke avlest")};
    case FilterKnapp::Avleste: {
        // Without a project this choice falls back to project 0, in the filter and in the title
        // alike.
        const QString p0 = p.isEmpty() ? QStringLiteral("0") : p;
        return {QStringLiteral("PROSJEKTNR=") + p0 + QStringLiteral(" AND AVLEST=TRUE"), kPaProsjekt + p0 + QStringLiteral(", avleste")};
    }
    case FilterKnapp::TilleggIkkeAvlest:
        return {QStringLiteral("PROSJEKTNR=") + p + QStringLiteral(" AND TILLEGG=TRUE AND AVLEST=FALSE"),
                kPaProsjekt + p + QStringLiteral(", tillegg ikke anført")};
    case FilterKnapp::TilleggAvlest:
        return {QStringLiteral("PROSJEKTNR=") + p + QStringLiteral(" AND TILLEGG=TRUE AND AVLEST=TRUE"),
                kPaProsjekt + p + QStringLiteral(", anførte tillegg")};
    case FilterKnapp::Prosjekt:
        return {QStringLiteral("PROSJEKTNR=") + p, kPaProsjekt + p};
    case FilterKnapp::Ordre: {
        const QString p20 = p.left(20), s20 = l.system.left(20);
        // Project 0 marks a plain order: system 12 gives "Vareuttak på ordre 12", while project 7
        // gives "Vareuttak på prosjekt 7, del 12".
        const QString title = p20 == QLatin1String("0") ? QStringLiteral("Vareuttak på ordre ") + s20
                                                         : kPaProsjekt + p20 + QStringLiteral(", del ") + s20;
        return {QStringLiteral("PROSJEKTNR=") + p20 + QStringLiteral(" AND SYSTEMNR=") + s20, title};
    }
    case FilterKnapp::Utstyr:
        return {QStringLiteral("UTSTYRNR=") + l.utstyr, QStringLiteral("Vareuttak på utstyr ") + l.utstyr};
    case FilterKnapp::Avdeling: {
        const QString d = l.avdeling.left(10);
        return {QStringLiteral("TIMETYPE2=") + d, QStringLiteral("Vareuttak på avdeling ") + d};
    }
    case FilterKnapp::Dato: {
        // The cut covers the whole expression: "DATO=" takes 5 of the 20 characters and leaves 15
        // for the date text.
        const QString filter = (QStringLiteral("DATO=") + l.dato).left(20);
        return {filter, QStringLiteral("Vareuttak ") + filter};
    }
    case FilterKnapp::Varenr: {
        // Cut before quoting, so that the limit of 10 counts the number's own characters and
        // cannot remove the closing quote.
        const QString v = l.varenr.left(10);
        return {QStringLiteral("VARENR=") + quoted(v), QStringLiteral("Vareuttak på varenr. ") + v};
    }
    case FilterKnapp::UtenPris:
        return {QStringLiteral("VARENR='' OR TOTAL=0"), QStringLiteral("Vareuttak ikke priset, eller varenr mangler")};
    }
    return {};
}

std::optional<FilterValg> VarenrKombinasjon(const QString& filterText, const QString& title, const QString& varenr)
{
    if (filterText.isEmpty())
        return std::nullopt;
    // PROSJEKTNR=7 and item 12 give PROSJEKTNR=7 AND VARENR='12'; the joined text is held to 79
    // characters.
    return FilterValg{(filterText + QStringLiteral(" AND VARENR=") + quoted(varenr)).left(79),
                      title + QStringLiteral(", utvalgt varenr.")};
}

FilterKnappInfo FilterKnappInfoOf(FilterKnapp knapp)
{
    // Indexed by the enum's value, so the rows must stay in the order of FilterKnapp.
    static const FilterKnappInfo info[kFilterKnapper] = {
        {"SpeedButton1", "Filter AV", "Alle"},
        {"GulKnapp", "Filtrer etter ikke avleste poster", ""},
        {"GronKnapp", "Filtrer etter avleste poster", ""},
        {"TilleggKnapp", "Filtrer etter ikke avleste tillegg", "T"},
        {"AvlestKnapp", "Filtrer etter avleste tillegg", "T"},
        {"SpeedButton2", "Filtrer etter prosjekt", "P"},
        {"systemknapp", "Filtrer på ordre/prosjektdel", "O"},
        {"SpeedButton3", "Filtrer etter utstyr", "U"},
        {"SpeedButton4", "Filtrer etter avdeling", "A"},
        {"SpeedButton9", "Filtrer på  dato", "D"},
        {"SpeedButton8", "Filtrer etter varenr.  Høgreklikk for å kombinere med et annet filter.", "#"},
        {"SpeedButton7", "Vis kun varer uten pris eller varenummer", "&?"},
    };
    return info[int(knapp)];
}
