#pragma once
#include "app/core/Tall.h"

#include <QString>

class QPushButton;
class QWidget;

// How the buying windows, lists and messages show their numbers and buttons.
namespace innkjop {

// A quantity with as many decimals as it has.
inline QString antall(double x)
{
    return tall::tekst(x, 'g', 12);
}

// An amount in kroner and øre, its digits grouped.
inline QString beloep(double x)
{
    return tall::tekst(x, 'f', 2, tall::Grupper::Ja);
}

// A button that Enter in a box of the window does not press.
QPushButton* knapp(QWidget* parent, const QString& tekst, const char* navn);

} // namespace innkjop
