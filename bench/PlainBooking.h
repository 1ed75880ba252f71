#pragma once
#include <QByteArray>

namespace bench {

struct Run;

// One booking in plain SQL, as the program's booking sends it: the item
// looked up, then the stock change and the line in one transaction.
// tellCause: the stock change tells the history's trigger who and why, the
// least a client can send for it (on the embedded engine the context row
// written and cleared around the change, on the server the settings made in
// the change's own statement).
void PlainBooking(const Run& run, const QByteArray& nr, bool tellCause = false);

} // namespace bench
