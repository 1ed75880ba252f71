/*
 * Checks transactions and the statements sent through a connection, once for each engine backend.
 * The tests change tables through the fixture, end the transaction, and then compare two views of
 * the result: what the open table shows, and what a second engine reads back from the database.
 * The first half goes through Transaction, which also returns the tables it was given to their
 * earlier state. The second half drives begin, commit, rollback and execWithNext on the connection
 * itself, where nothing looks after the tables. Tests that make sense for one backend only ask
 * onServer() first and skip or branch.
 */
#include "EngineFixture.h"

#include "data/engine/SqlConnection.h"
#include "data/engine/Transaction.h"
#include "data/engine/backends/PostgresBackend.h"

#include <libpq-fe.h>
#include <thread>

namespace {

class TransactionTest : public EngineTest {
protected:
    // Reads through a second engine, so neither the first table's buffers nor its uncommitted
    // writes can colour the answer. Call it only when the transaction under test has ended, since
    // the point is what lasted.
    QStringList stored(const TableDef& def)
    {
        auto other = newEngine();
        auto fresh = openOn(*other, def);
        return column(*fresh, QStringLiteral("Varenr"));
    }
};

TEST_P(TransactionTest, ARollbackUndoesTheWritesAndPutsTheTablesBack)
{
    const TableDef items = itemDef();
    auto t = openTable(items);
    // Saved before the transaction begins, so this is the state a rollback has to come back to:
    // one record, with a stock of 10.
    addRecord(*t, {{"Varenr", "A"}, {"PaaLager", "10"}});
    {
        // Transaction is given plain pointers and puts the tables back as it ends, so the tables
        // must outlive it. Here t belongs to the outer scope and tx goes at the inner brace.
        Transaction tx({t.get()});
        ASSERT_TRUE(tx.active()) << tx.error().toStdString();
        // 10 - 4 leaves 6 inside the transaction; the stock read at the end must be 10 again.
        ASSERT_TRUE(t->addToNumber(QStringLiteral("PaaLager"), -4));
        addRecord(*t, {{"Varenr", "B"}});
        // C is never posted. The scope thus ends with an edit still open, and the rollback has to
        // drop that as well as the two changes already written.
        ASSERT_TRUE(t->append());
        t->fieldByName(QStringLiteral("Varenr"))->setAsString(QStringLiteral("C"));
        EXPECT_EQ(t->fieldByName(QStringLiteral("Varenr"))->asString(), QStringLiteral("C"));
    } // not committed
    EXPECT_EQ(stored(items), QStringList{"A"});
    EXPECT_EQ(t->state(), Table::State::Browse) << "as before the first change";
    EXPECT_EQ(t->recordCount(), 1);
    EXPECT_EQ(t->fieldByName(QStringLiteral("Varenr"))->asString(), QStringLiteral("A"));
    EXPECT_EQ(t->fieldByName(QStringLiteral("PaaLager"))->asFloat(), 10);
}

TEST_P(TransactionTest, AnInnerTransactionIsASavepointOfTheOuter)
{
    const TableDef items = itemDef();
    auto t = openTable(items);
    Transaction outer({t.get()});
    ASSERT_TRUE(outer.active()) << outer.error().toStdString();
    addRecord(*t, {{"Varenr", "A"}});
    {
        Transaction inner({t.get()});
        ASSERT_TRUE(inner.active()) << inner.error().toStdString();
        addRecord(*t, {{"Varenr", "B"}});
        // Ends only the inner unit. A, written before it, stays pending in the outer transaction,
        // which goes on as before.
        inner.rollback();
    }
    // A save that was rolled back is no save: the record is being inserted again, as the user left it.
    EXPECT_EQ(t->state(), Table::State::Insert);
    EXPECT_EQ(t->fieldByName(QStringLiteral("Varenr"))->asString(), QStringLiteral("B"));
    // Gives up the reopened insert of B. The table falls back to A, which the outer transaction
    // still holds.
    ASSERT_TRUE(t->cancel());
    EXPECT_EQ(t->fieldByName(QStringLiteral("Varenr"))->asString(), QStringLiteral("A"));
    {
        Transaction inner({t.get()});
        addRecord(*t, {{"Varenr", "C"}});
        ASSERT_TRUE(inner.commit()) << inner.error().toStdString();
    }
    // A nested unit that brackets its own work (numbering an AutoInc) stays inside too.
    const TableDef counter = counterDef();
    // This table is not in outer's list. Posting to it must join the transaction already open on
    // the connection, not end it, or the outer commit below would have nothing left to commit.
    auto c = openTable(counter);
    ASSERT_TRUE(c->append());
    c->fieldByName(QStringLiteral("Pris"))->setAsFloat(1);
    c->fieldByName(QStringLiteral("aktiv"))->setAsInteger(1);
    ASSERT_TRUE(c->post()) << c->lastError().toStdString();
    ASSERT_TRUE(outer.commit()) << outer.error().toStdString();
    // B went with its savepoint. A, written directly in the outer one, and C, from the second
    // inner one, were both saved by the outer commit.
    EXPECT_EQ(stored(items), (QStringList{"A", "C"}));
    EXPECT_EQ(c->recordCount(), 1);
}

TEST_P(TransactionTest, AnOuterRollbackUndoesWhatAnInnerOneCommitted)
{
    const TableDef items = itemDef();
    auto t = openTable(items);
    addRecord(*t, {{"Varenr", "A"}, {"PaaLager", "10"}});
    {
        Transaction outer({t.get()});
        ASSERT_TRUE(outer.active()) << outer.error().toStdString();
        // The stock goes from 10 to 9 here and to 5 in the inner transaction. The rollback has to
        // undo both steps, not just the outer one's own.
        ASSERT_TRUE(t->addToNumber(QStringLiteral("PaaLager"), -1));
        {
            Transaction inner({t.get()});
            ASSERT_TRUE(inner.active()) << inner.error().toStdString();
            ASSERT_TRUE(t->addToNumber(QStringLiteral("PaaLager"), -4));
            addRecord(*t, {{"Varenr", "B"}});
            // Committing a nested transaction only hands its work over to the outer one; nothing
            // is final until that one commits.
            ASSERT_TRUE(inner.commit()) << inner.error().toStdString();
        }
        outer.rollback();
    }
    // The second engine is opened by hand instead of through stored(), because the number is read
    // back as well as the names.
    auto other = newEngine();
    auto fresh = openOn(*other, items);
    EXPECT_EQ(column(*fresh, QStringLiteral("Varenr")), QStringList{"A"});
    ASSERT_TRUE(fresh->first());
    EXPECT_EQ(fresh->fieldByName(QStringLiteral("PaaLager"))->asFloat(), 10) << "as before the outer one began";
    EXPECT_EQ(t->state(), Table::State::Browse);
    EXPECT_EQ(t->recordCount(), 1) << "and the table shows so";
    EXPECT_EQ(t->fieldByName(QStringLiteral("Varenr"))->asString(), QStringLiteral("A"));
    EXPECT_EQ(t->fieldByName(QStringLiteral("PaaLager"))->asFloat(), 10);
}

TEST_P(TransactionTest, AWriteWhoseLinkWasLostIsNotSentAgain)
{
    if (!onServer())
        GTEST_SKIP() << "a server link";
    const TableDef items = itemDef();
    auto t = openTable(items);
    SqlConnection& c = *t->connection();
    const QString table = t->sqlNameOf(items.tableName);
    QString err;
    Value pid;
    // Asked over c itself, so the answer is the server process behind the very link the insert
    // will use.
    ASSERT_TRUE(c.queryValue(QStringLiteral("SELECT pg_backend_pid()"), {}, &pid, &err)) << err.toStdString();
    // Another client ends the server process while the insert still waits there.
    PostgresConnection::Address a;
    ASSERT_TRUE(PostgresBackend::parseServerName(qEnvironmentVariable("UTTAK_TEST_PG"), &a));
    const QByteArray info = QStringLiteral("host=%1 port=%2 dbname=%3 user=%4")
                                .arg(a.host).arg(a.port).arg(a.database, qEnvironmentVariable("UTTAK_TEST_PG_USER")).toUtf8();
    bool ended = false;
    // The thread works on locals by reference, and a std::thread destroyed before it is joined
    // ends the program. Nothing between here and the join may therefore return early, which is why
    // the ASSERT on ended waits until after it.
    std::thread ender([&] {
        // Half a second lets the insert reach the server, where it sleeps for three, so the
        // process is ended in the middle of the statement.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        PGconn* other = PQconnectdb(info.constData());
        const QByteArray sql = "SELECT pg_terminate_backend(" + QByteArray::number(pid.toInteger()) + ")";
        PGresult* r = PQexec(other, sql.constData());
        // The function answers with a boolean, which arrives as the text t or f. The value is
        // looked at only when the query gave rows.
        ended = PQresultStatus(r) == PGRES_TUPLES_OK && PQgetvalue(r, 0, 0)[0] == 't';
        PQclear(r);
        PQfinish(other);
    });
    // pg_sleep(3) yields a single row once it has waited, so the insert would add exactly one
    // record if it were allowed to finish.
    const bool written = c.exec(QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (\"Varenr\") SELECT 'X' FROM pg_sleep(3)"),
                                {}, &err);
    ender.join();
    ASSERT_TRUE(ended);
    EXPECT_FALSE(written);
    EXPECT_EQ(c.lastErrorKind(), SqlErrorKind::ConnectionLost) << err.toStdString();
    // The count goes over the same connection object, which must have a working link again by now.
    // A write repeated on the new link would give 1 here.
    Value rows;
    ASSERT_TRUE(c.queryValue(QStringLiteral("SELECT COUNT(*) FROM ") + table, {}, &rows, &err)) << err.toStdString();
    EXPECT_EQ(rows.toInteger(), 0) << "the write went once, and was lost with the link";
}

TEST_P(TransactionTest, ACommitThatTheDatabaseTurnsIntoARollbackIsAFailure)
{
    const TableDef items = itemDef();
    auto t = openTable(items);
    Transaction tx({t.get()});
    ASSERT_TRUE(tx.active());
    addRecord(*t, {{"Varenr", "A"}});
    // A statement that fails inside: the server then rolls the whole transaction back on COMMIT.
    QString err;
    // The table does not exist, and the failure is wanted. PostgreSQL then refuses further work in
    // the transaction, while SQLite carries on with it.
    EXPECT_FALSE(t->connection()->exec(QStringLiteral("SELECT * FROM ") + t->sqlNameOf(QStringLiteral("finnes_ikke")), {}, &err));
    if (!onServer()) {
        EXPECT_TRUE(tx.commit()) << "the embedded engine undoes only the failed statement";
        EXPECT_EQ(stored(items), QStringList{"A"});
        return;
    }
    // PostgreSQL raises no error for such a COMMIT; it just answers that it rolled back. The
    // commit has to notice this and report it, or the caller would believe A was saved.
    EXPECT_FALSE(tx.commit());
    EXPECT_FALSE(tx.error().isEmpty());
    EXPECT_EQ(stored(items), QStringList());
    EXPECT_EQ(t->state(), Table::State::Insert) << "the save that did not last waits to be made again";
}

TEST_P(TransactionTest, AStatementSentWithTheNextRunsBeforeItAndItsErrorIsThatOnes)
{
    const TableDef items = itemDef();
    auto t = openTable(items);
    addRecord(*t, {{"Varenr", "A"}, {"PaaLager", "10"}});
    SqlConnection& c = *t->connection();
    const QString table = t->sqlNameOf(items.tableName);
    QString err;
    Value stock;

    ASSERT_TRUE(c.begin(&err)) << err.toStdString();
    // Success here may mean no more than that the statement is waiting to go with the next one.
    // Its effect, or its error, can show up first in the call that follows.
    ASSERT_TRUE(c.execWithNext(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET \"PaaLager\" = ?"), {Value::real(7)},
                               &err));
    ASSERT_TRUE(c.queryValue(QStringLiteral("SELECT \"PaaLager\" FROM ") + table, {}, &stock, &err)) << err.toStdString();
    EXPECT_EQ(stock.toFloat(), 7) << "the read comes after the change sent ahead of it";
    // A failing one fails the statement it went with (or itself, where nothing waits).
    const bool sent = c.execWithNext(QStringLiteral("UPDATE ") + t->sqlNameOf(QStringLiteral("finnes_ikke")) + QStringLiteral(" SET x = 1"),
                                     {}, &err);
    // Covers both ways of failing. If the statement was refused at once, sent is false and the
    // SELECT is not run, so err keeps the first message; if it waited, the SELECT fails in its
    // place and brings the same message. Either way err names the missing table.
    EXPECT_FALSE(sent && c.exec(QStringLiteral("SELECT 1"), {}, &err));
    EXPECT_TRUE(err.contains(QLatin1String("finnes_ikke"))) << err.toStdString();
    c.rollback();
    // At depth 0 the next begin opens a real transaction again and not a savepoint within the
    // failed one.
    EXPECT_EQ(c.transactionDepth(), 0);

