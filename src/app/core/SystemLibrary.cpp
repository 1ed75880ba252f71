/*
 * Wraps dlopen and dlsym for the header's load: open must succeed before symbol is called, and a
 * failure in either leaves its reason in error_.
 */
#include "app/core/SystemLibrary.h"

#include <dlfcn.h>

bool SystemLibrary::open()
{
    // A name without a slash: the system's library path only.
    handle_ = dlopen(soname_, RTLD_NOW | RTLD_LOCAL);
    // dlerror is read straight after the failed dlopen, before another dl call can replace its
    // text.
    if (!handle_)
        error_ = QStringLiteral("finner ikke biblioteket %1 (pakken %2 er ikke installert?): %3")
                     .arg(QLatin1String(soname_), QLatin1String(package_), QString::fromLocal8Bit(dlerror()));
    return handle_ != nullptr;
}

void* SystemLibrary::symbol(const char* name)
{
    void* found = dlsym(handle_, name);
    if (!found)
        error_ = QStringLiteral("biblioteket %1 mangler funksjonen %2 (for gammel versjon av pakken %3?)")
                     .arg(QLatin1String(soname_), QLatin1String(name), QLatin1String(package_));
    return found;
}
