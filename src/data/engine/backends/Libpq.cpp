/*
 * Looks up libpq's functions by name at run time.
 */
#include "data/engine/backends/Libpq.h"

#include "app/core/SystemLibrary.h"

namespace {

bool fill(SystemLibrary& lib, Libpq& api)
{
#define UTTAK_LIBPQ_RESOLVE(f) &&lib.resolve(api.f, "PQ" #f)
    // Expands to one && chain, so the first failed resolve skips the rest.
    return true UTTAK_LIBPQ_FUNCTIONS(UTTAK_LIBPQ_RESOLVE);
#undef UTTAK_LIBPQ_RESOLVE
}

} // namespace

const Libpq* LoadLibpq(QString* error)
{
    return SystemLibrary::load<Libpq>("libpq.so.5", "libpq5", &fill, error);
}
