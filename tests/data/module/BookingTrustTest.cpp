/*
 * Books withdrawals and returns while something goes wrong around them: totals that overflow,
 * files that refuse to commit, server processes that stop or die, and a COMMIT lost on the way.
 * The tests then hold what the booking said against what the database has, mostly the item's stock
 * and the number of lines, which must agree. BookingTrustTest gives the item R-1 with stock 10 and
 * the helpers; the restart and lost-commit fixtures build on it and put another server or a relay
 * in place of the usual one. Tests that concern one backend skip themselves on the other. A failed
 * booking opens a modal box, so its answer is set up beforehand.
 */
#include "ModuleFixture.h"
#include "OnPrivateServer.h"
#include "PgFaultProxy.h"
#include "PrivatePostgres.h"

#include "app/kt_reg.h"
#include "data/Lagerjournal.h"
#include "data/tabell/Tableuni.h"
#include "data/engine/Transaction.h"
#include "data/engine/SqlConnection.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QUuid>

#include "data/engine/backends/PostgresBackend.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <map>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <thread>

namespace {

// The embedded engine's files, seen through a file layer that counts the
// times a file is made to reach the disk.
class SyncCounter {
public:
    // Registers a copy of the default file layer as the new default. Only databases opened after
    // this go through it, so a test has to close and open its files while the counter lives.
    SyncCounter()
    {
        real_ = sqlite3_vfs_find(nullptr);
        vfs_ = *real_;
        vfs_.zName = "uttak-syncs";
        // SQLite allocates this many bytes for each open file. The block holds our File first and
        // the real layer's file right behind it: with 8 bytes for File and 120 for the real one,
        // 128 are asked for and the real file starts at byte 8.
        vfs_.szOsFile = int(sizeof(File)) + real_->szOsFile;
        vfs_.xOpen = &SyncCounter::open;
        // Set before the layer is registered, because open() reaches the counter through it. There
        // is one such pointer, so only one counter may exist at a time.
        self() = this;
        sqlite3_vfs_register(&vfs_, 1);
    }
    // The real layer becomes the default again before this one is taken out. Files opened through
    // the counter must be closed by now, since their method table lies inside this object.
    ~SyncCounter()
    {
        sqlite3_vfs_register(real_, 1);
        sqlite3_vfs_unregister(&vfs_);
        self() = nullptr;
    }
    // Counts the syncs of all files opened through the layer, the database and its log alike. A
    // test sets it to 0 just before the step it measures.
    int syncs = 0;

private:
    // The sqlite3_file has to be the first member, because SQLite hands the callbacks a pointer to
    // it that is cast back to File.
    struct File {
        sqlite3_file base;
        sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
    };
    // SQLite's file callbacks are plain functions that get only the file, so the counter they
    // belong to is kept in a static.
    static SyncCounter*& self()
    {
        static SyncCounter* s = nullptr;
        return s;
    }
    static sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real(); }
    // Opens the file through the real layer, in the space behind our header, and then gives SQLite
    // a method table whose entries pass each call on to the real file.
    static int open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags)
    {
        File* file = reinterpret_cast<File*>(f);
        // Null methods tell SQLite that there is nothing to close. They stay null if the real
        // layer opened nothing.
        file->base.pMethods = nullptr;
        const int rc = self()->real_->xOpen(self()->real_, name, file->real(), flags, outFlags);
        // Asks for the methods rather than the result code: a layer may set them even when opening
        // fails, and SQLite then still calls xClose, which has to reach the real file.
        if (file->real()->pMethods) {
            // The copy brings along the table's version number, by which SQLite decides whether
            // the shared-memory and mapping entries may be called. All files share this one table;
            // that works because each forwarder finds the real methods from the file it is given.
            self()->methods_ = *file->real()->pMethods;
            self()->methods_.xClose = [](sqlite3_file* f) { return real(f)->pMethods->xClose(real(f)); };
            self()->methods_.xRead = [](sqlite3_file* f, void* b, int n, sqlite3_int64 o) { return real(f)->pMethods->xRead(real(f), b, n, o); };
            self()->methods_.xWrite = [](sqlite3_file* f, const void* b, int n, sqlite3_int64 o) { return real(f)->pMethods->xWrite(real(f), b, n, o); };
            self()->methods_.xTruncate = [](sqlite3_file* f, sqlite3_int64 n) { return real(f)->pMethods->xTruncate(real(f), n); };
            // The only entry that does more than forward. It counts before the call, so a sync
            // that fails is counted too.
            self()->methods_.xSync = [](sqlite3_file* f, int flags) {
                ++self()->syncs;
                return real(f)->pMethods->xSync(real(f), flags);
            };
            self()->methods_.xFileSize = [](sqlite3_file* f, sqlite3_int64* n) { return real(f)->pMethods->xFileSize(real(f), n); };
            self()->methods_.xLock = [](sqlite3_file* f, int l) { return real(f)->pMethods->xLock(real(f), l); };
            self()->methods_.xUnlock = [](sqlite3_file* f, int l) { return real(f)->pMethods->xUnlock(real(f), l); };
            self()->methods_.xCheckReservedLock = [](sqlite3_file* f, int* r) { return real(f)->pMethods->xCheckReservedLock(real(f), r); };
            self()->methods_.xFileControl = [](sqlite3_file* f, int op, void* a) { return real(f)->pMethods->xFileControl(real(f), op, a); };
            self()->methods_.xSectorSize = [](sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); };
            self()->methods_.xDeviceCharacteristics = [](sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); };
            self()->methods_.xShmMap = [](sqlite3_file* f, int p, int s, int e, void volatile** m) { return real(f)->pMethods->xShmMap(real(f), p, s, e, m); };
            self()->methods_.xShmLock = [](sqlite3_file* f, int o, int n, int fl) { return real(f)->pMethods->xShmLock(real(f), o, n, fl); };
            self()->methods_.xShmBarrier = [](sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); };
            self()->methods_.xShmUnmap = [](sqlite3_file* f, int d) { return real(f)->pMethods->xShmUnmap(real(f), d); };
            self()->methods_.xFetch = [](sqlite3_file* f, sqlite3_int64 o, int n, void** p) { return real(f)->pMethods->xFetch(real(f), o, n, p); };
            self()->methods_.xUnfetch = [](sqlite3_file* f, sqlite3_int64 o, void* p) { return real(f)->pMethods->xUnfetch(real(f), o, p); };
            file->base.pMethods = &self()->methods_;
        }
        return rc;
    }
    sqlite3_vfs* real_ = nullptr;
    // SQLite keeps a pointer to this structure while it is registered, not a copy, so the counter
    // must not move or go away before its destructor has unregistered it.
    sqlite3_vfs vfs_{};
    sqlite3_io_methods methods_{};
};

