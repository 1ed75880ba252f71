/*
 * Loads libcurl at run time and fills a table of its function pointers.
 */
#include "tools/Libcurl.h"

#include "app/core/SystemLibrary.h"

namespace {

bool fill(SystemLibrary& lib, Libcurl& api)
{
// Each listed name adds one && term, such as lib.resolve(api.easy_init, "curl_easy_init"), so the
// first failure ends the chain.
#define UTTAK_LIBCURL_RESOLVE(f) &&lib.resolve(api.f, "curl_" #f)
    return true UTTAK_LIBCURL_FUNCTIONS(UTTAK_LIBCURL_RESOLVE);
#undef UTTAK_LIBCURL_RESOLVE
}

} // namespace

const Libcurl* LoadLibcurl(QString* error)
{
    return SystemLibrary::load<Libcurl>("libcurl.so.4", "libcurl4", &fill, error);
}
