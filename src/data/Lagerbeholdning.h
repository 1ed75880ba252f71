#pragma once
#include <QDate>
#include <QString>
#include <optional>
#include <vector>

class Table;

// The stock as the history of an open item register tells it.
namespace lagerbevegelse {

// The stock at the end of a day: the stock before the oldest row of the
// item's history (0 when it starts with its opening row, as a history made
// by the program does; otherwise what its first change started from) and
// the changes up to and including that day. Every row holds the stock after
// its change, so this is read from the newest row before the day ends, not
// added up.
struct Beholdning {
    double inngaaende = 0, endringer = 0;
    double sum() const { return inngaaende + endringer; }
};

// The item's history over the days from fra to til: the day of its oldest
// change (invalid when it has none), the stock at the end of the day before
// fra (with fra invalid: before the oldest change) and at the end of til,
// read in one statement; nullopt (error set) when it cannot be read.
struct Utsnitt {
    QDate forste;
    Beholdning foer, slutt;
};
std::optional<Utsnitt> UtsnittAv(Table& items, const QString& varenr, const QDate& fra, const QDate& til, QString* error);

// An item whose stock differs from the sum of its history: changed behind
// the history's back, while its trigger was off.
struct Avvik {
    QString varenr, tekst;
    double paaLager = 0, historikk = 0;
};
// Every such item of the register, by item number; nullopt (error set) when it cannot be read.
std::optional<std::vector<Avvik>> KontrollerLagerbeholdning(Table& items, QString* error);

} // namespace lagerbevegelse