    // The link serves on: transactions with nothing in them, and one that saves.
    ASSERT_TRUE(c.begin(&err));
    EXPECT_TRUE(c.commit(&err)) << err.toStdString();
    ASSERT_TRUE(c.begin(&err));
    c.rollback();
    ASSERT_TRUE(c.begin(&err));
    // No other statement follows before the commit, so the commit itself has to carry this one
    // along. The 3 read at the end shows that it did.
    ASSERT_TRUE(c.execWithNext(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET \"PaaLager\" = 3"), {}, &err));
    ASSERT_TRUE(c.commit(&err)) << err.toStdString();
    // A first statement that the database cannot take: the transaction stands all the same.
    ASSERT_TRUE(c.begin(&err));
    EXPECT_FALSE(c.exec(QStringLiteral("SELECT * FROM ") + t->sqlNameOf(QStringLiteral("finnes_ikke")), {}, &err));
    // The result is left unchecked because the backends differ: the server refuses this after the
    // failure above, the embedded engine runs it. If the failed statement had taken the begin with
    // it, 99 would be saved on its own and outlast the rollback.
    c.exec(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET \"PaaLager\" = 99"), {}, &err);
    c.rollback();
    auto other = newEngine();
    auto fresh = openOn(*other, items);
    EXPECT_EQ(fresh->fieldByName(QStringLiteral("PaaLager"))->asFloat(), 3) << "sent with the commit and saved; nothing after";
}

