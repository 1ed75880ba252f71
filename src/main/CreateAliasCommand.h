#pragma once
#include <QString>
#include <QStringList>
#include <optional>

// "uttak --create-alias NAME": the administrator's step that makes an alias on
// the database server with every table of the suite, without a window. The
// server is the settings' "Net_Servernavn" or an argument with "@", the user
// --user (or the machine's), the password PGPASSWORD or asked on the terminal.
// --ca FILE names the firm's CA for a machine without settings, and then the
// server's certificate must be signed by it and name its host (verify-full).
struct CreateAliasCommand {
    QString alias;
    QString caFile; // empty: the settings' Net_SSLModus and Net_SSLRotCA
    QStringList rest; // the other arguments, for the start-up
};

// The command when the arguments ask for it, nullopt when they do not; when
// they ask wrongly, nullopt with the reason in error.
std::optional<CreateAliasCommand> ParseCreateAliasCommand(const QStringList& arguments, QString* error);

// Runs it: what was made on standard output and 0; one line on standard
// error and 1 when it failed.
int RunCreateAliasCommand(const CreateAliasCommand& command);