// What a booking promises, on both backends: it is saved whole or not at
// all, a failure says why, and the program books again once the server does.
class BookingTrustTest : public ModuleFixture {
protected:
    // A limit of one second keeps the tests short. The time bounds of 5 and 8 seconds further
    // down, and the deadlock test's timing, are built on it.
    QByteArray extraSettings() const override { return "Database_Tidsgrense=1\r\n"; }

    void SetUp() override
    {
        ModuleFixture::SetUp();
        if (IsSkipped())
            return;
        // The figures that the tests count from: withdrawals come off 10, and a line's total is
        // the quantity times 2.5.
        addItem({.nr = QStringLiteral("R-1"), .tekst = QStringLiteral("rør"), .stock = 10, .cost = 2.5});
        ASSERT_TRUE(module->FinnVareNr(QStringLiteral("R-1")));
    }

    // Asks the backend each time instead of keeping a connection, since a link that was lost may
    // have been replaced between two calls.
    SqlConnection& connection()
    {
        QString err;
        SqlConnection* c = engine->backend()->connection(alias, &err);
        EXPECT_NE(c, nullptr) << err.toStdString();
        return *c;
    }

    // The server process that serves the module.
    qint64 serverPid()
    {
        // Only the server knows this function, so callers check onServer() first. The number
        // changes when the program gets a new link, which one test uses as its proof.
        Value pid;
        QString err;
        EXPECT_TRUE(connection().queryValue(QStringLiteral("SELECT pg_backend_pid()"), {}, &pid, &err));
        return pid.toInteger();
    }

    // A second client: the administrator's view of the same server.
    std::unique_ptr<Engine> admin()
    {
        // An engine of its own has a link of its own, so it goes on working while the module's
        // server process is ended. The caller must keep the engine for as long as it uses the
        // connection taken from it.
        auto e = std::make_unique<Engine>();
        e->protocol = Engine::tcpIp();
        e->serverName = serverAddress();
        e->userName = serverUser();
        QString err;
        EXPECT_TRUE(e->setActive(true, &err)) << err.toStdString();
        return e;
    }

    // The register in a folder of its own, standing on its item R-2 (stock 10): each file commits by itself.
    void useOwnRegister()
    {
        QString err;
        // Only the item table moves to Lager2; the lines stay under the module's alias. With the
        // embedded engine these are two database files, so a booking needs a commit in each.
        ASSERT_TRUE(engine->backend()->addAlias(QStringLiteral("Lager2"), dataRoot() + QStringLiteral("data/lager2"), &err));
        // An ASSERT inside a helper leaves only that helper, so the wrapper is needed to stop here
        // as well.
        ASSERT_NO_FATAL_FAILURE(standOnOwnRegister());
        addItem({.nr = QStringLiteral("R-2"), .tekst = QStringLiteral("rør"), .stock = 10, .cost = 2.5});
        ASSERT_TRUE(module->FinnVareNr(QStringLiteral("R-2")));
    }
    void standOnOwnRegister()
    {
        // The table is closed before it is pointed elsewhere, and opening it again makes the new
        // database name count.
        CloseTable(items());
        items().databaseName = QStringLiteral("Lager2");
        items().setIndexName(QString()); // as a change of register leaves it
        ASSERT_TRUE(OpenTable(items()));
    }

    // The program starts again over the same files: the tables open, and what
    // bookings cut off between two files owe is made good.
    void restart()
    {
        // The module goes before the engine, as it was built on a reference to it. The new pair is
        // made in the opposite order.
        module.reset();
        engine.reset();
        EnvironmentStartup({QStringLiteral("-autologon")});
        engine = std::make_unique<Engine>();
        module = std::make_unique<TDataFiler>(*engine);
        module->DataFilerCreate();
        ASSERT_TRUE(lines().isOpen());
        // The module is a new object, so its item table has to be pointed at Lager2 again before a
        // test reads the stock.
        ASSERT_NO_FATAL_FAILURE(standOnOwnRegister());
    }

    // The module's own handle on the database file of a folder.
    static sqlite3* fileOf(const QString& folder)
    {
        // Goes through Qt's connections and returns the first whose main file lies in the given
        // folder, or null. The handle stays Qt's: callers may set hooks on it but must not close
        // it.
        for (const QString& name : QSqlDatabase::connectionNames()) {
            // The false keeps Qt from opening a connection that is closed. The handle comes as a
            // variant holding a sqlite3*, so data() points to that pointer and has to be read
            // through once.
            const QVariant h = QSqlDatabase::database(name, false).driver()->handle();
            sqlite3* db = h.isValid() ? *static_cast<sqlite3* const*>(h.data()) : nullptr;
            // The slashes on both sides make the folder match as a whole name: "ff2" does not find
            // a folder called "ff22".
            if (db && QString::fromUtf8(sqlite3_db_filename(db, "main")).contains(QLatin1Char('/') + folder + QLatin1Char('/')))
                return db;
        }
        return nullptr;
    }

    // What the line file owes the item file, row by row.
    QList<QStringList> owed()
    {
        // Gives each row as texts in the order of the SELECT. The test that puts a record back
        // relies on this order, so a column added to the table has to be added here too.
        QList<QStringList> rows;
        QString err;
        EXPECT_TRUE(connection().query(QStringLiteral("SELECT token, register, tabell, nokkel, endring, dato FROM ")
                                           + engine->backend()->tableSqlName(alias, QStringLiteral("_lagerjournal")),
                                       {}, [&](const RowReader& r) {
                                           QStringList row;
                                           for (int c = 0; c < r.columnCount(); ++c)
                                               row << r.text(c);
                                           rows << row;
                                           return true;
                                       }, &err))
            << err.toStdString();
        return rows;
    }

