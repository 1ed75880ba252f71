#pragma once
#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

class Table;

// The orders to the suppliers, numbered, with their lines, in the item
// register's database. Each change is one transaction, refused whole when the
// order changed on another machine since it was read ("Versjon").
namespace innkjop {

namespace status {
inline const QString kNy = QStringLiteral("ny");
inline const QString kSendt = QStringLiteral("sendt");
inline const QString kLukket = QStringLiteral("lukket");
} // namespace status

// Quantities and price in the order's unit; faktor of them make one of the item's own.
struct Linje {
    qint64 rad = 0; // the stored row; 0 until saved
    int linje = 0;
    QString varenr, leverVarenr, tekst, enhet;
    double faktor = 1, antall = 0, pris = 0, mottatt = 0;
    bool avsluttet = false; // the rest was cancelled
    // What is still to come: none once cancelled.
    double rest() const;
    double sum() const { return antall * pris; }
};

struct Bestilling {
    int nr = 0;
    int levernr = 0;
    QString leverNavn, status, bruker;
    QDateTime dato, sendt;
    qint64 versjon = 0;
    std::vector<Linje> linjer;
    double sum() const;
    int linjerIgjen() const; // lines of which something is still to come
    bool aapen() const { return status != status::kLukket; }
};

// A new order of the lines (status "ny"; none for one made by hand),
// numbered after the highest there is; its number, or nullopt with the reason.
std::optional<int> NyBestilling(Table& items, int levernr, const QString& leverNavn, const std::vector<Linje>& linjer,
                                QString* error);
// A line of an item of the register as the supplier sells it: the supplier's
// number, unit and price with a conversion ("Variabel"), else the item's own.
std::optional<Linje> LinjeAvVare(Table& items, const QString& varenr, double antall, QString* error);
// The order with its lines; nullopt with the reason (also when there is none).
std::optional<Bestilling> LesBestilling(Table& items, int nr, QString* error);
// The lines of an order not sent yet, as typed; b.versjon is the one read,
// and becomes the new one.
bool LagreLinjer(Table& items, Bestilling& b, QString* error);
// Sends it: status "sendt" and every item's "Bestillt" raised by its line,
// all together or nothing.
bool SendBestilling(Table& items, Bestilling& b, QString* error);
// Cancels what has not come: "Bestillt" lowered by every line's rest, and
// the order closed.
bool AvsluttRest(Table& items, Bestilling& b, QString* error);
// Deletes an order not sent yet.
bool SlettBestilling(Table& items, const Bestilling& b, QString* error);

// Every order not closed, by supplier and number, with its lines.
std::optional<std::vector<Bestilling>> AapneBestillinger(Table& items, QString* error);

// What is on order of one item: each open order's line of it.
struct PaaBestilling {
    int nr = 0, levernr = 0;
    QString leverNavn, status, enhet;
    QDateTime dato;
    double antall = 0, mottatt = 0, rest = 0;
};
std::optional<std::vector<PaaBestilling>> BestilltAvVare(Table& items, const QString& varenr, QString* error);

// A supplier as the loop's windows and prints name it: number and name, or
// "Leverandør 10" for an item that has the number only.
QString LeverandoerNavn(int levernr, const QString& navn);

// The message of an order that another machine changed since it was read.
QString EndretAvAndre(int nr);

} // namespace innkjop
