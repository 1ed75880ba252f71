/*
 * Reads the --create-alias arguments and carries the command out on a database server.
 * ParseCreateAliasCommand cuts out its own options and leaves the others in rest, with which
 * RunCreateAliasCommand starts the environment before createOn reads any setting. createOn settles
 * server, user, TLS and password, connects, lets OpprettAlias do the work and reports the result
 * line by line. Exit code 0 requires that both the work and its report succeeded.
 */
#include "main/CreateAliasCommand.h"

#include "app/IniStore.h"
#include "app/keys/NetKeys.h"
#include "app/kt_reg.h"
#include "data/OpprettAlias.h"
#include "data/TjenerValg.h"
#include "data/engine/Engine.h"
#include "data/schema/LagerbevegelseTabell.h"
#include "main/TerminalPassword.h"

#include <cstdio>

namespace {

const QString kOption = QStringLiteral("--create-alias");
const QString kCaOption = QStringLiteral("--ca");

// True when stdio took all the bytes. They may still lie in its buffer, so a full disk can show
// first at the fflush that ends createOn.
bool say(FILE* to, const QString& line)
{
    const QByteArray bytes = (line + QLatin1Char('\n')).toLocal8Bit();
    return std::fwrite(bytes.constData(), 1, size_t(bytes.size()), to) == size_t(bytes.size());
}

// Returns the exit code, so that a failing step can report and leave in one statement.
int fail(const QString& line)
{
    say(stderr, QStringLiteral("uttak: ") + line);
    return 1;
}

// Connects, makes the alias and tells what it made. The store is open.
int createOn(const CreateAliasCommand& command)
{
    const QString& alias = command.alias;
    QString server = ReadIniString(ini::NetServernavn);
    if (const auto named = ServerArgument(Env().arguments))
        server = *named;
    if (server.isEmpty())
        return fail(QStringLiteral("ingen databaseserver er oppgitt: sett ") + ini::NetServernavn.name
                    + QStringLiteral(" i SKARVONA.INI eller gi NAVN@TJENER"));

    Engine engine;
    engine.protocol = Engine::tcpIp();
    engine.serverName = server;
    engine.userName = CurrentUser();
    // Comes before the --ca lines, so that a CA named on the command line replaces the mode and
    // certificate from the settings and not the other way round.
    ReadServerTls(engine);
    if (!command.caFile.isEmpty()) {
        engine.sslMode = QStringLiteral("verify-full");
        engine.sslRootCert = command.caFile;
    }
    // The password never on the command line: the environment, or asked for.
    engine.password = qEnvironmentVariable("PGPASSWORD");
    // An empty PGPASSWORD counts as none. Where standard input is no terminal, nobody is asked and
    // the connection is tried with an empty password.
    if (engine.password.isEmpty())
        engine.password = AskPasswordOnTerminal(QStringLiteral("Passord for ") + engine.userName.toLower()
                                                + QStringLiteral(" på ") + server + QStringLiteral(": "))
                              .value_or(QString());
    QString err;
    if (!engine.setActive(true, &err))
        return fail(server + QStringLiteral(": ") + err);
    const std::optional<AliasOpprettet> made = OpprettAlias(engine, alias, &err);
    if (!made)
        return fail(QStringLiteral("kan ikke opprette aliaset ") + alias + QStringLiteral(" på ") + server
                    + QStringLiteral(": ") + err);

    // The schema shown is the alias in lower case: LAGER gives lager.
    const QString schema = alias.toLower();
    bool written = say(stdout, made->aliasMade ? QStringLiteral("Laget aliaset ") + alias + QStringLiteral(" (skjemaet ")
                                                     + schema + QStringLiteral(") på ") + server
                                               : QStringLiteral("Aliaset ") + alias + QStringLiteral(" (skjemaet ") + schema
                                                     + QStringLiteral(") fantes fra før på ") + server);
    // say() stands to the left of &&, so each line is tried even when an earlier one failed, while
    // written stays false from the first failure on.
    for (const QString& table : made->tablesMade)
        written = say(stdout, QStringLiteral("Laget tabellen ") + table) && written;
    // A copy, because the history table is taken out of it below while the closing count uses the
    // full list. With 10 tables found, the secured history among them, 9 are listed as unchanged
    // and the last line still says 10.
    QStringList unchanged = made->tablesExisting;
    if (made->historySecured) {
        unchanged.removeAll(lagerbevegelse::kTabell);
        written = say(stdout, QStringLiteral("Sikret tabellen ") + lagerbevegelse::kTabell
                                  + QStringLiteral(": bare utløseren skriver den, og hver rad viser rollen som endret lageret"))
                  && written;
    }
    if (!unchanged.isEmpty())
        written = say(stdout, QStringLiteral("Fantes fra før, ikke endret: ") + unchanged.join(QStringLiteral(", "))) && written;
    if (!made->historyWritesRevoked.isEmpty())
        written = say(stdout, QStringLiteral("Tok skriveretten til ") + lagerbevegelse::kTabell + QStringLiteral(" fra: ")
                                  + made->historyWritesRevoked.join(QStringLiteral(", ")))
                  && written;
    written = say(stdout, QStringLiteral("%1 tabeller laget, %2 fantes fra før.")
                              .arg(made->tablesMade.size())
                              .arg(made->tablesExisting.size()))
              && written;
    // The buffer is emptied here so that a failed write reaches the exit code. The alias is not
    // undone then: 1 can also mean that it was made but the report was lost.
    return written && std::fflush(stdout) == 0 ? 0 : 1;
}

} // namespace