    // The cause and change of each row of the item's stock history.
    QList<std::pair<QString, double>> movements(const QString& nr)
    {
        // Asks in Lager2, not in the module's alias, because the history lies with the items. It
        // is of use only after useOwnRegister().
        QString err;
        SqlConnection* c = engine->backend()->connection(QStringLiteral("Lager2"), &err);
        EXPECT_NE(c, nullptr) << err.toStdString();
        QList<std::pair<QString, double>> rows;
        if (c) {
            EXPECT_TRUE(c->query(QStringLiteral("SELECT \"Aarsak\", \"Endring\" FROM ")
                                     + engine->backend()->tableSqlName(QStringLiteral("Lager2"), QStringLiteral("Lagerbevegelser"))
                                     + QStringLiteral(" WHERE \"Varenr\" = ?"),
                                 {Value::text(nr)}, [&](const RowReader& r) {
                                     rows.push_back({r.text(0), r.real(1)});
                                     return true;
                                 }, &err))
                << err.toStdString();
        }
        return rows;
    }

    // Searches for R-1 first, so the booking does not depend on where earlier steps left the item
    // table. A negative quantity is a return.
    bool book(double quantity)
    {
        EXPECT_TRUE(module->FinnVareNr(QStringLiteral("R-1")));
        return module->BokfoerUttak(quantity);
    }
};

TEST_P(BookingTrustTest, ATotalTooLargeToStoreBooksNothingAndSaysWhy)
{
    auto error = AnswerModal(QStringLiteral("Ok"));
    // 1E308 times 2.5 is 2.5E308, above the largest double of about 1.8E308. The quantity itself
    // can be held; it is the line's total that cannot.
    EXPECT_FALSE(book(1e308)); // 1E308 at 2.5 a piece
    ASSERT_TRUE(error->answered);
    EXPECT_TRUE(error->texts.contains(QStringLiteral("Kan ikke lagre denne posten")));
    EXPECT_TRUE(error->texts.filter(QStringLiteral("Summen blir for stor")).size() == 1) << error->texts.join('|').toStdString();
    // Stock is looked at twice: here as stored, and below as the open record shows it. A rollback
    // that left the record unrefreshed would pass the first check and fail the second.
    EXPECT_EQ(stockOf(QStringLiteral("R-1")), 10) << "the stock change went back with the line";
    EXPECT_EQ(items().fieldByName(QStringLiteral("PaaLager"))->asFloat(), 10) << "and the window shows so";
    EXPECT_EQ(lines().recordCount(), 0);
    EXPECT_EQ(lines().state(), Table::State::Browse) << "no half-made line is left to save without its stock";

    // An ordinary booking has to work straight afterwards. It brings the stock to 7 and the first
    // line, so nothing of the refused one was carried over.
    EXPECT_TRUE(book(3));
    EXPECT_EQ(stockOf(QStringLiteral("R-1")), 7);
    EXPECT_EQ(lines().recordCount(), 1);
}

TEST_P(BookingTrustTest, ABookingIsOneCommitThatReachesTheDiskBeforeItIsReported)
{
    if (onServer())
        GTEST_SKIP() << "the embedded engine's files";
    // The files are opened anew through the counting layer.
    SyncCounter counter;
    // The fixture opened these files through the usual layer, and they would go on using it. Only
    // closing the engine and opening it anew brings them under the counter.
    module->CloseAllFiles();
    engine->setActive(false, nullptr);
    QString err;
    ASSERT_TRUE(engine->setActive(true, &err)) << err.toStdString();
    ASSERT_TRUE(OpenTable(items()) && OpenTable(lines()));
    ASSERT_TRUE(module->FinnVareNr(QStringLiteral("R-1")));
    ASSERT_TRUE(module->BokfoerUttak(1)); // the first commit also starts the log file
    // Leaves out the syncs of opening and of the first commit, so that only the next booking is
    // measured.
    counter.syncs = 0;
    ASSERT_TRUE(module->BokfoerUttak(1));
    // Two commits would sync at least twice, and one that left the writing to later not at all.
    // Exactly 1 therefore shows both that stock and line share a commit and that it is on disk.
    EXPECT_EQ(counter.syncs, 1) << "the stock change and the line: one commit, on disk when the booking returns";
    // The files go before the layer they were opened through.
    module->CloseAllFiles();
    engine->setActive(false, &err);
}

TEST_P(BookingTrustTest, ABookingAcrossTwoDatabaseFilesIsWholeOrNothing)
{
    if (onServer())
        GTEST_SKIP() << "one connection serves every alias of the server";
    ASSERT_NO_FATAL_FAILURE(useOwnRegister());
    ASSERT_TRUE(module->BokfoerUttak(3));
    EXPECT_EQ(stockOf(QStringLiteral("R-2")), 7);
    EXPECT_EQ(lines().recordCount(), 1);

    // The stock cannot be taken: the line that was saved first goes again.
    CloseTable(items());
    // Set while the table is closed, so that it holds from the next opening. The line file can
    // still be written, which lets the booking fail at its second half.
    items().readOnly = true;
    ASSERT_TRUE(OpenTable(items()));
    // Opening the table loses its place, and the booking takes the item it stands on.
    ASSERT_TRUE(module->FinnVareNr(QStringLiteral("R-2")));
    auto error = AnswerModal(QStringLiteral("Ok"));
    EXPECT_FALSE(module->BokfoerUttak(1));
    EXPECT_TRUE(error->answered);
    EXPECT_EQ(stockOf(QStringLiteral("R-2")), 7);
    // Still the one line from the booking of 3: the second was saved in its own file and had to be
    // removed there again.
    EXPECT_EQ(lines().recordCount(), 1);
    EXPECT_EQ(lines().state(), Table::State::Browse);
}

