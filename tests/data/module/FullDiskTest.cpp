/*
 * Books withdrawals on an embedded database until its file system is full, then compares what the
 * module reported with what is stored. SetUp mounts a 3 MB file system over the database folder
 * and starts the module on it; TearDown undoes this in reverse. A second engine reads the result,
 * so state held only by the first one does not count.
 */
#include "FrameFixture.h"
#include "ModalAnswer.h"

#include "app/kt_reg.h"
#include "data/Tableuni.h"
#include "data/datafile.h"

#include <QDir>
#include <QProcess>

namespace {

// True only for a normal exit with code 0 within ten seconds; a program that cannot be started
// gives false as well.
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
        ASSERT_TRUE(QDir().mkpath(folder));
        // Only the database folder is limited; the settings lie outside it. The folder must exist
        // before anything can be mounted on it.
        if (!run(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                          QStringLiteral("size=3m"), QStringLiteral("tmpfs"), folder}))
            GTEST_SKIP() << "cannot mount a small file system here (it takes root)";
        // Set only after a successful mount, because TearDown also runs for a skipped test and
        // must not unmount what was never mounted.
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
        // The engine must let go of its files before umount, which refuses a file system that is
        // in use.
        module.reset();
        engine.reset();
        if (mounted) {
            EXPECT_TRUE(run(QStringLiteral("umount"), {folder}));
        }
        FrameFixture::TearDown();
    }

    Table& items() { return *module->table(QStringLiteral("VareRegister")); }
    Table& lines() { return *module->table(QStringLiteral("VareTable")); }

    QString folder;
    bool mounted = false;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<TDataFiler> module;
};

TEST_F(FullDiskTest, EveryBookingReportedSavedIsKeptAndNoOtherStockIsTaken)
{
    // More than the 20000 attempts below can take, so a booking never fails for lack of stock.
    constexpr double kStock = 100000;
    ASSERT_TRUE(InsertRecord(items()));
    items().fieldByName(QStringLiteral("Varenr"))->setAsString(QStringLiteral("FULL-1"));
    items().fieldByName(QStringLiteral("Kostpris"))->setAsFloat(2.5);
    items().fieldByName(QStringLiteral("PaaLager"))->setAsFloat(kStock);
    ASSERT_TRUE(PostRecord(items()));
    ASSERT_TRUE(module->FinnVareNr(QStringLiteral("FULL-1")));

    int reported = 0, failedInARow = 0, failures = 0;
    QStringList firstError;
    // One failure does not end the run, since a later booking may still find room; only 20 in a
    // row count as full.
    for (int i = 0; i < 20000 && failedInARow < 20; ++i) {
        // Whether this booking fails is not known beforehand, so an answer is armed each time and
        // cleared again after a success.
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
        // The failed line must not stay in edit, or the next booking would start on a
        // half-finished record.
        EXPECT_EQ(lines().state(), Table::State::Browse);
    }
    RecordProperty("reported", reported);
    RecordProperty("failures", failures);
    ASSERT_GT(failures, 0) << "the disk did not fill up";
    EXPECT_TRUE(firstError.contains(QStringLiteral("Kan ikke lagre denne posten")));
    EXPECT_EQ(firstError.filter(QStringLiteral("full")).size(), 1) << firstError.join('|').toStdString();

    // What the database holds, read by another client.
    Engine reader;
    reader.catalog = engine->catalog;
    QString err;
    ASSERT_TRUE(reader.setActive(true, &err)) << err.toStdString();
    Table kept(reader), stock(reader);
    kept.databaseName = stock.databaseName = QStringLiteral("Tindravik");
    kept.tableName = QStringLiteral("VAREUTAK");
    stock.tableName = QStringLiteral("Varer");
    ASSERT_TRUE(kept.open() && stock.open()) << kept.lastError().toStdString() << stock.lastError().toStdString();
    // With 500 bookings reported there must be 500 lines and a stock of 99500: a failed booking
    // may leave neither a line nor a missing piece.
    EXPECT_EQ(kept.recordCount(), reported);
    EXPECT_EQ(kStock - stock.fieldByName(QStringLiteral("PaaLager"))->asFloat(), reported);
}

} // namespace
