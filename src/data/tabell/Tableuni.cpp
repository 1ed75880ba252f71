/*
 * Carries out the table operations that windows and record rules ask for, and turns failures into
 * log lines, a remembered text and, where there is a window system, a modal TErrorForm. Openings
 * go through openLogged, which first settles the database name; closings go mostly through
 * closeTable, which posts a pending edit before it closes. Moving, filtering and inserting open a
 * closed table on demand. The slots of TableModule can refuse an opening or keep its errors to the
 * log. The key handlers and the last error text are shared by the whole program.
 */
#include "data/tabell/Tableuni.h"
#include "app/WindowSystem.h"

#include "app/IniStore.h"
#include "app/dialogs/Emptytab.h"
#include "app/dialogs/JaNei.h"
#include "app/dialogs/MsgForm.h"
#include "app/dialogs/Slett.h"
#include "app/keys/DatabaseKeys.h"
#include "app/textfil.h"
#include "data/engine/Engine.h"
#include "data/engine/Table.h"
#include "data/tabell/ErrorForm.h"
#include "data/tabell/TableModule.h"

#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <memory>

QString TableDatabase(const Table& table)
{
    return table.databaseName.isEmpty() ? NetAlias() : table.databaseName;
}

namespace {

// Returns the pointer by reference so that ResetTableKeys can put a new object in its place.
TableKeyHandlers*& keyHandlers()
{
    static TableKeyHandlers* h = new TableKeyHandlers;
    return h;
}

// An empty slot gives false, so without a module errors are shown in full.
bool openingAll()
{
    return TableModule().openingAll && TableModule().openingAll();
}

bool stopOpening()
{
    return TableModule().stopOpening && TableModule().stopOpening();
}

bool editing(const Table& t)
{
    // These two states hold a record that is not saved yet.
    return t.state() == Table::State::Edit || t.state() == Table::State::Insert;
}

// A rule that stopped the operation has said what it had to say.
void report(const Table& t, const QString& text)
{
    if (t.lastOutcome() != Table::Outcome::Aborted)
        TableError(0, text, t.tableName, t.lastError());
}

QString tableLogName(const Table& t)
{
    return t.databaseName + QLatin1Char(':') + t.tableName;
}

// Saves a pending edit first, so closing never drops a change unseen.
bool closeTable(Table& t, const QString& failText)
{
    // A closed table counts as success and writes no log line, so callers need not check first.
    if (!t.isOpen())
        return true;
    // A refused save leaves the table open with its edit. PostRecord has then dealt with the
    // message, so none is added here.
    if (editing(t) && !PostRecord(t))
        return false;
    t.close();
    // Success is judged by the table's state after close(), and only a real close is logged.
    if (t.isOpen()) {
        TableError(0, failText, t.tableName);
        return false;
    }
    WriteLog(QStringLiteral("DB: ") + tableLogName(t) + QStringLiteral(" lukkes av ") + CurrentUser());
    return true;
}

// Opens a closed table on its database, the default one when it names none.
bool openLogged(Table& t)
{
    // The default name is written into the table and stays there, so log lines and error texts
    // name the database actually tried. This happens even when the open then fails.
    t.databaseName = TableDatabase(t);
    if (!t.open())
        return false;
    WriteLog(QStringLiteral("DB: ") + tableLogName(t) + QStringLiteral(" åpnes av ") + CurrentUser());
    return true;
}

// nullopt when the database cannot be asked (a lost server): no reason to call the database missing.
std::optional<bool> knowsAlias(const QString& name)
{
    QString ignored;
    // The module's session is used when there is one, otherwise a temporary one on the default
    // engine. The error text is dropped because OpenTable already holds the reason from the table.
    if (TableModule().serverSession)
        return TableModule().serverSession()->knowsAlias(name, &ignored);
    return Session(DefaultEngine()).knowsAlias(name, &ignored);
}


QString modeName(int mode)
{
    switch (mode) {
    case 0: return QStringLiteral("skrivebeskyttet");
    case 1: return QStringLiteral("les/skriv");
    // OpenTableMode passes only 0 to 2, so this branch stands for 2.
    default: return QStringLiteral("eksklusiv");
    }
}

// Deletes every record of the table in one go, filters and links or not.
bool removeAllRecords(Table& t)
{
    // True although nothing was emptied: once the user has chosen to end, EmptyWholeTable should
    // not show an error.
    if (stopOpening())
        return true;
    // The table must be closed here; EmptyWholeTable sees to that.
    bool ok = openLogged(t);
    if (ok) {
        // The open was logged; so is the close that ends the emptying.
        ok = t.emptyTable();
        // Closed whether or not the emptying worked; ok keeps the result of emptyTable().
        t.close();
        WriteLog(QStringLiteral("DB: ") + tableLogName(t) + QStringLiteral(" lukkes av ") + CurrentUser());
    }
    return ok;
}

} // namespace

