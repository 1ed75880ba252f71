/*
 * Makes a named push button, child of its parent, with auto-default switched off.
 */
#include "items/innkjop/Visning.h"

#include <QPushButton>

namespace innkjop {

QPushButton* knapp(QWidget* parent, const QString& tekst, const char* navn)
{
    auto* b = new QPushButton(tekst, parent);
    b->setObjectName(QLatin1String(navn));
    b->setAutoDefault(false);
    return b;
}

} // namespace innkjop
