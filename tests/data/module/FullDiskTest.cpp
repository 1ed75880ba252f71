/*
 * Books on a SQLite database that lives on a 4 MB file system and compares what BokfoerUttak()
 * reported with what a second engine reads back. SetUp() mounts the file system before the module
 * creates its database there, and the tests are skipped where mounting fails. Each successful
 * booking must add one line and take one piece from the item's stock, so both figures are held
 * against the number of successes. One test fills the disk, the other watches the size of the
 * write-ahead log.
 */
#include "FrameFixture.h"
#include "ModalAnswer.h"

#include "app/kt_reg.h"
#include "data/datafile.h"
#include "data/tabell/Tableuni.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace {

// True only if the program started, ended normally within 10 seconds and returned 0. A program
// that is not installed also gives false, since waitForFinished() fails when nothing was started.
bool run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    return p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// The embedded database on a small file system that fills up while the user books.
class FullDiskTest : public FrameFixture {
protected:
    void SetUp() override
    {
        FrameFixture::SetUp();
        folder = dataRoot() + QStringLiteral("data/ff2");
        // The folder is the mount point and must exist first. The mount has to come before
        // DataFilerCreate(), or it would hide the database files already made there.
        ASSERT_TRUE(QDir().mkpath(folder));
        if (!run(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                          QStringLiteral("size=4m"), QStringLiteral("tmpfs"), folder}))
            GTEST_SKIP() << "cannot mount a small file system here (it takes root)";
        // TearDown() also runs after a skip in SetUp(), and this flag keeps it from unmounting
        // what was never mounted.
        mounted = true;
        writeFile(dataRoot() + QStringLiteral("etc/SKARVONA.INI"), "[STANDARD]\r\nDatabase_Varer_\xc5pnes=1\r\n");
        EnvironmentStartup({QStringLiteral("-autologon")});
        engine = std::make_unique<Engine>();
        module = std::make_unique<TDataFiler>(*engine);
        module->DataFilerCreate();
        ASSERT_TRUE(items().isOpen() && lines().isOpen());
    }

    void TearDown() override
    {
        ClearModalAnswers();
        EXPECT_EQ(TakeUnexpectedModals(), QStringList());
        // Files still open would keep the file system busy and make umount fail, so the module and
        // the engine are released first.
        module.reset();
        engine.reset();
        if (mounted) {
            EXPECT_TRUE(run(QStringLiteral("umount"), {folder}));
        }
        FrameFixture::TearDown();
    }

    Table& items() { return *module->table(QStringLiteral("VareRegister")); }
    Table& lines() { return *module->table(QStringLiteral("VareTable")); }

    // The item FULL-1 with the stock, current in the register.
    void addItem(double stock)
    {
        // A failed ASSERT leaves only this helper, not the test, which is why the callers wrap it
        // in ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(InsertRecord(items()));
        items().fieldByName(QStringLiteral("Varenr"))->setAsString(QStringLiteral("FULL-1"));
        items().fieldByName(QStringLiteral("Kostpris"))->setAsFloat(2.5);
        items().fieldByName(QStringLiteral("PaaLager"))->setAsFloat(stock);
        ASSERT_TRUE(PostRecord(items()));
        ASSERT_TRUE(module->FinnVareNr(QStringLiteral("FULL-1")));
    }

    // The lines and the item's stock as another client reads them.
    void holdings(int* lineCount, double* stock)
    {
        // An engine of its own on the same catalog sees what was stored, not what the module's
        // tables still hold in memory.
        Engine reader;
        reader.catalog = engine->catalog;
        QString err;
        ASSERT_TRUE(reader.setActive(true, &err)) << err.toStdString();
        Table kept(reader), items(reader);
        kept.databaseName = items.databaseName = QStringLiteral("Tindravik");
        kept.tableName = QStringLiteral("VAREUTAK");
        items.tableName = QStringLiteral("Varer");
        // No search is needed for the stock: the database is new in each test and addItem() put in
        // the only item, so the first record is the right one.
        ASSERT_TRUE(kept.open() && items.open()) << kept.lastError().toStdString() << items.lastError().toStdString();
        *lineCount = kept.recordCount();
        *stock = items.fieldByName(QStringLiteral("PaaLager"))->asFloat();
    }

    QString folder;
    bool mounted = false;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<TDataFiler> module;
};

TEST_F(FullDiskTest, EveryBookingReportedSavedIsKeptAndNoOtherStockIsTaken)
{
    // More than the 20000 bookings the loop can make, so the disk and not the stock is what runs
    // out.
    constexpr double kStock = 100000;
    ASSERT_NO_FATAL_FAILURE(addItem(kStock));

    int reported = 0, failedInARow = 0, failures = 0;
    QStringList firstError;
    // One failure does not end the loop, as a later booking may still fit; 20 in a row count as
    // full. The upper limit ends the loop if the disk never fills.
    for (int i = 0; i < 20000 && failedInARow < 20; ++i) {
        auto error = AnswerModal(QStringLiteral("Ok"));
        if (module->BokfoerUttak(1)) {
            ++reported;
            failedInARow = 0;
            ClearModalAnswers();
            continue;
        }
        ++failures;
        ++failedInARow;
        EXPECT_TRUE(error->answered) << "a failed booking says so";
        if (firstError.isEmpty())
            firstError = error->texts;
        // The failed line must not be left in editing, so the next round starts from a clean
        // state.
        EXPECT_EQ(lines().state(), Table::State::Browse);
    }
    RecordProperty("reported", reported);
    RecordProperty("failures", failures);
    ASSERT_GT(failures, 0) << "the disk did not fill up";
    EXPECT_TRUE(firstError.contains(QStringLiteral("Kan ikke lagre denne posten")));
    // filter() heeds letter case, so the item number FULL-1 would not count as the word looked
    // for.
    EXPECT_EQ(firstError.filter(QStringLiteral("full")).size(), 1) << firstError.join('|').toStdString();

    int kept = 0;
    double stock = 0;
    ASSERT_NO_FATAL_FAILURE(holdings(&kept, &stock));
    EXPECT_EQ(kept, reported);
    // Exact comparison is fine here, since whole numbers of this size are held exactly in a
    // double.
    EXPECT_EQ(kStock - stock, reported);
}

TEST_F(FullDiskTest, ThousandsOfBookingsFitBesideALogKeptSmall)
{
    // The lines with their indexes and their history come to about 1.9 MB:
    // the log must stay well under its own 4 MB checkpoint for them to fit in 4 MB.
    constexpr int kBookings = 5000;
    constexpr double kStock = 100000;
    constexpr qint64 kLogBound = 1280 * 1024; // a checkpoint's worth of pages and the booking that passed it
    ASSERT_NO_FATAL_FAILURE(addItem(kStock));
    qint64 largestLog = 0;
    for (int i = 0; i < kBookings; ++i) {
        ASSERT_TRUE(module->BokfoerUttak(1)) << "booking " << i + 1 << " of " << kBookings;
        // Measured after every booking, because a look at the end alone could miss a peak. A log
        // file that does not exist counts as 0 bytes.
        largestLog = std::max(largestLog, QFileInfo(folder + QStringLiteral("/tabeller.sqlite-wal")).size());
    }
    EXPECT_LE(largestLog, kLogBound);

    int kept = 0;
    double stock = 0;
    ASSERT_NO_FATAL_FAILURE(holdings(&kept, &stock));
    EXPECT_EQ(kept, kBookings);
    EXPECT_EQ(kStock - stock, kBookings);
}

} // namespace
