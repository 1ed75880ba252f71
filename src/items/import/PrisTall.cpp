/*
 * Reads a price by telling tall::les which sign is the decimal and which groups the thousands.
 */
#include "items/import/PrisTall.h"

#include "app/core/Tall.h"

namespace prisfil {

std::optional<double> lesTall(QStringView tekst, Tallform form)
{
    return form == Tallform::Komma ? tall::les(tekst, QLatin1Char(','), QLatin1Char('.'))
                                   : tall::les(tekst, QLatin1Char('.'), QLatin1Char(','));
}

} // namespace prisfil
