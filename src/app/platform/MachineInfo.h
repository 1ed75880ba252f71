#pragma once
#include <QString>
#include <functional>

// What the program knows about the machine it runs on. Each value is at most
// 255 characters; a value that cannot be read is empty.
QString LogonUserName();
QString ComputerName();
QString TcpDomain();
QString IpAddress(); // the "-ip" override when one was given
QString SpoolDirectory();
// The program's own hosts and lmhosts files, which the configuration server
// hands out: a fixed folder of the data root ("etc\hosts"), created when
// missing; it ends with the separator. The machine's own are never written.
QString HostsFolder();
// The machine's own hosts file, for reading only.
QString SystemHostsFile();
QString TempFolder();
QString NotesDataDir();
QString WindowsVersionText();
QString DesktopFolder(); // ends with the separator

// Where the DNS domain comes from; tests put a fixed answer here. An empty
// function means the machine's own (canonical host name, then resolv.conf).
struct MachineInfoState {
    std::function<QString()> domainSource;
};
MachineInfoState& MachineInfoGlobals();
void ResetMachineInfo();

// The resolver's default domain in the text of a resolv.conf: the last
// "domain" or "search" line wins, a "search" line gives its first name.
QString DomainFromResolvConf(const QString& text);
