#pragma once
#include <QString>
#include <QStringList>

// The client layer's own configuration of protocol and server: an INI file of
// the engine's, apart from the program's settings, so every program of the
// suite on this machine connects the same way.
struct ClientConfigState {
    QString path; // empty: DataRoot() + "etc/KLIENT.INI"
};
ClientConfigState& ClientConfigGlobals();
void ResetClientConfig();

QString ClientConfigFile();

// The protocols the engine speaks.
QStringList ClientProtocolNames();
// The configured protocol; "Single User" when none is configured.
QString ClientProtocol();
// The configured server name; empty when none is configured.
QString ClientServerName();
// False when the file cannot be written (no rights, read-only file).
bool WriteClientServerName(const QString& name);
bool WriteClientProtocol(const QString& name);