TEST_P(BookingTrustTest, StockOwedAcrossTwoFilesIsTakenOnceWhoeverComesFirst)
{
    if (onServer())
        GTEST_SKIP() << "one connection serves every alias of the server";
    ASSERT_NO_FATAL_FAILURE(useOwnRegister());
    QString err;
    // A booking cut off after its line: the record of what it owes is all there is.
    {
        // Covers the line file alone, as the first half of a booking does. The block ends before
        // the settlement, so that transaction is over when the module starts its own.
        Transaction saving({&lines()});
        // The -2 is the change to the stock with its sign, not a quantity, so settling brings 10
        // to 8. The token T-1 is what the receipt in the item file is later found by.
        ASSERT_TRUE(lagerjournal::owe(lines(), QStringLiteral("T-1"), items(), -2, Value::dateTime(QDateTime::currentDateTime()), &err))
            << err.toStdString();
        ASSERT_TRUE(saving.commit());
    }
    module->GjoerOppLagerjournal(); // as when the tables open again: the stock is taken
    EXPECT_EQ(stockOf(QStringLiteral("R-2")), 8);
    module->GjoerOppLagerjournal();
    EXPECT_EQ(stockOf(QStringLiteral("R-2")), 8) << "and only once";
    // The booking itself, still under way, finds the receipt and takes nothing more.
    ASSERT_TRUE(module->FinnVareNr(QStringLiteral("R-2")));
    // The receipt is asked for inside a transaction on the item file, as a booking would do before
    // it takes the stock. Nothing is written and the transaction is not committed.
    Transaction taking({&items()});
    EXPECT_EQ(lagerjournal::receipt(items(), QStringLiteral("T-1"), &err), lagerjournal::Receipt::Known);
}

// A booking cut off between its two commits, as by a crash: the line's file
// takes the line and its record of the stock owed, and nothing after that
// reaches either file.
class CutAfterTheLine {
public:
    // Uses SQLite's commit hooks, where a result other than 0 turns the commit into a rollback.
    // The object must go while both handles are still open, so the test ends its scope before it
    // restarts the program.
    CutAfterTheLine(sqlite3* lines, sqlite3* items) : lines_(lines), items_(items)
    {
        // The first commit counts to 1 and passes; from the second on the count is above 1 and the
        // commit is refused. So the line stays, and a later attempt to remove it or to clear the
        // record cannot get through.
        sqlite3_commit_hook(lines_, [](void* self) { return ++static_cast<CutAfterTheLine*>(self)->lineCommits_ > 1 ? 1 : 0; },
                            this);
        sqlite3_commit_hook(items_, [](void*) { return 1; }, nullptr);
    }
    // The hook holds a pointer to this object, so it has to be taken off before the object is
    // gone.
    ~CutAfterTheLine()
    {
        sqlite3_commit_hook(lines_, nullptr, nullptr);
        sqlite3_commit_hook(items_, nullptr, nullptr);
    }

private:
    // Borrowed from Qt's connections and not closed here.
    sqlite3* lines_;
    sqlite3* items_;
    int lineCommits_ = 0;
};

TEST_P(BookingTrustTest, ABookingCutBetweenItsTwoFilesGetsItsStockWithItsSignAtTheNextStart)
{
    if (onServer())
        GTEST_SKIP() << "one connection serves every alias of the server";
    ASSERT_NO_FATAL_FAILURE(useOwnRegister());
    const struct {
        double quantity;
        const char* cause;
    } cases[] = {{3, "uttak"}, {-2, "retur"}}; // a withdrawal lowers the stock, a return raises it
    for (const auto& c : cases) {
        SCOPED_TRACE(c.quantity);
        ASSERT_TRUE(module->FinnVareNr(QStringLiteral("R-2")));
        // Taken anew each round, since the second starts where the first ended: 10 - 3 = 7, and
        // then 7 + 2 = 9.
        const double before = stockOf(QStringLiteral("R-2"));
        const int linesBefore = lines().recordCount();
        const auto history = movements(QStringLiteral("R-2"));
        // The history row expected once the debt is settled: "uttak" with -3 or "retur" with +2.
        // Settling has to keep cause and sign, not just correct the stock.
        const std::pair<QString, double> taken{QString::fromLatin1(c.cause), -c.quantity};
        {
            sqlite3* lineFile = fileOf(QStringLiteral("ff2"));
            sqlite3* itemFile = fileOf(QStringLiteral("lager2"));
            // The two handles must differ. A SQLite connection has room for one commit hook, so on
            // a shared one the second would replace the first.
            ASSERT_TRUE(lineFile && itemFile && lineFile != itemFile);
            CutAfterTheLine cut(lineFile, itemFile);
            auto error = AnswerModal(QStringLiteral("Ok"));
            EXPECT_FALSE(module->BokfoerUttak(c.quantity));
            // The user has to be told that the stock follows at the next start, for the line is
            // already saved and booking again would make two.
            EXPECT_EQ(error->texts.filter(QStringLiteral("ved neste oppstart")).size(), 1) << error->texts.join('|').toStdString();
        }
        EXPECT_EQ(stockOf(QStringLiteral("R-2")), before) << "the item file took nothing";
        // Kept as it was written, because the restart clears it and the second half of the round
        // puts it back.
        const QList<QStringList> record = owed();
        ASSERT_EQ(record.size(), 1);

        ASSERT_NO_FATAL_FAILURE(restart());
        EXPECT_EQ(stockOf(QStringLiteral("R-2")), before - c.quantity);
        const auto historyAfter = movements(QStringLiteral("R-2"));
        EXPECT_EQ(historyAfter.size(), history.size() + 1);
        // Counts equal rows before and after instead of looking at a position, as movements() asks
        // for no order.
        EXPECT_EQ(historyAfter.count(taken), history.count(taken) + 1) << "the history tells it as the booking it belongs to";
        EXPECT_EQ(lines().recordCount(), linesBefore + 1) << "the line stays booked";
        EXPECT_TRUE(owed().isEmpty());

        // The record is back, as a clearing that failed after the stock was taken leaves it:
        // the item file's receipt keeps the next start from taking the stock again.
        QString err;
        QStringList placeholders;
        std::vector<Value> values;
        // The values go back in the order owed() read them. The INSERT names no columns, so that
        // has to be the table's own column order.
        for (const QString& v : record.front()) {
            values.push_back(Value::text(v));
            placeholders << QStringLiteral("?");
        }
        ASSERT_TRUE(connection().exec(QStringLiteral("INSERT INTO ")
                                          + engine->backend()->tableSqlName(alias, QStringLiteral("_lagerjournal"))
                                          + QStringLiteral(" VALUES (") + placeholders.join(QLatin1Char(',')) + QLatin1Char(')'),
                                      values, &err))
            << err.toStdString();
        ASSERT_NO_FATAL_FAILURE(restart());
        EXPECT_EQ(stockOf(QStringLiteral("R-2")), before - c.quantity) << "settled once";
        // The whole history is compared, so a settlement that took the stock and gave it back
        // would be found as well.
        EXPECT_EQ(movements(QStringLiteral("R-2")), historyAfter);
        EXPECT_TRUE(owed().isEmpty());
    }
}

