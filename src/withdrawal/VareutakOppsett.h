#pragma once
#include "withdrawal/VareutakFilter.h"

#include <QString>
#include <optional>

// What the main window keeps from one run to the next besides its place: the
// filter row (shown, its button, the filter and the title it gave) and the
// sum panel. Kept as the window's extra text in the user's settings.
struct VareVinduOppsett {
    bool knapperad = false;
    bool sumPanel = false;
    FilterKnapp knapp = FilterKnapp::FilterAv;
    bool filtrert = false;
    QString filter; // also while switched off: the item-number combination narrows it
    QString tittel = QStringLiteral("Vareuttak");
    bool operator==(const VareVinduOppsett&) const = default;
};

QString VareVinduOppsettTekst(const VareVinduOppsett& oppsett);
// Nothing for a text this program did not write (an older one, or edited by hand).
std::optional<VareVinduOppsett> LesVareVinduOppsett(const QString& tekst);