TableKeyHandlers& TableKeys()
{
    return *keyHandlers();
}

// The old object is deleted, so a reference taken from TableKeys() earlier must not be used after
// this call.
void ResetTableKeys()
{
    delete keyHandlers();
    keyHandlers() = new TableKeyHandlers;
}

namespace {

QString& lastTableError()
{
    static QString text;
    return text;
}

} // namespace

QString LastTableError()
{
    // Empty until the first error is recorded; later it holds the latest one, since a success does
    // not clear it.
    return lastTableError();
}

void TableError(int number, const QString& text1, const QString& text2, const QString& reason)
{
    // While the groups are being opened nothing is shown, logged or remembered here; OpenTable
    // writes its own log line for that case.
    if (openingAll())
        return;
    QString label1 = text1, label2 = text2, panel0, panel2;
    const QString panel1 = QString::number(number);
    switch (number) {
    case 4097: label1 = QStringLiteral("Server kan ikke lukkes"); break;
    case 4098: label1 = QStringLiteral("Finner ikke server"); break;
    case 4099: label1 = QStringLiteral("Sesjon kan ikke startes, sjekk innstillinger til databaseserver"); break;
    case 4100: label1 = QStringLiteral("Kan ikke åpne tabell"); break;
    case 4101: label1 = QStringLiteral("Databasen finnes ikke"); break;
    default: break;
    }
    // For these numbers the fixed text takes the first label and the caller's texts move down.
    // TableError(4100, "Kunde", "Alias:Butikk", "disk full") shows "Kan ikke åpne tabell" over
    // "Kunde", with "Alias:Butikk" in Panel2, and remembers "Kan ikke åpne tabell: Kunde: disk
    // full". Other numbers leave Panel0 and Panel2 empty.
    if (number >= 4097 && number <= 4101) {
        panel0 = QStringLiteral("FlashFiler");
        panel2 = text2;
        label2 = text1;
    }
    WriteLog(QStringLiteral("FEIL NR.") + panel1 + QStringLiteral(": ") + panel0 + QLatin1Char(' ') + panel2);
    const QString line = text1 + QLatin1Char(' ') + text2 + (reason.isEmpty() ? QString() : QStringLiteral(" - ") + reason);
    WriteLog(QStringLiteral("FEIL NR.") + panel1 + QStringLiteral(": ") + line);
    QStringList said;
    // Blank parts are skipped so no stray colons appear, and simplified() folds the line breaks of
    // a long reason into spaces.
    for (const QString& part : {label1, label2, reason.simplified()})
        if (!part.trimmed().isEmpty())
            said << part.trimmed();
    lastTableError() = said.join(QStringLiteral(": "));
    // The log and the remembered text are complete by now, so a run without windows loses nothing
    // but the window.
    if (!HaveWindowSystem())
        return;
    auto form = std::make_unique<TErrorForm>();
    form->Label1->setText(label1);
    form->Label2->setText(label2);
    form->Panel0->setText(panel0);
    form->Panel1->setText(panel1);
    form->Panel2->setText(panel2);
    form->Label3->setText(reason.simplified());
    form->Label3->setVisible(!reason.isEmpty());
    // Blocks until the user closes the window; the form is destroyed on return.
    form->exec();
}