TEST_P(TransactionTest, AQueryPlannedForItsValuesReadsLikeAnyOtherAlsoWithAStatementSentAhead)
{
    const TableDef items = itemDef();
    auto t = openTable(items);
    addRecord(*t, {{"Varenr", "A"}, {"PaaLager", "10"}});
    addRecord(*t, {{"Varenr", "B"}, {"PaaLager", "5"}});
    SqlConnection& c = *t->connection();
    const QString table = t->sqlNameOf(items.tableName);
    const QString stockOf = QStringLiteral("SELECT \"PaaLager\" FROM ") + table + QStringLiteral(" WHERE \"Varenr\" = ?");
    QString err;
    // No record has a stock of -1, so a query that never reaches the callback cannot pass for a
    // right answer.
    double stock = -1;
    // Returning false stops the reading after the first row. Each query overwrites the same
    // variable, so check it before the next one runs.
    const auto take = [&stock](const RowReader& r) {
        stock = r.real(0);
        return false;
    };

    ASSERT_TRUE(c.queryPlannedForValues(stockOf, {Value::text(QStringLiteral("B"))}, take, &err)) << err.toStdString();
    EXPECT_EQ(stock, 5);
    ASSERT_TRUE(c.begin(&err)) << err.toStdString();
    ASSERT_TRUE(c.execWithNext(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET \"PaaLager\" = ? WHERE \"Varenr\" = ?"),
                               {Value::real(2), Value::text(QStringLiteral("A"))}, &err));
    ASSERT_TRUE(c.queryPlannedForValues(stockOf, {Value::text(QStringLiteral("A"))}, take, &err)) << err.toStdString();
    EXPECT_EQ(stock, 2) << "the read comes after the change sent ahead of it";
    // Takes back the 2, so that the last read finds the 10 from the start.
    c.rollback();
    // A statement the database cannot take says why, and the link serves on.
    EXPECT_FALSE(c.queryPlannedForValues(QStringLiteral("SELECT x FROM ") + t->sqlNameOf(QStringLiteral("finnes_ikke")), {},
                                         take, &err));
    EXPECT_TRUE(err.contains(QLatin1String("finnes_ikke"))) << err.toStdString();
    ASSERT_TRUE(c.queryPlannedForValues(stockOf, {Value::text(QStringLiteral("A"))}, take, &err)) << err.toStdString();
    EXPECT_EQ(stock, 10) << "rolled back";
}