TEST_P(BookingTrustTest, AFailedItemSearchIsAnErrorNotAMissingItem)
{
    // The register's table vanishes under the module: the search cannot be answered.
    QString err;
    const QString name = engine->backend()->tableSqlName(alias, QStringLiteral("Varer"));
    // Dropped over the module's own connection while its item table is open, so the module first
    // learns of it when it searches.
    ASSERT_TRUE(connection().exec(QStringLiteral("DROP TABLE ") + name, {}, &err)) << err.toStdString();
    auto error = AnswerModal(QStringLiteral("Ok"));
    // A plain "not found" would invite the user to enter the item anew, so an engine that cannot
    // answer needs a result of its own.
    EXPECT_EQ(module->SokVareNr(QStringLiteral("R-1")), FinnResultat::Feil);
    ASSERT_TRUE(error->answered);
    EXPECT_TRUE(error->texts.contains(QStringLiteral("Kan ikke søke etter varen")));
    EXPECT_EQ(error->texts.filter(QStringLiteral("Varer"), Qt::CaseInsensitive).size(), 2)
        << "the table and the engine's reason: " << error->texts.join('|').toStdString();
}

TEST_P(BookingTrustTest, BookingsGoOnAfterTheServerDroppedTheLink)
{
    if (!onServer())
        GTEST_SKIP() << "a server link";
    // Books once first, so that the link to be ended is one that has already served a booking.
    ASSERT_TRUE(book(1));
    const qint64 pid = serverPid();
    auto other = admin();
    QString err;
    SqlConnection* c = other->backend()->connection(alias, &err);
    ASSERT_NE(c, nullptr);
    // The call only sends the signal and may return while the process still lives, hence the wait
    // below. The cast settles the parameter's type, as the function takes an int.
    ASSERT_TRUE(c->exec(QStringLiteral("SELECT pg_terminate_backend(?::int)"), {Value::integer(pid)}, &err));
    QElapsedTimer gone;
    gone.start();
    while (gone.elapsed() < 5000) { // until the server has ended that process
        bool alive = false;
        // One row is enough to know that the process is there, so the callback returns false to
        // stop reading. The flag is set afresh each time round.
        c->query(QStringLiteral("SELECT 1 FROM pg_stat_activity WHERE pid = ?::int"), {Value::integer(pid)},
                 [&](const RowReader&) { alive = true; return false; }, &err);
        if (!alive)
            break;
    }
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(book(1)) << "booking " << i << " after the link went";
    // Another process number proves that the bookings went over a new link. The stock of 6 is 10
    // less the one before and the three after.
    EXPECT_NE(serverPid(), pid);
    EXPECT_EQ(stockOf(QStringLiteral("R-1")), 6);
    EXPECT_EQ(lines().recordCount(), 4);
}

TEST_P(BookingTrustTest, AServerThatStopsAnsweringFailsTheBookingInBoundedTime)
{
    if (!onServer())
        GTEST_SKIP() << "a server link";
    // Has to be asked before the stop, since a stopped process would not answer the question.
    const pid_t pid = pid_t(serverPid());
    ASSERT_TRUE(module->FinnVareNr(QStringLiteral("R-1")));
    // Works only where the server runs on this machine under a user we may signal; elsewhere the
    // test is skipped.
    if (::kill(pid, SIGSTOP) != 0)
        GTEST_SKIP() << "this user may not stop the server's process";
    // Lets the process go on when the test leaves early through an ASSERT. Otherwise it would stay
    // stopped and keep its locks for the tests that follow.
    struct Resume {
        pid_t pid;
        ~Resume() { ::kill(pid, SIGCONT); }
    } resume{pid};
    auto error = AnswerModal(QStringLiteral("Ok"));
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(module->BokfoerUttak(1));
    const qint64 waited = clock.elapsed();
    EXPECT_LT(waited, 8000) << "a limit of 1 s, and a little more for the server to speak first";
    ASSERT_TRUE(error->answered);
    EXPECT_EQ(error->texts.filter(QStringLiteral("svarte ikke")).size(), 1) << error->texts.join('|').toStdString();
    ::kill(pid, SIGCONT);
    // The stock ends at 10 - 2 = 8 with one line, so the booking told as failed was not carried
    // out later, when the process woke up.
    EXPECT_TRUE(book(2)) << "the next booking finds a new link";
    EXPECT_EQ(stockOf(QStringLiteral("R-1")), 8);
    EXPECT_EQ(lines().recordCount(), 1);
}

TEST_P(BookingTrustTest, ADatabaseFileHeldByAnotherWriterFailsTheBookingInBoundedTime)
{
    if (onServer())
        GTEST_SKIP() << "the embedded engine's file lock";
    // Another program of the suite holds the file's write lock.
    Engine other;
    // The second engine has to read the same alias file, or the alias could lead it to another
    // database and the lock would meet nobody.
    other.aliasFile = engine->aliasFile.isEmpty() ? dataRoot() + QStringLiteral("etc/ALIASER.INI") : engine->aliasFile;
    QString err;
    ASSERT_TRUE(other.setActive(true, &err)) << err.toStdString();
    SqlConnection* holder = other.backend()->connection(alias, &err);
    ASSERT_NE(holder, nullptr) << err.toStdString();
    // No statement follows, so it is begin() itself that has to take the write lock.
    ASSERT_TRUE(holder->begin(&err)) << err.toStdString();
    auto error = AnswerModal(QStringLiteral("Ok"));
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(module->BokfoerUttak(1));
    EXPECT_LT(clock.elapsed(), 5000) << "a limit of 1 s";
    ASSERT_TRUE(error->answered);
    EXPECT_EQ(error->texts.filter(QStringLiteral("locked")).size(), 1) << error->texts.join('|').toStdString();
    // Gives up the lock without having changed anything, so the stock of 8 below is 10 less the
    // booking of 2.
    holder->rollback();
    EXPECT_TRUE(book(2)) << "once the other writer is done";
    EXPECT_EQ(stockOf(QStringLiteral("R-1")), 8);
    EXPECT_EQ(lines().recordCount(), 1);
}

