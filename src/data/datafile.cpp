/*
 * Holds the run's one set of tables and data sources, connects it to the database server, and
 * opens or closes the tables group by group as the settings say. The constructor builds a table
 * and a source for each catalogue entry and hangs callbacks on the engine and on the shared table
 * hooks. DataFilerCreate must follow: it settles the login, gives the engine its connection
 * values, activates engine and session in that order, and ends in OpenAllFiles. From then on an
 * idle timer closes the files, and the hooks reopen them or restart that timer.
 */
#include "data/datafile.h"
#include "app/WindowSystem.h"

#include "app/IniStore.h"
#include "app/Program.h"
#include "app/dialogs/Prosess.h"
#include "app/dialogs/VenterBoks.h"
#include "app/keys/ArbeidKeys.h"
#include "app/keys/DatabaseKeys.h"
#include "app/keys/NetKeys.h"
#include "app/kt_reg.h"
#include "app/platform/Secrets.h"
#include "app/textfil.h"
#include "data/Dbdialog.h"
#include "data/FoersteVareregister.h"
#include "data/Regler.h"
#include "data/StockCause.h"
#include "data/TjenerValg.h"
#include "data/bruker.h"
#include "data/engine/ServerWait.h"
#include "data/schema/Endringsvarsel.h"
#include "data/schema/Schema.h"
#include "data/schema/Uttaksid.h"
#include "data/tabell/TableModule.h"
#include "data/tabell/Tableuni.h"

#include <QApplication>
#include <algorithm>
#include <limits>
#include <vector>

