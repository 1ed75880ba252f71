/*
 * Turns the --export arguments into one written list and an exit code. The map in writers() is the
 * single list of kinds: ParseExportCommand checks against it, ExportKinds names its keys and
 * RunExportCommand calls the function it holds. The run goes through start-up, data module,
 * register and writer in that order, and a step that fails sets the code and keeps the later ones
 * from running. The data module is destroyed before the environment shuts down.
 */
#include "main/ExportCommand.h"

#include "app/IniStore.h"
#include "app/Program.h"
#include "app/keys/DatabaseKeys.h"
#include "app/kt_reg.h"
#include "data/datafile.h"
#include "data/engine/Engine.h"
#include "data/tabell/Tableuni.h"
#include "export/ExportFile.h"
#include "export/data_csv.h"
#include "export/sHtml.h"
#include "export/xmlvare.h"

#include <QDir>
#include <QFileInfo>
#include <cstdio>
#include <functional>
#include <map>

namespace {

const QString kSeparator = QStringLiteral(";"); // as the register window passes it

using Writer = std::function<bool(Table&, const QString&)>;

// Built at the first call and sorted by key, so ExportKinds lists html-catalogue, html-index,
// price-csv, price-xml, stock-csv, whatever the order of the entries here.
const std::map<QString, Writer>& writers()
{
    static const std::map<QString, Writer> kinds = {
        {QStringLiteral("price-csv"), [](Table& t, const QString& out) { return PrislisteCsv(t, out, kSeparator); }},
        {QStringLiteral("stock-csv"), [](Table& t, const QString& out) { return LagerlisteCsv(t, out, kSeparator); }},
        {QStringLiteral("price-xml"), [](Table& t, const QString& out) { return XmlVarePrisliste(t, out); }},
        {QStringLiteral("html-catalogue"), [](Table& t, const QString& out) { return HtmlVareliste(t, out); }},
        {QStringLiteral("html-index"), [](Table& t, const QString& out) { return HtmlIndex(t, out); }},
    };
    return kinds;
}

// Told by the prefix alone: a kind named "html-..." gets its output path made as a folder and is
// checked for files left alone.
bool catalogue(const QString& kind)
{
    return kind.startsWith(QLatin1String("html-"));
}

// Written, but a page or picture of the firm's own stood where the catalogue
// has one: not the failure a job retries, yet not the whole catalogue.
constexpr int kLeftAlone = 3;

int fail(const QString& line, int code = 1)
{
    std::fprintf(stderr, "uttak: %s\n", line.toLocal8Bit().constData());
    return code;
}

} // namespace

std::optional<ExportCommand> ParseExportCommand(const QStringList& arguments, QString* error)
{
    if (!arguments.contains(QLatin1String("--export")))
        return std::nullopt;
    ExportCommand c;
    // Stores the reason and gives the nullopt that the caller returns on the spot.
    auto wrong = [error](const QString& why) {
        *error = why;
        return std::nullopt;
    };
    // The options may come in any order, and a repeated one takes its last value. "--export
    // price-csv --debug --output p.csv" gives kind price-csv, output p.csv and rest "--debug".
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments.at(i);
        const bool ours = a == QLatin1String("--export") || a == QLatin1String("--output") || a == QLatin1String("--register");
        if (!ours) {
            c.rest << a;
            continue;
        }
        if (i + 1 >= arguments.size())
            return wrong(a + QStringLiteral(" mangler verdi"));
        // Takes the next argument as the value even when it begins with a dash, and steps past it
        // so that it is not read as an option.
        const QString value = arguments.at(++i);
        if (a == QLatin1String("--export")) {
            c.kind = value;
        } else if (a == QLatin1String("--output")) {
            c.output = value;
        } else {
            bool number = false;
            // toInt() gives 0 for text that is no number, which would pass as register 0 without
            // the flag. A typed -1 is refused, so the default -1 can only mean that --register was
            // not given.
            c.register_ = value.toInt(&number);
            if (!number || c.register_ < 0 || c.register_ > 24)
                return wrong(QStringLiteral("--register må være et tall fra 0 til 24, ikke \"") + value + QLatin1Char('"'));
        }
    }
    // Also catches an empty kind, and lets RunExportCommand look the kind up with at(), which
    // throws for an unknown key.
    if (!writers().count(c.kind))
        return wrong(QStringLiteral("ukjent eksport \"") + c.kind + QStringLiteral("\"; velg en av ")
                     + ExportKinds().join(QStringLiteral(", ")));
    if (c.output.isEmpty())
        return wrong(QStringLiteral("--output mangler"));
    return c;
}