bool OpenTable(Table& table)
{
    // A refused opening is silent: the caller gets false, with no window and no log line.
    if (stopOpening())
        return false;
    if (table.isOpen() && !closeTable(table, QStringLiteral("Feil under lukking av tabellen")))
        return false;
    if (openLogged(table))
        return true;
    // openLogged has filled in the name, so a table that named no database is looked up under the
    // default one. An empty optional does not equal one holding false, so missing is true only on
    // a definite no.
    const QString database = table.databaseName;
    const QString reason = table.lastError();
    // Only a database that is truly missing is called so; a server that cannot
    // be asked is a failed open with the server's reason.
    const bool missing = knowsAlias(database) == std::optional<bool>(false);
    // TableError would return at once during the group opening, so the failure is logged directly.
    if (openingAll())
        WriteLog(QStringLiteral("FEIL UNDER ÅPNING AV TABELL! DB: ") + tableLogName(table)
                 + (reason.isEmpty() ? QString() : QStringLiteral(" (") + reason + QLatin1Char(')')));
    else if (!missing)
        TableError(4100, table.tableName, QStringLiteral("Alias:") + database, reason);
    else
        TableError(4101, database, QString());
    return false;
}

void CloseTable(Table& table)
{
    // The result is dropped: after a refused save the table is still open, and a caller who
    // depends on the close must check isOpen().
    closeTable(table, QStringLiteral("Feil under lukking av tabellen"));
}

void ReopenTable(Table& table)
{
    // A table that was closed is simply opened. If the close fails, the table stays open as it
    // was.
    if (closeTable(table, QStringLiteral("Feil under oppdatering av tabellen")))
        OpenTable(table);
}

bool RereadTable(Table& table)
{
    if (table.refresh())
        return true;
    WriteLog(QStringLiteral("FEIL: ") + table.tableName + QStringLiteral(" kan ikke leses på nytt: ") + table.lastError());
    return false;
}

bool OpenTableMode(Table& table, int mode)
{
    // Mode 3 leaves readOnly and exclusive alone, so a table opened in mode 0 and toggled twice
    // comes back read-only.
    if (mode == 3) {
        if (table.isOpen())
            return closeTable(table, QStringLiteral("Feil under lukking av tabellen"));
        return OpenTable(table);
    }
    if (mode < 0 || mode > 3 || stopOpening())
        return false;
    if (!closeTable(table, QStringLiteral("Feil under lukking av tabellen")))
        return false;
    // The flags are set while the table is closed and take effect with the open below. Mode 0
    // gives read-only, mode 1 neither flag, mode 2 exclusive. They stay set if the open fails.
    table.readOnly = mode == 0;
    table.exclusive = mode == 2;
    if (openLogged(table))
        return true;
    TableError(0, QStringLiteral("Kan ikke åpne tabellen i ") + modeName(mode) + QStringLiteral(" modus"),
               table.tableName);
    return false;
}

bool SetTableFilter(Table& table, const QString& filter, bool atEnd)
{
    if (!table.isOpen() && !OpenTable(table))
        return false;
    // An empty text is refused without a message and does not lift a filter in force.
    if (filter.isEmpty())
        return false;
    // An empty view under a filter may still hide records, so only an unfiltered empty table ends
    // here.
    if (table.isEmpty() && !table.filtered())
        return false;
    if (filter == table.filterText() && table.filtered())
        return true;
    bool ok;
    {
        // The inner block ends the busy cursor before an error window can open.
        BusyCursor busy(true); // an hourglass already up stays as it is
        // From one filter to the next directly: the view between them is never read.
        const QString oldText = table.filterText();
        if (table.filtered()) {
            ok = table.setFilterText(filter, atEnd); // refused: the one in force stays, as it stood
        } else {
            // The text goes in first, and the filter is turned on only if the text was accepted.
            ok = table.setFilterText(filter) && table.setFiltered(true, atEnd);
            if (!ok)
                table.setFilterText(oldText); // a filter that does not parse leaves the one that was set
        }
    }
    if (!ok)
        TableError(0, QStringLiteral("Ingenting å filtrere"), table.tableName);
    return ok;
}

bool EditRecord(Table& table)
{
    if (table.state() == Table::State::Edit)
        return true;
    if (table.edit())
        return true;
    report(table, QStringLiteral("Kan ikke redigere denne posten"));
    return false;
}