TEST_P(TransactionTest, TextKeepsNoControlCharacters)
{
    const TableDef items = itemDef();
    auto t = openTable(items);
    ASSERT_TRUE(t->append());
    // In a one-line field the tab and the line break each become a space, so the words do not run
    // together.
    t->fieldByName(QStringLiteral("Varenr"))->setValue(Value::text(QStringLiteral("A\tB\nC")));
    // The length is given because the text holds a NUL, where fromUtf8 would otherwise stop. Both
    // characters between the two letters are removed, not replaced by spaces.
    t->fieldByName(QStringLiteral("Tekst"))->setValue(Value::text(QString::fromUtf8("r\0\x01r", 4)));
    // Thirteen bytes take in the literal's closing NUL too, so there is one in the middle and one
    // at the end. Both go, as does the 0x7f, while the CR and LF stay.
    t->fieldByName(QStringLiteral("Notat"))->setValue(Value::text(QString::fromUtf8("to\0\r\nlinjer\x7f", 13)));
    ASSERT_TRUE(t->post()) << t->lastError().toStdString();
    auto other = newEngine();
    auto fresh = openOn(*other, items);
    EXPECT_EQ(fresh->fieldByName(QStringLiteral("Varenr"))->asString(), QStringLiteral("A B C"));
    EXPECT_EQ(fresh->fieldByName(QStringLiteral("Tekst"))->asString(), QStringLiteral("rr"));
    EXPECT_EQ(fresh->fieldByName(QStringLiteral("Notat"))->asString(), QStringLiteral("to\r\nlinjer")) << "a memo keeps its lines";
    EXPECT_EQ(t->fieldByName(QStringLiteral("Tekst"))->asString(), QStringLiteral("rr")) << "and the record shows what was stored";
}