QStringList ExportKinds()
{
    QStringList kinds;
    for (const auto& [name, writer] : writers())
        kinds << name;
    return kinds;
}

int RunExportCommand(const ExportCommand& command)
{
    // A job only reads. What a first windowed start makes (folders, settings,
    // an empty database) would here give an empty list that gets published.
    Env().onlyReads = true;
    DefaultEngine().makesDatabases = false;
    // -autologon counts only as the first argument, so the user's others go behind it.
    EnvironmentStartup(QStringList{QStringLiteral("-autologon")} + command.rest);
    int code = 0;
    if (!QFileInfo::exists(MainIniFile())) {
        // The hint about the environment is added only when both variables are unset or empty;
        // with either one set, the path in the message has to do.
        const bool noHome = qEnvironmentVariable("APPDATA").isEmpty() && qEnvironmentVariable("HOME").isEmpty();
        code = fail(QStringLiteral("finner ikke innstillingsfilen ") + MainIniFile()
                    + (noHome ? QStringLiteral(" (verken APPDATA eller HOME er satt)") : QString()));
    } else {
        // Lives in this block only, so it is gone before EnvironmentShutdown below.
        TDataFiler module(DefaultEngine());
        module.DataFilerCreate();
        Table* items = module.table(QStringLiteral("VareRegister"));
        // DataFilerCreate can ask the program to end without returning a failure, so the flags are
        // looked at first. The test for a null items covers every use of it further down.
        if (Program().halted || Program().terminateRequested || !DefaultEngine().active() || !items) {
            code = fail(QStringLiteral("kan ikke koble til databasen: ") + LastTableError());
        } else if (command.register_ >= 0) {
            // items was fetched before VelgVareregister changes the register and is used after it,
            // so the module must keep the same Table object through the change.
            const QString alias = ReadIniString(ini::VarerDatabaseTekst(command.register_));
            if (alias.isEmpty())
                code = fail(QStringLiteral("vareregister ") + QString::number(command.register_) + QStringLiteral(" er ikke satt opp"));
            else if (!module.VelgVareregister(alias))
                code = fail(QStringLiteral("kan ikke åpne vareregisteret ") + alias + QStringLiteral(": ") + LastTableError());
        } else if (!items->isOpen() && !OpenTable(*items)) {
            code = fail(QStringLiteral("kan ikke åpne vareregisteret: ") + LastTableError());
        }
        // The export error is cleared right before the writer, so that a message found afterwards
        // is its own; if it left none, the last table error is shown. Files left alone are asked
        // about only after the writer succeeded, so code 3 means that the rest was written.
        if (code == 0) {
            // A catalogue's folder is made as the program makes its own.
            if (catalogue(command.kind) && !QDir().mkpath(command.output))
                code = fail(QStringLiteral("kan ikke lage mappen ") + QDir::toNativeSeparators(command.output));
            else if (ClearExportError(); !writers().at(command.kind)(*items, command.output))
                code = fail(!LastExportError().isEmpty() ? LastExportError() : LastTableError());
            else if (catalogue(command.kind) && !HtmlUrorteFiler().isEmpty())
                code = fail(HtmlUrorteFiler(), kLeftAlone);
        }
    }
    EnvironmentShutdown();
    return code;
}
