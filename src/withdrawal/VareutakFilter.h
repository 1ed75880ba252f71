#pragma once
#include <QString>
#include <optional>

class Table;

// The twelve buttons of the withdrawal list's filter row, in their order.
enum class FilterKnapp {
    FilterAv,   // SpeedButton1
    IkkeAvlest, // GulKnapp
    Avleste,    // GronKnapp
    TilleggIkkeAvlest, // TilleggKnapp
    TilleggAvlest,     // AvlestKnapp
    Prosjekt,   // SpeedButton2
    Ordre,      // systemknapp
    Utstyr,     // SpeedButton3
    Avdeling,   // SpeedButton4
    Dato,       // SpeedButton9
    Varenr,     // SpeedButton8
    UtenPris,   // SpeedButton7
};
inline constexpr int kFilterKnapper = 12;

// The current line's field texts that the filters are made of (empty for an empty field).
struct LinjeTekster {
    QString prosjekt, system, utstyr, avdeling, varenr, dato;
};
LinjeTekster CurrentLineTexts(Table& lines);

// A button's filter text (empty: filtering switched off) and the window title.
struct FilterValg {
    QString filter;
    QString title;
};
FilterValg VareFilter(FilterKnapp knapp, const LinjeTekster& line);

// The current filter text narrowed to one item number; nothing when there is no
// filter text to narrow.
std::optional<FilterValg> VarenrKombinasjon(const QString& filterText, const QString& title, const QString& varenr);

// Component name, hint and caption of a button ("#" and "&?" are drawn as text).
struct FilterKnappInfo {
    const char* name;
    const char* hint;
    const char* caption;
};
FilterKnappInfo FilterKnappInfoOf(FilterKnapp knapp);
