/*
 * Answers questions about the machine and its user from environment variables, the system's
 * account and network calls, and Qt. The values are looked up anew at each call, and the domain
 * may cost a name lookup. IpAddress depends on TcpDomain, whose source can be replaced through the
 * shared state in MachineInfoGlobals. The spool and temp answers also steer what DeleteTempFiles
 * clears at start-up.
 */
#include "app/platform/MachineInfo.h"

#include "app/Environment.h"
#include "app/core/Paths.h"
#include "app/textfil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QSysInfo>
#include <QVersionNumber>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <vector>

namespace {

QString Cut(const QString& value)
{
    return value.left(255);
}

QString EffectiveAccountName()
{
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf may answer -1 for no fixed limit; 16384 bytes are used then. The found name points
    // into this buffer, so it is copied out before the return.
    std::vector<char> buffer(size > 0 ? size_t(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_name)
        return {};
    return QString::fromLocal8Bit(found->pw_name);
}

// Asks the resolver for the full name. If the lookup fails the host is returned as it came, so a
// name that already holds its domain can still be used.
QString CanonicalHostName(const QString& host)
{
    if (host.isEmpty())
        return {};
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_CANONNAME;
    addrinfo* result = nullptr;
    if (getaddrinfo(host.toLocal8Bit().constData(), nullptr, &hints, &result) != 0 || !result)
        return host;
    QString name = result->ai_canonname ? QString::fromLocal8Bit(result->ai_canonname) : host;
    freeaddrinfo(result);
    return name;
}

// What follows the first dot: "pc.avd.lan." gives "avd.lan", and a name without a dot gives an
// empty text.
QString DomainOfName(QString name)
{
    if (name.endsWith(QLatin1Char('.')))
        name.chop(1);
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot + 1);
}

// The host's full name is tried first; resolv.conf is read only when that name has no domain.
QString MachineDomain()
{
    const QString domain = DomainOfName(CanonicalHostName(QSysInfo::machineHostName()));
    if (!domain.isEmpty())
        return domain;
    QFile file(QStringLiteral("/etc/resolv.conf"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return DomainFromResolvConf(QString::fromLocal8Bit(file.readAll()));
}

QString FirstInterfaceAddress()
{
    // The system's own list, so the program needs no network library for it.
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return QStringLiteral("0.0.0.0");
    QString found;
    for (const ifaddrs* a = list; a && found.isEmpty(); a = a->ifa_next) {
        // An interface may have no address at all, so the null test must come before the family is
        // read.
        if (!a->ifa_addr || a->ifa_addr->sa_family != AF_INET || !(a->ifa_flags & IFF_UP) || (a->ifa_flags & IFF_LOOPBACK))
            continue;
        const in_addr ip = reinterpret_cast<const sockaddr_in*>(a->ifa_addr)->sin_addr;
        char text[INET_ADDRSTRLEN];
        if ((ntohl(ip.s_addr) >> 24) != IN_LOOPBACKNET && inet_ntop(AF_INET, &ip, text, sizeof text))
            found = QString::fromLatin1(text);
    }
    freeifaddrs(list);
    return found.isEmpty() ? QStringLiteral("0.0.0.0") : found;
}

} // namespace

MachineInfoState& MachineInfoGlobals()
{
    static MachineInfoState state;
    return state;
}

void ResetMachineInfo()
{
    MachineInfoGlobals() = MachineInfoState{};
}

QString DomainFromResolvConf(const QString& text)
{
    QString domain;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        // simplified() turns tabs and runs of blanks into single blanks, so "search  a.lan b.lan"
        // gives "a.lan" as the second word. A keyword alone on its line is skipped below.
        const QStringList words = line.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.size() < 2)
            continue;
        if (words[0] == QLatin1String("domain") || words[0] == QLatin1String("search")) {
            QString name = words[1];
            if (name.endsWith(QLatin1Char('.')))
                name.chop(1);
            domain = name;
        }
    }
    return domain;
}

// The environment goes before the account the process runs as. SecretKeyFile builds on this name,
// so another USERNAME or USER means another key file.
QString LogonUserName()
{
    for (const char* variable : {"USERNAME", "USER"}) {
        const QString value = qEnvironmentVariable(variable);
        if (!value.isEmpty())
            return Cut(value);
    }
    return Cut(EffectiveAccountName());
}

QString ComputerName()
{
    return Cut(QSysInfo::machineHostName());
}

// A source set in the shared state replaces the whole lookup, even when it answers with an empty
// text.
QString TcpDomain()
{
    const MachineInfoState& state = MachineInfoGlobals();
    return Cut(state.domainSource ? state.domainSource() : MachineDomain());
}

QString IpAddress()
{
    if (!Env().ipOverride.isEmpty())
        return Cut(Env().ipOverride);
    // A machine outside any network domain reports no address.
    if (TcpDomain().isEmpty())
        return {};
    return Cut(FirstInterfaceAddress());
}

// The empty answer makes DeleteTempFiles skip its step for the print queues.
QString SpoolDirectory()
{
    // Start-up clears this folder; the system's own spool is never ours to clear.
    return {};
}

QString HostsFolder()
{
    // Not a folder setting: the settings file itself may come from the server.
    const QString folder =
        WithTrailingSeparator(DataRoot() + KindToRelativePath(QStringLiteral("etc\\hosts")));
    // A failure is only logged; the path is returned even so, and the caller may meet a folder
    // that does not exist.
    if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder))
        WriteLog(QStringLiteral("FEIL: kan ikke opprette mappen ") + folder);
    return folder;
}

QString SystemHostsFile()
{
    return QStringLiteral("/etc/hosts");
}

// Empty when TEMP is not set; there is no fallback to another folder.
QString TempFolder()
{
    return Cut(qEnvironmentVariable("TEMP"));
}

QString NotesDataDir()
{
    return {};
}

QString WindowsVersionText()
{
    QString platform = QSysInfo::prettyProductName();
    if (platform.isEmpty())
        platform = QStringLiteral("Ukjent");
    // Only the leading numbers count: a kernel text "1.2.3-4" gives "Version: 1.2 Build: 3".
    const QVersionNumber kernel = QVersionNumber::fromString(QSysInfo::kernelVersion());
    return Cut(platform + QStringLiteral(" Version: ") + QString::number(kernel.majorVersion()) + QLatin1Char('.')
               + QString::number(kernel.minorVersion()) + QStringLiteral(" Build: ")
               + QString::number(kernel.microVersion()));
}

// A set USERPROFILE wins and gets the fixed name "Skrivebord"; otherwise Qt names the desktop.
QString DesktopFolder()
{
    const QString profile = qEnvironmentVariable("USERPROFILE");
    QString folder;
    if (!profile.isEmpty()) {
        folder = profile;
        if (!folder.endsWith(QLatin1Char('/')))
            folder += QLatin1Char('/');
        folder += QStringLiteral("Skrivebord/");
    } else {
        folder = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
        // An empty location stays empty; a slash added to it would name the file system's root.
        if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
            folder += QLatin1Char('/');
    }
    return Cut(folder);
}