TEST_P(TransactionTest, TablesInTwoDatabaseFilesAreNotChangedAsOne)
{
    if (onServer())
        GTEST_SKIP() << "one connection serves every alias of the server";
    QString err;
    ASSERT_TRUE(engine_->backend()->addAlias(QStringLiteral("Annen"), tempPath(QStringLiteral("annen")), &err));
    ASSERT_TRUE(engine_->backend()->addAlias(QStringLiteral("Samme"), tempPath(QStringLiteral("data")), &err));
    const TableDef items = itemDef(), lines = lineDef();
    auto a = openTable(items);
    auto elsewhere = newTable(*engine_, lines);
    elsewhere->databaseName = QStringLiteral("Annen");
    ASSERT_TRUE(elsewhere->open());
    // Two files have two connections and no common commit. The transaction does not start at all,
    // and says why, instead of covering only one of the tables.
    Transaction split({a.get(), elsewhere.get()});
    EXPECT_FALSE(split.active());
    EXPECT_FALSE(split.error().isEmpty());

    // Another name for the same folder is the same file, and one transaction.
    auto same = newTable(*engine_, lines);
    same->databaseName = QStringLiteral("Samme");
    ASSERT_TRUE(same->open());
    Transaction together({a.get(), same.get()});
    EXPECT_TRUE(together.active()) << together.error().toStdString();
}

TEST_P(TransactionTest, TheEmbeddedEngineReportsASaveOnlyOnceItIsOnDisk)
{
    if (onServer())
        GTEST_SKIP() << "the server keeps its own durability";
    // The setting belongs to each SQLite connection and is not kept in the file, so it has to be
    // asked over the engine's own connection.
    auto level = [&](Engine& e) {
        QString err;
        Value v;
        SqlConnection* c = e.backend()->connection(alias_, &err);
        EXPECT_NE(c, nullptr) << err.toStdString();
        EXPECT_TRUE(c->queryValue(QStringLiteral("PRAGMA synchronous"), {}, &v, &err));
        return v.toInteger();
    };
    EXPECT_EQ(level(*engine_), 2) << "FULL";
    Engine fast;
    // With the same alias file both engines find the same database under alias_, and only fullSync
    // sets them apart. It is set before the engine is made active, so the connection opens with
    // it.
    fast.aliasFile = engine_->aliasFile;
    fast.fullSync = false;
    QString err;
    ASSERT_TRUE(fast.setActive(true, &err));
    EXPECT_EQ(level(fast), 1) << "NORMAL, when the user chose speed";
}

// Every entry but the single-user one is labelled PostgreSQL. GoogleTest wants unique names, so a
// second server entry would need a label of its own.
INSTANTIATE_TEST_SUITE_P(Backends, TransactionTest, ::testing::ValuesIn(EngineBackends()),
                         [](const auto& info) { return info.param == Engine::singleUser() ? "SQLite" : "PostgreSQL"; });

} // namespace
