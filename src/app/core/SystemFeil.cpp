/*
 * Matches a system error text against a table of causes and puts a Norwegian sentence for the
 * cause between the caller's words and the system's text. melding tidies the text, forklaring
 * walks the table from the top and nevner tests one row, so the first row that matches decides.
 */
#include "app/core/SystemFeil.h"

#include <cerrno>
#include <cstring>
#include <initializer_list>

namespace systemfeil {
namespace {

struct Aarsak {
    std::initializer_list<int> koder;         // errno, as strerror says it in this run's language
    std::initializer_list<const char*> ord;   // the English words of Qt and libpq
    const char* setning;
};

// The order matters: libpq's refused login also says "connection to server".
const Aarsak kAarsaker[] = {
    {{}, {"password authentication failed", "authentication failed", "no password supplied"},
     "Databaseserveren godtok ikke brukernavnet eller passordet."},
    {{}, {"certificate", "SSL error", "SSL SYSCALL"}, "Databaseserveren eller dens sertifikat ble ikke godtatt."},
    {{ECONNREFUSED}, {"Connection refused"}, "Databaseserveren tar ikke imot tilkoblinger på denne adressen."},
    {{ETIMEDOUT}, {"timeout expired", "timed out"}, "Databaseserveren svarte ikke i tide."},
    {{ENOENT}, {"No such file or directory"}, "Filen eller mappen finnes ikke."},
    {{EACCES, EPERM}, {"Permission denied", "Operation not permitted"}, "Du har ikke tilgang til filen eller mappen."},
    {{ENOSPC, EDQUOT}, {"No space left on device", "Disk quota exceeded"}, "Disken er full."},
    {{EFBIG}, {"File too large"}, "Filen blir større enn disken eller systemet tillater."},
    {{EROFS}, {"Read-only file system"}, "Disken kan bare leses, ikke skrives til."},
};

bool nevner(const QString& system, const Aarsak& a)
{
    for (const char* ord : a.ord)
        if (system.contains(QLatin1String(ord), Qt::CaseInsensitive))
            return true;
    // strerror is asked at match time, so its words follow the locale in force then.
    for (int kode : a.koder)
        if (system.contains(QString::fromLocal8Bit(std::strerror(kode)), Qt::CaseInsensitive))
            return true;
    return false;
}

} // namespace

QString forklaring(const QString& system)
{
    for (const Aarsak& a : kAarsaker)
        if (nevner(system, a))
            return QString::fromUtf8(a.setning);
    return {};
}

QString melding(const QString& egen, const QString& system)
{
    // Line breaks and runs of spaces become single spaces; a text of only whitespace counts as
    // nothing said.
    const QString s = system.simplified();
    if (s.isEmpty())
        return egen;
    const QString mening = forklaring(s);
    // "Feil." with "Permission denied" gives "Feil. Du har ikke tilgang til filen eller mappen.
    // (Permission denied)"; an unknown cause leaves out the middle sentence and its space.
    return egen + QLatin1Char(' ') + (mening.isEmpty() ? QString() : mening + QLatin1Char(' ')) + QLatin1Char('(') + s
           + QLatin1Char(')');
}

} // namespace systemfeil