std::optional<CreateAliasCommand> ParseCreateAliasCommand(const QStringList& arguments, QString* error)
{
    const qsizetype at = arguments.indexOf(kOption);
    // Leaves error untouched, which is how main tells "not asked for" from "asked wrongly".
    if (at < 0)
        return std::nullopt;
    // A word that begins with a dash is taken for the next option, not for a name, so
    // "--create-alias --ca FIL" is refused as lacking its name.
    if (at + 1 >= arguments.size() || arguments.at(at + 1).startsWith(QLatin1Char('-'))) {
        *error = kOption + QStringLiteral(" mangler aliasnavn");
        return std::nullopt;
    }
    CreateAliasCommand c;
    c.alias = arguments.at(at + 1);
    if (const auto refused = AliasNameRefused(c.alias)) {
        *error = kOption + QStringLiteral(": ") + *refused;
        return std::nullopt;
    }
    c.rest = arguments;
    // Removes the option and its name. From "--debug --create-alias LAGER --ca FIL" this leaves
    // "--debug --ca FIL", and the --ca step below leaves "--debug". An option still found after
    // its removal was given twice.
    c.rest.remove(at, 2);
    if (c.rest.contains(kOption)) {
        *error = kOption + QStringLiteral(" kan bare gis én gang");
        return std::nullopt;
    }
    if (const qsizetype ca = c.rest.indexOf(kCaOption); ca >= 0) {
        // An empty file name is refused too: createOn reads an empty caFile as "no --ca" and would
        // quietly go by the settings instead.
        if (ca + 1 >= c.rest.size() || c.rest.at(ca + 1).isEmpty() || c.rest.at(ca + 1).startsWith(QLatin1Char('-'))) {
            *error = kCaOption + QStringLiteral(" mangler filnavnet til CA-sertifikatet");
            return std::nullopt;
        }
        c.caFile = c.rest.at(ca + 1);
        c.rest.remove(ca, 2);
        if (c.rest.contains(kCaOption)) {
            *error = kCaOption + QStringLiteral(" kan bare gis én gang");
            return std::nullopt;
        }
    }
    return c;
}

int RunCreateAliasCommand(const CreateAliasCommand& command)
{
    EnvironmentStartup(command.rest);
    // The code is held back so that the shutdown runs after a failure as well.
    const int code = createOn(command);
    EnvironmentShutdown();
    return code;
}
