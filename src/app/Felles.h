#pragma once
#include <QDate>
#include <QString>
#include <optional>

// Small shared routines for fixed-width lists, tolerant parsing, file names and dates.

QString PadRight(const QString& text, int width);
QString PadLeft(const QString& text, int width);
QString TrimSpaces(const QString& text);
QString NumberTrim(const QString& text);
QString FormatNumber(int width, int decimals, double x);
QString FormatThousands(int width, int decimals, double x);
double ParseNumber(const QString& text);
QString TimeText(const QString& text);
qint64 FileSizeOf(const QString& name);
// With the hourglass up while the desktop starts it; false when it could not.
bool ShellOpen(const QString& file, const QString& parameters, const QString& folder);
bool OpenFolderInExplorer(const QString& folder);

bool IsLeapYear(int year);
QDate DateAfterDays(int n, QDate today = QDate::currentDate());

// Texts of the current year, computed once at start-up.
struct CurrentYearTexts {
    QString year;      // "2011"
    QString firstDay;  // "01.01.2011"
    QString lastDay;   // "31.12.2011"
    QString filter;    // DATO<='31.12.2011' AND DATO>='01.01.2011'
};
CurrentYearTexts MakeCurrentYearTexts(QDate today);
// Computed from today's date on the first call and kept for the run.
const CurrentYearTexts& CurrentYear();

// The helpers' only state: the current-year texts once computed.
struct FellesState {
    std::optional<CurrentYearTexts> currentYear;
};
FellesState& FellesGlobals();
void ResetFelles();