namespace {

// Not owned. The constructor registers the module here and the destructor takes it out again, so
// callers must allow for nullptr at both ends of the run.
TDataFiler* current = nullptr;

// The sales heads and complaints show their newest record when opened.
bool opensOnLast(const QString& tableName)
{
    // Whole names are compared, without regard to case: "T99" matches, "tv99" does not.
    for (const char* t : {"t99", "o99", "f99", "i99", "reklamasjon"})
        if (tableName.compare(QLatin1String(t), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

TDataFiler* DataFiler()
{
    return current;
}

// Passing nullptr also empties the hooks. They are cleared before anything else because their
// lambdas hold the former module's pointer, which would dangle once that module is gone.
void SetDataFiler(TDataFiler* module)
{
    current = module;
    // The table operations below reach the run's module only through these.
    TableModule() = {};
    if (!module)
        return;
    // The hooks look the flags up in the module at each call, so a change to OpeningAll or
    // StopOpening shows at once without registering again.
    TableModule().openingAll = [module] { return module->OpeningAll; };
    TableModule().stopOpening = [module] { return module->StopOpening; };
    // Once this has run, OpenAllFiles returns at its first test, so a later reopening closes the
    // files and opens none.
    TableModule().endOpening = [module] { module->StopOpening = true; };
    TableModule().serverSession = [module] { return &module->Serversession; };
    TableModule().chooseDatabase = [] { return ChooseDatabaseDialog(); };
    TableModule().openAllFiles = [module] { module->OpenAllFiles(); };
    // OpenAllFiles closes the files itself, but not when StopOpening is set. The separate close
    // makes sure the files are shut in that case too.
    TableModule().reopenAllFiles = [module] {
        module->CloseAllFiles();
        module->OpenAllFiles();
    };
    TableModule().tableKeySeen = [module] { module->SjekkAutoTimer(); };
}

TDataFiler::TDataFiler(Engine& engine, QObject* parent)
    : QObject(parent), VestkorrEngine(engine), Serversession(engine)
{
    VestkorrEngine.catalog = &SuiteCatalog();
    // Every register this module opens keeps its stock history.
    InstallStockHistory(VestkorrEngine);
    // Other machines' changes of lines and items are told at once, where this user may make the trigger.
    endringsvarsel::Installer(VestkorrEngine, [](const QString& why) { WriteLog(QStringLiteral("ADVARSEL: ") + why); });
    // Each booking's line carries its key, where this user may add the column.
    uttaksid::Installer(VestkorrEngine, [](const QString& why) { WriteLog(QStringLiteral("ADVARSEL: ") + why); });
    // After the server link was made anew the open tables read what the server holds now.
    VestkorrEngine.onReconnected = [this](const QString& reason) {
        WriteLog(QStringLiteral("FF: ") + reason + QStringLiteral("; ny forbindelse er opprettet"));
        // The link may come back while a statement is still under way, so the rereading waits
        // until the server is free. Tables with a record being edited or inserted are passed over,
        // since only Browse tables are reread.
        ServerWait::whenFree(this, [this] {
            for (auto& [name, t] : tables_)
                if (t->isOpen() && t->state() == Table::State::Browse)
                    RereadTable(*t);
        });
    };
    VestkorrEngine.onWarning = [](const QString& what) { WriteLog(QStringLiteral("ADVARSEL: ") + what); };
    ServerWait::setSign({WaitingForServer, WaitForServerOver});
    // First pass: each table gets its data source, and both are filed under upper-case names,
    // which is what makes the lookups below indifferent to case.
    for (const TableDef& def : SuiteCatalog().tables()) {
        auto t = std::make_unique<Table>(engine);
        t->tableName = def.tableName;
        t->componentName = def.componentName;
        t->databaseName = def.databaseName;
        if (opensOnLast(def.tableName))
            t->afterOpen = [](Table& table) { table.last(); };
        auto s = std::make_unique<DataSource>();
        s->setDataSet(t.get());
        sources_.emplace(def.dataSourceName.toUpper(), std::move(s));
        tables_.emplace(def.componentName.toUpper(), std::move(t));
    }
    // The master links need a second pass, because a table's master source may be declared later
    // in the catalogue than the table itself.
    for (const TableDef& def : SuiteCatalog().tables())
        if (!def.masterSource.isEmpty())
            table(def.componentName)->setMasterSource(source(def.masterSource), def.masterField, def.linkField);
    // The next posting number follows the last posting.
    if (Table* postings = table(QStringLiteral("PosteringTable")))
        postings->afterOpen = [this](Table& t) {
            // The index must be chosen before going to the last record: only in REGNR order is the
            // last record the one with the highest number. With 41 as the last REGNR the next
            // number is 42; an empty table gives 1.
            SetIndex(t, QStringLiteral("REGNR"));
            t.last();
            nextPostingNumber = t.isEmpty() ? 1 : t.fieldByName(QStringLiteral("REGNR"))->asFloat() + 1;
        };
    FileTimer.setSingleShot(false);
    connect(&FileTimer, &QTimer::timeout, this, &TDataFiler::FileTimerTimer);
    // Registered only when the tables, sources and links are complete, because the hooks and the
    // record rules are handed this module to work on.
    SetDataFiler(this);
    InstallRecordRules(*this);
}

// The engine is held by reference and outlives this object, so the callbacks that captured it are
// removed before the files are closed. Closing needs the tables, which are destroyed only after
// this body has run.
TDataFiler::~TDataFiler()
{
    FileTimer.stop();
    VestkorrEngine.onReconnected = nullptr;
    VestkorrEngine.onWarning = nullptr;
    ServerWait::setSign({});
    CloseAllFiles();
    // If another module has been registered in the meantime, its hooks are left alone.
    if (current == this)
        SetDataFiler(nullptr);
}

Table* TDataFiler::table(const QString& componentName) const
{
    const auto it = tables_.find(componentName.toUpper());
    return it == tables_.end() ? nullptr : it->second.get();
}

Table* TDataFiler::tableNamed(const QString& tableName) const
{
    // A linear search in order of upper-case component name. Should two components share a table
    // name, the first in that order is returned.
    for (const auto& [name, t] : tables_)
        if (t->tableName.compare(tableName, Qt::CaseInsensitive) == 0)
            return t.get();
    return nullptr;
}

DataSource* TDataFiler::source(const QString& dataSourceName) const
{
    const auto it = sources_.find(dataSourceName.toUpper());
    return it == sources_.end() ? nullptr : it->second.get();
}

// Each early return leaves the files unopened and has asked the program to end. The connection
// values are all set while the engine is inactive, and the session is activated only on an active
// engine.
void TDataFiler::DataFilerCreate()
{
    startDate = QDate::currentDate();
    const QStringList& args = Env().arguments;
    // The argument counts only in first place. Either it or the setting skips the login window,
    // and the stored settings are then used as they are.
    const bool autologon = (!args.isEmpty() && args.first() == QLatin1String("-autologon"))
                           || ReadIniBool(ini::Autologon);
    if (!autologon && !LoginDialog()) {
        RequestTerminate();
        return;
    }
    WriteLog(QStringLiteral("FF: Klargjør tilkobling til databaseserver"));
    QString server = ReadIniString(ini::NetServernavn);
    if (server.isEmpty())
        server = QStringLiteral("ff_server");
    ShowStatus(QStringLiteral("Kobler til server, vent ......"));
    WriteLog(QStringLiteral("FF: Serv=") + server);

    SetStatusProgress(10);
    SetStatusText(QStringLiteral("Kobler fra ") + server);
    QString err;
    // The engine may already be connected with other values, so it is shut down before server,
    // protocol and user are changed.
    if (VestkorrEngine.active())
        VestkorrEngine.setActive(false, &err);
    WriteLog(QStringLiteral("FF: VestkorrEngine.Active=False"));
    SetStatusProgress(30);

    // A server named on the command line overrides the one from the settings; without one, the
    // settings' name or "ff_server" stands.
    if (const auto named = ServerArgument(args, [](int position, const QString& s) {
            WriteLog(QStringLiteral("FF: ParamStr(") + QString::number(position) + QStringLiteral(") Serv=") + s);
        }))
        server = *named;

    SetStatusText(QStringLiteral("setter servernavn til: ") + server);
    VestkorrEngine.serverName = server;
    WriteLog(QStringLiteral("FF: VestkorrEngine.ServerName=") + server);
    const QString protocol = ReadIniString(ini::NetProtokoll);
    SetStatusText(QStringLiteral("setter protokoll: ") + protocol);
    WriteLog(QStringLiteral("FF: VestkorrEngine.Protocol=") + protocol);
    SetStatusProgress(50);
    // An unknown or empty protocol leaves the engine's own value in force. The checks further down
    // therefore ask the engine and not this string.
    if (protocol == Engine::singleUser() || protocol == Engine::tcpIp() || protocol == QLatin1String("IPX/SPX"))
        VestkorrEngine.protocol = protocol;
    SetStatusText(QStringLiteral("Setter bruker til: ") + CurrentUser());
    VestkorrEngine.userName = CurrentUser();
    WriteLog(QStringLiteral("FF: VestkorrEngine.UserName=") + CurrentUser());
    // The server checks the login: the password of the user's own settings.
    if (VestkorrEngine.protocol == Engine::tcpIp())
        VestkorrEngine.password = UnprotectSecret(ReadIniString(ini::NetPassord));
    ReadServerTls(VestkorrEngine);
    // A save is reported only once it is on disk, unless the user chose speed.
    VestkorrEngine.fullSync = ReadIniNotNei(ini::DatabaseSikkerLagring);
    const int limit = ReadIniInteger(ini::DatabaseTidsgrense);
    // Seconds to milliseconds: 0 or less gives 30 s, thus 30000; 5000 is cut to 3600 s, thus
    // 3600000. The cap also keeps the product within an int.
    VestkorrEngine.requestTimeoutMs = (limit > 0 ? std::min(limit, 3600) : 30) * 1000;
    SetStatusText(QStringLiteral("Aktiviserer database: ") + protocol);
    if (!VestkorrEngine.setActive(true, &err)) {
        WriteLog(QStringLiteral("FF: ") + err);
        CloseStatus();
        TableError(4098, protocol, VestkorrEngine.serverName, err);
        Program().exitCode = 4098;
        Program().halted = true;
        RequestTerminate();
        return;
    }
    WriteLog(QStringLiteral("FF: VestkorrEngine.Active=True"));
    SetStatusProgress(70);

    SetStatusText(QStringLiteral("Aktiverer sesjon på ") + VestkorrEngine.serverName);
    if (!Serversession.setActive(true, &err)) {
        TableError(4099, protocol, VestkorrEngine.serverName);
        RequestTerminate();
        CloseStatus();
        return;
    }
    WriteLog(QStringLiteral("FF: ServerSession.Active=True"));
    SetStatusProgress(100);
    CloseStatus();

    // The alias is made only for the single-user engine, and only when that engine may make
    // databases. It has to be there before OpenAllFiles; a failure is logged and the start goes
    // on.
    if (VestkorrEngine.protocol == Engine::singleUser() && VestkorrEngine.makesDatabases) {
        bool exists = false;
        for (const QString& name : Serversession.aliasNames()) {
            if (name.toUpper() == QLatin1String("TINDRAVIK")) {
                WriteLog(QStringLiteral("FF: Tindravik eksisterer på server"));
                exists = true;
            }
        }
        if (!exists) {
            if (Serversession.addAlias(QStringLiteral("Tindravik"), skarvonapath(QStringLiteral("data\\ff2")), &err))
                WriteLog(QStringLiteral("FF: Opprettet Alias:Tindravik"));
            else
                WriteLog(QStringLiteral("FF: Kan ikke opprette Alias:Tindravik"));
        }
    }

    OpenAllFiles();
    // Comes after OpenAllFiles because that is where VareRegister gets its database name and is
    // opened.
    if (!FoersteVareregister(*table(QStringLiteral("VareRegister")), Serversession))
        WriteLog(QStringLiteral("FF: Kan ikke lagre vareregister 0"));

    // The settings number the pauses from 1 to 4, the arrays from 0 to 3. Times are cut to five
    // characters, so "11:30:00" is kept as "11:30".
    for (int i = 0; i < 4; ++i) {
        pauseLength[i] = qint16(ReadIniInteger(ini::PauseLengd(i + 1)));
        pauseTime[i] = ReadIniString(ini::PauseTid(i + 1)).left(5);
    }
    workDayEnd = ReadIniString(ini::ArbeidstidSlutt).left(5);
}

namespace {

// One table group as the settings describe it.
struct Group {
    QString mappe;
    // Each flag is true only when its key reads 1; other numbers count as off. The keys are read
    // when a Group is constructed, so a changed setting takes effect at the next opening.
    bool open, readOnly, exclusive;
    explicit Group(const QString& name)
        : mappe(ReadIniString(ini::DatabaseGroup(name, QStringLiteral("Mappe")))),
          open(ReadIniInteger(ini::DatabaseGroup(name, QStringLiteral("Åpnes"))) == 1),
          readOnly(ReadIniInteger(ini::DatabaseGroup(name, QStringLiteral("Skrivebeskyttet"))) == 1),
          exclusive(ReadIniInteger(ini::DatabaseGroup(name, QStringLiteral("Eksklusiv"))) == 1)
    {
    }
};

// Where a table of a group gets its database name.
enum class Mappe {
    Gruppens,     // the group's, also when the group is off
    Vareregister, // the item register's own key
    NaarAapen,    // the group's, only when the group is opened
    Ingen,        // its own, as designed
};

// What opening a group does to a table's read-only and exclusive flags.
enum class Flagg {
    Uroert,        // left as they were
    Lik,           // exactly what the keys say
    PaaNaarNoekkel, // made true when their key is 1, else left as they were
    Lesebeskyttet, // always read-only; exclusive as its key says
};

struct GruppeTabell {
    const char* komponent;
    int fremdrift = 0; // progress after it is opened; 0 for none
    Mappe mappe = Mappe::Gruppens;
    Flagg flagg = Flagg::Uroert;
    bool egenEtikett = true; // the status line names it while it opens
};

struct Tabellgruppe {
    // The same name may stand in several entries: Utstyr does, which lets one set of keys govern
    // tables opened at two different points in the order.
    const char* noekler; // the group in the settings' key names
    std::vector<GruppeTabell> tabeller;
    int foer = 0;  // progress before the first table, when the group is opened
    int etter = 0; // progress after the group, also when it is off
};

// The groups in the order they open; the progress runs from 4 to 100 over them.
const std::vector<Tabellgruppe>& Tabellgrupper()
{
    using enum Mappe;
    using enum Flagg;
    // A row with only a name and a number, such as VareTable with 28, takes the defaults: the
    // group's folder, flags untouched, name shown in the status line. A new row must name a
    // component in the catalogue, since OpenAllFiles uses the table without a null test, and its
    // progress should not fall below the row before.
    static const std::vector<Tabellgruppe> grupper = {
        {"Personal", {{"PersonTable", 0, Gruppens, Lesebeskyttet}}, 0, 8},
        {"Utstyr", {{"JobbTable", 12, Gruppens, Lik}, {"Utstyrtable", 16, Gruppens, Lik}}},
        {"Timer", {{"TidTable", 20, Gruppens, Lik}}},
        {"Dokument", {{"DokumentTable", 0, Gruppens, PaaNaarNoekkel}, {"BildeTable", 0, Gruppens, Uroert, false}}, 0, 24},
        {"Varer",
         {{"VareTable", 28},
          {"VareRegister", 32, Vareregister},
          {"VareTable2", 36, Vareregister},
          {"BestillingsdataTable", 0, Vareregister},
          {"ButikkTable", 0, Ingen},
          {"InnkjopTable"},
          {"InnkjopVareTable"},
          {"KalkulerTable"},
          {"KalkulerVaretable"}}},
        {"Firma", {{"FirmaTable", 40, Gruppens, PaaNaarNoekkel}, {"KontaktTable", 0, Gruppens, PaaNaarNoekkel}}, 0, 48},
        // The cable lists belong with the equipment.
        {"Utstyr", {{"KabelTable"}}, 0, 52},
        {"Regnskap", {{"KontoTable", 56, Gruppens, Lik}, {"PosteringTable", 0, Gruppens, Lik}}, 0, 60},
        {"Reise", {{"KmTable", 64}, {"ReiseTable", 68, NaarAapen}, {"UtleggTable", 0, NaarAapen}}, 0, 72},
        {"Prosjekt", {{"ProsjektTable", 76, Gruppens, PaaNaarNoekkel}, {"SystemTable", 0, Gruppens, PaaNaarNoekkel}}, 0,
         80},
        {"Salg",
         {{"OrdreTable", 86, Gruppens, PaaNaarNoekkel},
          {"OrdreVareTable", 88, Gruppens, PaaNaarNoekkel},
          {"ReklamasjonTable", 90, Gruppens, PaaNaarNoekkel},
          {"Fakturatable", 92, Gruppens, PaaNaarNoekkel},
          {"FakturaVareTable", 96, Gruppens, PaaNaarNoekkel},
          {"TilbudTable", 98, Gruppens, PaaNaarNoekkel},
          {"TilbudVareTable", 0, Gruppens, PaaNaarNoekkel}},
         84, 100},
    };
    return grupper;
}

void settFlagg(Table* t, Flagg flagg, const Group& g)
{
    switch (flagg) {
    case Flagg::Uroert:
        break;
    case Flagg::Lik:
        t->readOnly = g.readOnly;
        t->exclusive = g.exclusive;
        break;
    case Flagg::PaaNaarNoekkel:
        // This can only switch a flag on. A table opened with the key at 1 stays read-only when
        // the files are reopened with the key at 0, whereas Lik would set it back to false.
        if (g.readOnly)
            t->readOnly = true;
        if (g.exclusive)
            t->exclusive = true;
        break;
    case Flagg::Lesebeskyttet:
        t->readOnly = true;
        t->exclusive = g.exclusive;
        break;
    }
}

} // namespace

void TDataFiler::OpenAllFiles()
{
    if (StopOpening)
        return;
    // Database names and flags are changed below, so the tables are closed first.
    CloseAllFiles();
    WriteLog(QStringLiteral("DB: Datafiler åpnes av ") + CurrentUser());
    OpeningAll = true;
    ShowStatus(QStringLiteral("database: ") + NetAlias() + QStringLiteral(", bruker: ") + CurrentUser());
    SetStatusText(QStringLiteral("Åpner datafiler....."));
    SetStatusProgress(4);

    for (const Tabellgruppe& gruppe : Tabellgrupper()) {
        const Group g(QString::fromUtf8(gruppe.noekler));
        for (const GruppeTabell& gt : gruppe.tabeller) {
            Table* t = table(QLatin1String(gt.komponent));
            // Names are given even when the group is off. With Reise off, KmTable still gets the
            // group's folder, while ReiseTable and UtleggTable keep the names they had.
            if (gt.mappe == Mappe::Gruppens || (gt.mappe == Mappe::NaarAapen && g.open))
                t->databaseName = g.mappe;
            else if (gt.mappe == Mappe::Vareregister)
                t->databaseName = ReadIniString(ini::DatabaseGroup(QStringLiteral("Vareregister"), QStringLiteral("Mappe")));
        }
        if (g.open) {
            if (gruppe.foer)
                SetStatusProgress(gruppe.foer);
            for (const GruppeTabell& gt : gruppe.tabeller) {
                Table* t = table(QLatin1String(gt.komponent));
                // The flags must be in place before OpenTable, which opens the table with them.
                settFlagg(t, gt.flagg, g);
                if (gt.egenEtikett)
                    SetStatusText(t->tableName);
                OpenTable(*t);
                if (gt.fremdrift)
                    SetStatusProgress(gt.fremdrift);
            }
        }
        // Outside the test for an open group, so the bar moves on past a group that is off:
        // without Reise it goes from 60 straight to 72.
        if (gruppe.etter)
            SetStatusProgress(gruppe.etter);
    }

    SetStatusProgress(100);
    SetStatusText(QStringLiteral("Ferdig."));
    SetStatusProgress(0);
    CloseStatus();
    OpeningAll = false;
    // The stock journal is settled once the groups have been opened, since it works on their
    // tables. The idle timer is started last, so the time spent opening does not count as idle.
    GjoerOppLagerjournal();
    SjekkAutoTimer();
}

void TDataFiler::CloseAllFiles(bool keepEdits)
{
    BusyCursor busy;
    // These are table names, not component names, and they are closed in this order. A name
    // without a table is skipped; a table missing from the list is not closed here.
    for (const char* name : {"ov99", "o99", "reklamasjon", "fv99", "f99", "tv99", "t99", "VAREUTAK", "Varer",
                             "element", "elemvare", "Varer2", "Bestillingsdata", "TIMER", "REISER", "UTLEGG", "Utstyr", "PROSJEKT",
                             "Ansatt", "POSTER", "Kontakt", "Lever", "KM", "DOKUMENT", "bilder", "KABEL", "STDJOBB",
                             "KONTOER", "SYSTEMER", "butikk", "i99", "iv99"}) {
        Table* t = tableNamed(QLatin1String(name));
        // With keepEdits a table in any state but Browse stays open; without it the state does not
        // matter.
        if (t && t->isOpen() && !(keepEdits && t->state() != Table::State::Browse))
            CloseTable(*t);
    }
}

// Stopping and starting again makes the wait count from zero, which is how a key press in a table
// postpones the closing. With the setting off, or at 0 seconds or less, the timer stays stopped.
void TDataFiler::SjekkAutoTimer()
{
    FileTimer.stop();
    if (ReadIniInteger(ini::DatabaseAutoLukk) != 1)
        return;
    // Held in 64 bits so that the multiplication cannot overflow: 300 s gives 300000 ms, while
    // 3000000 s would give 3000000000 and is cut to 2147483647, nearly 25 days.
    const qint64 seconds = ReadIniInteger(ini::DatabaseAutoTimerSekund);
    // A timer counts milliseconds in an int: a longer wait is the longest it can count.
    if (seconds > 0)
        FileTimer.start(int(std::min<qint64>(seconds * 1000, std::numeric_limits<int>::max())));
}

void TDataFiler::FileTimerTimer()
{
    // A record someone is still editing keeps its table open; the rest close.
    // Never in the middle of a statement that waits for the server.
    if (ServerWait::busy())
        ServerWait::whenFree(this, [this] { CloseAllFiles(true); });
    else
        CloseAllFiles(true);
}
