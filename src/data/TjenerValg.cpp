/*
 * Picks the server from the arguments and copies the TLS settings to the engine.
 */
#include "data/TjenerValg.h"

#include "app/IniStore.h"
#include "app/keys/NetKeys.h"
#include "data/engine/Engine.h"

std::optional<QString> ServerArgument(const QStringList& args,
                                      const std::function<void(int position, const QString& server)>& noted)
{
    std::optional<QString> server;
    for (int i = 0; i < args.size(); ++i) {
        if (!args[i].contains(QLatin1Char('@')))
            continue;
        // A later match replaces an earlier one: "a@x" then "b@y" gives "b@y", though noted hears
        // both, at positions 1 and 2.
        server = args[i].left(255);
        if (noted)
            noted(i + 1, *server);
    }
    return server;
}

void ReadServerTls(Engine& engine)
{
    engine.sslMode = ReadIniString(ini::NetSslModus);
    engine.sslRootCert = ReadIniString(ini::NetSslRotCa);
}
