#pragma once
#include <QByteArray>

namespace bench {

struct Run;

// One booking in plain SQL, as the program's booking sends it: the item
// looked up, then the stock change and the line in one transaction.
void PlainBooking(const Run& run, const QByteArray& nr);

} // namespace bench