TEST_P(BookingTrustTest, ADeadlockWithAnotherClientIsBookedAgainUnseen)
{
    if (!onServer())
        GTEST_SKIP() << "the server's deadlock detection";
    // The other client speaks to the server through libpq directly, so that it controls each
    // statement and none is repeated for it.
    PostgresConnection::Address a;
    ASSERT_TRUE(PostgresBackend::parseServerName(serverAddress(), &a));
    const QByteArray info = QStringLiteral("host=%1 port=%2 dbname=%3 user=%4")
                                .arg(a.host).arg(a.port).arg(a.database, serverUser()).toUtf8();
    const QByteArray schema = '"' + alias.toLower().toUtf8() + '"';
    PGconn* other = PQconnectdb(info.constData());
    ASSERT_EQ(PQstatus(other), CONNECTION_OK) << PQerrorMessage(other);
    // Reports whether the statement went through, with or without rows. The result belongs to the
    // caller in libpq and is cleared here each time.
    auto run = [other](const QByteArray& sql) {
        PGresult* r = PQexec(other, sql.constData());
        const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
        PQclear(r);
        return ok;
    };
    // The other client holds the item, then wants the lines while the booking
    // holds them and waits for the item. The booking's server process looks
    // for the deadlock first (within the statement's limit of a second), so
    // the booking is the one to give way.
    QString err;
    // Sets how long this session waits for a lock before it looks for a deadlock; the other
    // session keeps the server's setting. The lock asked for after 150 ms closes the circle well
    // before the 500 ms are up, and the check still falls within the statement's limit of 1 s.
    ASSERT_TRUE(connection().exec(QStringLiteral("SET deadlock_timeout = 500"), {}, &err)) << err.toStdString();
    ASSERT_TRUE(run("BEGIN"));
    ASSERT_TRUE(run("SELECT 1 FROM " + schema + ".\"Varer\" WHERE \"Varenr\" = 'R-1' FOR UPDATE"));
    // Written by the thread and read only after join(), so it needs no lock of its own.
    bool otherOk = false;
    std::thread cross([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        // SHARE mode conflicts with the lock that an INSERT holds on its table until the
        // transaction ends. So this waits for the booking, which is waiting for the item row.
        otherOk = run("LOCK TABLE " + schema + ".\"VAREUTAK\" IN SHARE MODE");
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        // run() stands first so that COMMIT is sent even when the LOCK failed; otherwise the item
        // would stay locked and the repeated booking could not get it.
        otherOk = run("COMMIT") && otherOk;
    });
    const bool booked = book(1);
    cross.join();
    PQfinish(other);
    EXPECT_TRUE(booked);
    EXPECT_TRUE(otherOk) << "the server chose the booking to give way";
    // One unit and one line: the attempt that gave way left nothing, and the repeated one was
    // saved once.
    EXPECT_EQ(stockOf(QStringLiteral("R-1")), 9);
    EXPECT_EQ(lines().recordCount(), 1);
}

TEST_P(BookingTrustTest, EveryBookingCarriesAKeyOfItsOwnThatTheDatabaseStoresOnce)
{
    const QString table = engine->backend()->tableSqlName(alias, QStringLiteral("VAREUTAK"));
    // Reads the keys in the order the lines were made, so that the first two entries remain the
    // old lines after a third booking.
    const auto keys = [&] {
        QStringList out;
        QString err;
        EXPECT_TRUE(connection().query(QStringLiteral("SELECT \"UTTAKSID\" FROM ") + table + QStringLiteral(" ORDER BY \"_rowkey\""),
                                       {}, [&](const RowReader& r) { out << r.text(0); return true; }, &err))
            << err.toStdString();
        return out;
    };
    ASSERT_TRUE(book(1));
    ASSERT_TRUE(book(1));
    const QStringList made = keys();
    ASSERT_EQ(made.size(), 2);
    // fromString() gives the null UUID for a text it cannot read, so this checks the form of the
    // key as well as its presence.
    EXPECT_FALSE(QUuid::fromString(made[0]).isNull()) << made[0].toStdString();
    EXPECT_NE(made[0], made[1]);
    // The same booking sent a second time is refused by the server itself
    // (the embedded engine's booking is one local transaction, never sent twice).
    QString err;
    if (onServer()) {
        EXPECT_FALSE(connection().exec(QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (\"UTTAKSID\") VALUES (?)"),
                                       {Value::text(made[0])}, &err));
        // Failing is not enough, since a lost link fails too. The kind has to be Constraint, which
        // tells that the key was already there.
        EXPECT_EQ(connection().lastErrorKind(), SqlErrorKind::Constraint) << err.toStdString();
    }

    // A table from before the keys gets the column when the program meets it; its old lines have none.
    CloseTable(lines());
    // The line table is closed first, because the module looks at the table's columns when it
    // opens it.
    ASSERT_TRUE(connection().exec(QStringLiteral("ALTER TABLE ") + table + QStringLiteral(" DROP COLUMN \"UTTAKSID\""), {}, &err))
        << err.toStdString();
    ASSERT_TRUE(OpenTable(lines()));
    ASSERT_TRUE(book(1));
    const QStringList after = keys();
    ASSERT_EQ(after.size(), 3);
    // The old lines read as empty texts: opening the table adds the column but makes up no keys
    // for bookings already made. Several lines without a key must be able to stand side by side.
    EXPECT_EQ(after.mid(0, 2), (QStringList{QString(), QString()}));
    EXPECT_FALSE(QUuid::fromString(after[2]).isNull());
    EXPECT_EQ(stockOf(QStringLiteral("R-1")), 7);
}

INSTANTIATE_TEST_SUITE_P(Backends, BookingTrustTest, ::testing::Values(Engine::singleUser(), Engine::tcpIp()));

// The same on a server of the test's own, which it restarts.
using ServerRestartTest = OnPrivateServer<BookingTrustTest>;