bool PostRecord(Table& table)
{
    // With nothing pending there is nothing to save, which counts as success; callers may post
    // without checking the state.
    if (table.state() == Table::State::Browse)
        return true;
    if (table.post())
        return true;
    report(table, QStringLiteral("Kan ikke lagre denne posten"));
    return false;
}

bool InsertRecord(Table& table)
{
    if (!table.isOpen() && !OpenTable(table))
        return false;
    // Refused before the engine is asked, with a message that names the cause.
    if (table.readOnly) {
        TableError(0, QStringLiteral("Kan ikke sette inn ny post i skrivebeskyttet tabell"), table.tableName);
        return false;
    }
    // A record already being edited or inserted is kept as it is; no second one is started.
    if (editing(table))
        return true;
    if (table.insert())
        return true;
    report(table, QStringLiteral("Kan ikke sette inn ny post"));
    return false;
}

bool FirstRecord(Table& table)
{
    if (!table.isOpen() && !OpenTable(table))
        return false;
    if (table.first())
        return true;
    report(table, QStringLiteral("Kan ikke gå til start av tabell"));
    return false;
}

bool PriorRecord(Table& table)
{
    if (!table.isOpen() && !OpenTable(table))
        return false;
    // A true from prior() is not enough: the outcome must also be Ok. An Aborted outcome gives
    // false without a window, because report() stays silent for it.
    if (table.prior() && table.lastOutcome() == Table::Outcome::Ok)
        return true;
    report(table, QStringLiteral("Kan ikke gå til forrige i tabell"));
    return false;
}

bool LastRecord(Table& table)
{
    if (!table.isOpen() && !OpenTable(table))
        return false;
    if (table.last())
        return true;
    report(table, QStringLiteral("Kan ikke gå til slutten av tabell"));
    return false;
}

bool NextRecord(Table& table)
{
    if (!table.isOpen() && !OpenTable(table))
        return false;
    // A rule that refuses to save the record keeps the cursor where it is.
    if (table.next() && table.lastOutcome() == Table::Outcome::Ok)
        return true;
    report(table, QStringLiteral("Kan ikke gå til neste i tabell"));
    return false;
}

// A no discards the edit. After a yes the save can still be refused; the edit is then still
// pending and the caller is not told.
void AskSaveChanges(Table& table)
{
    if (!editing(table))
        return;
    if (JaNei(QStringLiteral("Data er endret, vil du lagre endringer"), true))
        PostRecord(table);
    else
        table.cancel();
}

void SetIndex(Table& table, const QString& name)
{
    if (!table.isOpen())
        return;
    if (table.setIndexName(name))
        return;
    // An index the table does not accept is created with its own name as the field list: "Nr;Navn"
    // becomes an index on Nr and Navn. It is then selected again, and a failure to create it has
    // already been shown.
    AddTableIndex(table, name, name, IndexNoOptions);
    table.setIndexName(name);
}

void AddTableIndex(Table& table, const QString& name, const QString& fields, int options)
{
    if (!table.isOpen())
        return;
    // A pending edit is saved before the index is made; if that is refused, no index is added.
    if (editing(table) && !PostRecord(table))
        return;
    // Built up front because both the refused options and a failed addIndex() use it. Empty parts
    // of fields are skipped below, so "Nr;;Navn" gives two fields.
    const QString failText =
        QStringLiteral("Kan ikke lage index: ") + name + QStringLiteral(" (felt:") + fields + QLatin1Char(')');
    if (options != IndexNoOptions) {
        TableError(0, failText, table.tableName);
        return;
    }
    // The engine adds an index while others use the table, so the table stays
    // open as it is: an exclusive reopen would fail whenever another user has
    // it open, which on a shared register is always.
    if (!table.addIndex(name, fields.split(QLatin1Char(';'), Qt::SkipEmptyParts)))
        TableError(0, failText, table.tableName);
}

// Only asks; the deleting is left to the caller. When the setting turns the question off, the
// answer is true without a dialog.
bool ConfirmDelete()
{
    if (!ReadIniNotNei(ini::BekreftSlett))
        return true;
    return DeleteDialog(QStringLiteral("slette denne posten ?"));
}

