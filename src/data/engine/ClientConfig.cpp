/*
 * Reads and writes the client's protocol and server name in one section of an INI file. Each read
 * loads the file again, so a change on disk is seen at the next call. A write loads the document,
 * sets one key and saves the whole, so the other key is carried along. All of them find the file
 * through the path in one global state.
 */
#include "data/engine/ClientConfig.h"

#include "app/core/IniDocument.h"
#include "app/core/Paths.h"
#include "data/engine/Engine.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString kSection = QStringLiteral("KLIENT");
const QString kProtocol = QStringLiteral("Protokoll");
const QString kServer = QStringLiteral("Server");

ClientConfigState*& instance()
{
    static ClientConfigState* s = new ClientConfigState;
    return s;
}

bool writeValue(const QString& key, const QString& value)
{
    const QString path = ClientConfigFile();
    // mkpath makes missing parent folders as well and does nothing when the folder is there.
    QDir().mkpath(QFileInfo(path).absolutePath());
    IniDocument doc = IniDocument::load(path);
    doc.setValue(kSection, key, value);
    // A read-only file is as good as no rights: the value did not reach the disk.
    return doc.save(path) == IniDocument::SaveResult::Written;
}

} // namespace

ClientConfigState& ClientConfigGlobals()
{
    return *instance();
}

// A path set earlier is forgotten, and a reference taken from ClientConfigGlobals() before this
// call dangles afterwards.
void ResetClientConfig()
{
    delete instance();
    instance() = new ClientConfigState;
}

QString ClientConfigFile()
{
    const QString& path = ClientConfigGlobals().path;
    return path.isEmpty() ? DataRoot() + QStringLiteral("etc/KLIENT.INI") : path;
}

QStringList ClientProtocolNames()
{
    return {Engine::singleUser(), Engine::tcpIp()};
}

QString ClientProtocol()
{
    const QString protocol = IniDocument::load(ClientConfigFile()).value(kSection, kProtocol);
    return protocol.isEmpty() ? Engine::singleUser() : protocol;
}

QString ClientServerName()
{
    return IniDocument::load(ClientConfigFile()).value(kSection, kServer);
}

bool WriteClientServerName(const QString& name)
{
    return writeValue(kServer, name);
}

bool WriteClientProtocol(const QString& name)
{
    return writeValue(kProtocol, name);
}
