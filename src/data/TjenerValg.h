#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class Engine;

// Where the server connection goes and how it is protected, as the command
// line and the settings give it; the data module's start and --create-alias
// read them alike.

// The last argument with "@" (cut to 255 characters), nullopt when none has
// one; noted hears every such argument with its position from 1.
std::optional<QString> ServerArgument(const QStringList& args,
                                      const std::function<void(int position, const QString& server)>& noted = {});

// The TLS mode and CA file of the main settings file, beside the server's
// name, onto the engine.
void ReadServerTls(Engine& engine);