TEST_P(ServerRestartTest, BookingsGoOnOnceTheServerIsBack)
{
    ASSERT_TRUE(book(1));
    // PostgreSQL's "fast" ends the sessions and shuts down in order, while "immediate" breaks off
    // and recovers from its log at the next start. Bookings already reported have to outlast both.
    for (const char* mode : {"fast", "immediate"}) {
        SCOPED_TRACE(mode);
        ASSERT_TRUE(server.restart(QLatin1String(mode)));
        EXPECT_TRUE(book(1)) << "the first booking after the restart";
        EXPECT_TRUE(book(1));
    }
    // One booking before and two after each of two restarts make five, so 10 - 5 = 5.
    EXPECT_EQ(stockOf(QStringLiteral("R-1")), 5);
    EXPECT_EQ(lines().recordCount(), 5);
}

TEST_P(ServerRestartTest, AServerHeldStillWhileClientsBookLeavesNoBookingToldFailedThatWasSaved)
{
    // Items enough, 20000 in all, that no client should run out within its 8 seconds. Each item is
    // booked once, which lets its number stand for the booking.
    constexpr int kClients = 5, kItems = 4000;
    const QString varer = engine->backend()->tableSqlName(alias, QStringLiteral("Varer"));
    QString err;
    // Filled by one statement on the server, as adding them one at a time would take long. The
    // names run from S1-1 to S5-4000, and the first figure is the client.
    ASSERT_TRUE(connection().exec(QStringLiteral("INSERT INTO ") + varer
                                      + QStringLiteral(" (\"Varenr\", \"Tekst\", \"PaaLager\", \"Kostpris\", \"Enhet\")"
                                                       " SELECT 'S' || c || '-' || n, 'skrue', 10, 1, 'stk'"
                                                       " FROM generate_series(1, ?::int) c, generate_series(1, ?::int) n"),
                                  {Value::integer(kClients), Value::integer(kItems)}, &err))
        << err.toStdString();
    // Each client books items of its own, each once, so that every line tells whose booking it is.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Points the clients at the settings of this test, so that they book on the test's own server.
    env.insert(QStringLiteral("APPDATA"), appData());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    std::vector<std::unique_ptr<QProcess>> clients;
    for (int c = 1; c <= kClients; ++c) {
        QStringList own;
        for (int n = 1; n <= kItems; ++n)
            own << QStringLiteral("S%1-%2").arg(c).arg(n);
        auto p = std::make_unique<QProcess>();
        p->setProcessEnvironment(env);
        p->setWorkingDirectory(workFolder());
        p->start(QStringLiteral(UTTAK_BOOKCLIENT), {QStringLiteral("--hver"), own.join(QLatin1Char(',')), QStringLiteral("8s"),
                                                   QStringLiteral("--user"), serverUser()});
        clients.push_back(std::move(p));
    }
    std::vector<QByteArray> said(clients.size());
    // Reads what the clients have written. A QProcess takes in output only while it is waited for
    // or events run, so without this the pipes could fill and the clients stand still. The loop
    // runs at least once, even for 0 ms.
    const auto drain = [&](qint64 ms) {
        QElapsedTimer t;
        t.start();
        do
            for (size_t i = 0; i < clients.size(); ++i) {
                clients[i]->waitForReadyRead(2);
                said[i] += clients[i]->readAllStandardOutput();
            }
        while (t.elapsed() < ms);
    };
    // Held still once every client is booking.
    QElapsedTimer started;
    started.start();
    // Waits until every client has reported a saved booking, but at most 30 seconds. Stalling
    // earlier could catch a client that is still connecting instead of booking.
    while (std::any_of(said.begin(), said.end(), [](const QByteArray& s) { return !s.contains("lagret"); })
           && started.elapsed() < 30000)
        drain(1);
    ASSERT_TRUE(server.stall(true));
    drain(4000); // past the limit of 1 s and its grace
    ASSERT_TRUE(server.stall(false));
    QElapsedTimer waited;
    waited.start();
    for (const auto& p : clients) {
        // The 60 seconds are shared by all clients, since the clock is started once. The exit code
        // is read only after this wait.
        while (p->state() != QProcess::NotRunning && waited.elapsed() < 60000)
            drain(50);
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
    }
    drain(0);

    std::map<QString, QString> told; // item -> what its booking said
    // The newline put between the clients' outputs keeps the last line of one from running into
    // the first of the next. Lines of another form than one of three words and an item are passed
    // over.
    for (const QByteArray& line : QByteArrayList(said.begin(), said.end()).join('\n').split('\n')) {
        const QList<QByteArray> words = line.split(' ');
        if (words.size() == 2 && (words[0] == "lagret" || words[0] == "feilet" || words[0] == "uvisst"))
            told[QString::fromLatin1(words[1])] = QString::fromLatin1(words[0]);
    }
    std::map<QString, int> kept; // item -> its lines
    ASSERT_TRUE(connection().query(QStringLiteral("SELECT \"VARENR\" FROM ") + engine->backend()->tableSqlName(alias, QStringLiteral("VAREUTAK")),
                                   {}, [&](const RowReader& r) { ++kept[r.text(0)]; return true; }, &err))
        << err.toStdString();
    Value taken;
    ASSERT_TRUE(connection().queryValue(QStringLiteral("SELECT SUM(10 - \"PaaLager\") FROM ") + varer
                                            + QStringLiteral(" WHERE \"Varenr\" LIKE 'S%'"),
                                        {}, &taken, &err))
        << err.toStdString();
    // The local count named lines hides the fixture's lines() for the rest of the test.
    int saved = 0, failed = 0, unknown = 0, failedButKept = 0, unknownKept = 0, lines = 0;
    for (const auto& [item, what] : told) {
        // Looks before it indexes, as kept[item] would add an entry of 0 for an item without
        // lines.
        const int n = kept.count(item) ? kept[item] : 0;
        saved += what == QLatin1String("lagret");
        failed += what == QLatin1String("feilet");
        unknown += what == QLatin1String("uvisst");
        // The case that must not occur: the user was told that the booking failed and would make
        // it again, though its line is there.
        failedButKept += what == QLatin1String("feilet") && n > 0;
        unknownKept += what == QLatin1String("uvisst") && n > 0;
        if (what == QLatin1String("lagret")) {
            EXPECT_EQ(n, 1) << item.toStdString();
        }
    }
    for (const auto& [item, n] : kept) {
        lines += n;
        EXPECT_TRUE(told.count(item)) << "a line no booking was made for: " << item.toStdString();
    }
    std::printf("held still 4 s: %d saved, %d lines, %lld taken, %d failed (%d of them kept), %d not known (%d kept)\n",
                saved, lines, taken.toInteger(), failed, failedButKept, unknown, unknownKept);
    // Guards against a run where the stall met no booking, which would pass the other checks
    // without testing anything.
    EXPECT_GT(failed + unknown, 0) << "the server was held still while clients booked";
    EXPECT_EQ(failedButKept, 0) << "none told failed that was saved";
    // Every line must belong to a booking told as saved or as not known. With 900 saved and 2 of 5
    // unknown ones kept, there must be 902 lines, and by the next check 902 units gone from the
    // stock.
    EXPECT_EQ(lines, saved + unknownKept);
    EXPECT_EQ(taken.toInteger(), lines);
}