void DeleteRecord(Table& table)
{
    // The question is asked here too, so a caller that goes through ConfirmDelete first may ask
    // the user twice.
    if (ReadIniIsJa(ini::BekreftSlett) && !DeleteDialog(QStringLiteral("slette denne posten ?")))
        return;
    if (!table.remove())
        report(table, QStringLiteral("Feil under sletting av post i tabellen"));
}

bool SaveNewRecords()
{
    return ReadIniNotNei(ini::LagreNyPost);
}

void EmptyWholeTable(Table& table)
{
    if (!EmptyTableDialog())
        return;
    // removeAllRecords opens the table itself and needs it closed. A pending edit is posted even
    // though its record is about to go, and a refused save stops the emptying.
    if (!closeTable(table, QStringLiteral("Feil under lukking av tabellen")))
        return;
    if (!removeAllRecords(table))
        TableError(0, QStringLiteral("Feil under tømming av tabellen"), table.tableName);
    // Opened again whether or not the emptying worked, so the window has its table back.
    OpenTable(table);
}

bool LockTableUntilOk(Table& table)
{
    if (!closeTable(table, QStringLiteral("Feil under lukking av tabellen")))
        return false;
    // The table stays closed while the message is up, and is opened again once the user answers.
    MsgDialog(QStringLiteral("Tabellen er stengt til du trykker Ok"), QString(), QString(), MsgInformation);
    return OpenTable(table);
}

bool ChooseTableDatabase(Table& table)
{
    // The dialog closes all tables itself: save a pending edit before it does.
    if (editing(table) && !PostRecord(table))
        return false;
    // Without a chooser, or when it closes without a change, the table keeps its database.
    if (!TableModule().chooseDatabase || !TableModule().chooseDatabase())
        return false;
    if (!closeTable(table, QStringLiteral("Feil under lukking av tabellen")))
        return false;
    // Cleared before the change of database, since the new one need not have an index of that
    // name. The database itself is read back from the setting for the last one used.
    table.setIndexName(QString());
    table.databaseName = ReadIniString(ini::DatabaseSistBrukt);
    OpenTable(table);
    // True means that the database was changed, not that the table is open; OpenTable reports its
    // own failure.
    return true;
}

bool TableKeyDown(Table& table, int key, Qt::KeyboardModifiers modifiers)
{
    // Only the held keys count; the keypad flag is no key.
    const Qt::KeyboardModifiers held =
        modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    // The whole set of held keys is compared, so Ctrl+Shift+P is not Ctrl+P, while F2 with only
    // the keypad flag still counts as plain F2.
    const bool ctrl = held == Qt::ControlModifier;
    const bool shift = held == Qt::ShiftModifier;
    const bool none = held == Qt::NoModifier;
    bool handled = false;
    TableKeyHandlers& h = TableKeys();
    if (ctrl && key == Qt::Key_P) {
        if (h.printTable)
            h.printTable(table, table.tableName);
        // Taken as handled even when the slot is empty, so the key goes no further as the table's
        // own.
        handled = true;
    } else if (ctrl && key == Qt::Key_F8) {
        if (h.writeHtmlPage)
            h.writeHtmlPage(table);
    } else if (ctrl && key == Qt::Key_F11) {
        if (TableModule().openAllFiles)
            TableModule().openAllFiles();
    } else if (shift && key == Qt::Key_F1) {
        if (h.showTableInfo)
            h.showTableInfo(table);
        handled = true;
    } else if (none && key == Qt::Key_F2) {
        // The result is not needed: a failure has had its message, and the key was still the
        // table's.
        EditRecord(table);
        handled = true;
    } else if (none && key == Qt::Key_F3) {
        PostRecord(table);
        handled = true;
    } else if (none && key == Qt::Key_F4) {
        InsertRecord(table);
        handled = true;
    } else if (none && key == Qt::Key_F11) {
        OpenTableMode(table, 3);
        handled = true;
    }
    // Runs for each key, known or not, and after the command, so time spent in a dialog the key
    // opened does not count as idle.
    if (TableModule().tableKeySeen)
        TableModule().tableKeySeen();
    return handled;
}
