#pragma once
#include <QString>

// The calculator's number texts and the evaluation of one entry.

// A list item: two decimals right-aligned in 14 characters, with spaces
// before the 9th and the 6th character.
QString KalkEntryText(double x);
// A figure label: two decimals right-aligned in 14 characters, with spaces
// set in three and six places before the point. Empty for a value that is no
// finite number.
QString KalkFigureText(double x);

enum class KalkEntryStatus {
    Ok,
    Zero,         // nothing to add: refused with the beep
    DivideByZero, // a non-zero dividend over 0
    Overflow,     // the result is too large to hold
};

struct KalkEntryValue {
    KalkEntryStatus status = KalkEntryStatus::Zero;
    double value = 0.0;
};

// The entry as a product a*b, a quotient a/b, *b or /b (which work on the
// list sum) or a plain number. a*b/c is c / (a * b).
KalkEntryValue KalkEvaluateEntry(const QString& entry, double listSum);

// The extra text kept with the window's place: which panels and options are
// on, the second calculation's operator and its number.
struct KalkulatorOppsett {
    bool snitt = false;
    bool mva = false;
    bool regne = false;
    bool mvaIncluded = false;
    int regneIndex = 0;
    bool msMode = false;
    bool onTop = false;
    QString regneTall;
};

inline constexpr int kKalkExtraMax = 255;

QString KalkBuildExtraText(const KalkulatorOppsett& oppsett);
// regneIndex is 0 unless character 5 is a digit naming one of the operators.
KalkulatorOppsett KalkParseExtraText(const QString& extra, int operatorCount);
