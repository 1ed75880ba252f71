#pragma once
#include "app/Setting.h"

// Orders to the suppliers and the goods receipt.
namespace ini {
// The cost price a receipt leaves on the item: "siste" (the price of the
// order line received) or "snitt" (the average of the stock before and what
// came, weighed by quantity).
inline const Setting MottakKostpris = StandardKey(QStringLiteral("Mottak_Kostpris"), QStringLiteral("siste"));
} // namespace ini