INSTANTIATE_TEST_SUITE_P(Server, ServerRestartTest, ::testing::Values(Engine::tcpIp()));

// Through a relay in front of the test server that loses a COMMIT, or the
// answer to it: the booking is told as the server holds it.
class CommitLostTest : public BookingTrustTest {
protected:
    // The relay has to run before the base SetUp, which connects to the address that
    // serverAddress() gives.
    void SetUp() override
    {
        PostgresConnection::Address a;
        // Names the base class to get the real server's address. The override would return the
        // relay's, which is not known yet.
        if (!PostgresBackend::parseServerName(BookingTrustTest::serverAddress(), &a))
            GTEST_SKIP() << "no test server";
        proxy = std::make_unique<PgFaultProxy>(a.host, a.port);
        QString why;
        ASSERT_TRUE(proxy->start(&why)) << why.toStdString();
        // The same database as on the real server, reached through the port that the relay got
        // when it started.
        through = a.database + QStringLiteral("@127.0.0.1:") + QString::number(proxy->port());
        BookingTrustTest::SetUp();
    }
    QString serverAddress() const override { return through; }
    // The relay reads the wire protocol.
    QByteArray extraSettings() const override { return BookingTrustTest::extraSettings() + "Net_SSLModus=disable\r\n"; }

    std::unique_ptr<PgFaultProxy> proxy;
    QString through;
};

TEST_P(CommitLostTest, ABookingWhoseCommitWasLostIsToldAsTheServerHasIt)
{
    using Fault = PgFaultProxy::Fault;
    const struct {
        Fault fault;
        bool saved;
    } cases[] = {
        {Fault::CutBeforeCommit, false},  // the server never had it
        {Fault::DropCommitAnswer, true},  // committed, the link lost with its answer
        {Fault::HoldCommitAnswer, true},  // committed, its answer not waited for past the limit
    };
    double stock = 10;
    int booked = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.fault));
        ASSERT_TRUE(module->FinnVareNr(QStringLiteral("R-1")));
        // Where the server did commit, the program finds that out by itself and shows no error, so
        // no answer is set up.
        std::shared_ptr<ModalSeen> error = c.saved ? nullptr : AnswerModal(QStringLiteral("Ok"));
        // Armed after the search and right before the booking, so that the booking's COMMIT is the
        // one it strikes.
        proxy->arm(c.fault);
        EXPECT_EQ(module->BokfoerUttak(1), c.saved);
        EXPECT_TRUE(proxy->struck()) << "the booking's COMMIT met the fault";
        // The outcome could be looked up over a new link in all three cases, so none may be told
        // as not known.
        EXPECT_FALSE(module->UttakUvisst());
        if (error) {
            ASSERT_TRUE(error->answered);
            EXPECT_TRUE(error->texts.contains(QStringLiteral("Kan ikke lagre denne posten")));
            EXPECT_EQ(error->texts.filter(QStringLiteral("bekrefter at endringen ikke ble lagret")).size(), 1)
                << error->texts.join('|').toStdString();
        }
        // The stock goes 10, 9, 8 over the cases, and the last booking brings it to 7. A lost
        // answer taken for a failure and booked again would make it one lower.
        stock -= c.saved ? 1 : 0;
        booked += c.saved ? 1 : 0;
        EXPECT_EQ(stockOf(QStringLiteral("R-1")), stock);
        EXPECT_EQ(lines().recordCount(), booked);
    }
    EXPECT_TRUE(book(1)) << "the link serves on";
    EXPECT_EQ(stockOf(QStringLiteral("R-1")), stock - 1);
}

TEST_P(CommitLostTest, ACommitThatCannotBeLookedUpIsToldAsNotKnownAndNotBookedAgain)
{
    ASSERT_TRUE(module->FinnVareNr(QStringLiteral("R-1")));
    auto error = AnswerModal(QStringLiteral("Ok"));
    // Keeps the program from asking over a new link whether the line is there. The link it has
    // still carries the booking until the fault cuts it.
    proxy->refuseNewLinks(true);
    proxy->arm(PgFaultProxy::Fault::DropCommitAnswer);
    EXPECT_FALSE(module->BokfoerUttak(1));
    // BokfoerUttak() returns false here although the line was saved. UttakUvisst() is what sets
    // this apart from a real failure, so a caller must ask it before booking again.
    EXPECT_TRUE(module->UttakUvisst());
    ASSERT_TRUE(error->answered);
    EXPECT_TRUE(error->texts.contains(QStringLiteral("Uvisst om uttaket ble lagret"))) << error->texts.join('|').toStdString();
    EXPECT_EQ(error->texts.filter(QStringLiteral("Uttakslisten viser om det ble lagret")).size(), 1);

    // Once the server answers again the list shows the line the server took, once.
    proxy->refuseNewLinks(false);
    EXPECT_EQ(stockOf(QStringLiteral("R-1")), 9);
    // Lets events queued by the module run before the list is counted, as the list may take up the
    // saved line that way.
    QCoreApplication::processEvents();
    EXPECT_EQ(lines().recordCount(), 1);
    ASSERT_TRUE(book(1));
    // A booking with a known outcome clears the mark. The stock of 8 counts the unknown booking
    // once and this one once.
    EXPECT_FALSE(module->UttakUvisst());
    EXPECT_EQ(stockOf(QStringLiteral("R-1")), 8);
}

INSTANTIATE_TEST_SUITE_P(Server, CommitLostTest, ::testing::Values(Engine::tcpIp()));

} // namespace
