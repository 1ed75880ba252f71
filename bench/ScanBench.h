#pragma once

namespace bench {
struct Run;
}

// A scan in the item register window's "Skannemodus": from the Enter that
// ends the code to the line saved, against the plain statements of a booking.
void RunScanBookCase(const bench::Run& run);
