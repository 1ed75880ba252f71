/*
 * Fills the MySQL table product from the same items in two ways, through KonverterVarer and
 * through a prepared insert in Case::plain, and times both. RunMysqlCases holds two connections:
 * the C API one in Case makes, empties, sums up and drops the scratch database, and the Qt one
 * serves LagProductTabell and the converter. In the plain loop a row's values pass from Base::Row
 * into an array of Cell, whose storage the MYSQL_BIND array points at. A summary of the table
 * after each side shows whether both wrote the same.
 */
#include "MysqlBench.h"

#include "BenchRun.h"
#include "BenchSupport.h"
#include "data/datafile.h"
#include "data/engine/Table.h"
#include "export/ProductTabell.h"
#include "export/SqlVareKonvertering.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QSqlError>
#include <QStringList>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <mysql.h>

using namespace bench;

namespace {

// The ready check wants exactly this many records under the filter, and the rows per second are
// worked out from it, so it changes only together with kLast.
constexpr int kConverted = 10000;
// Compared as text in the filter and in the select: with the zeros in front, V0009999 sorts below
// it, and V0010000 itself is left out.
const QByteArray kLast = "V0010000"; // the first item number past the converted ones

struct Server {
    QByteArray host, user, password;
    unsigned port = 3306;
};

// --mysql database@host:port [--mysql-user name] [--mysql-password text]; no host: no case.
Server ServerFromArguments()
{
    Server s;
    s.user = "root";
    const QStringList args = QCoreApplication::arguments();
    // Stops one short of the end, so that args[i + 1] exists; an option given last without its
    // value has no effect.
    for (qsizetype i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--mysql")) {
            // From x@host:3307 this keeps host:3307. Without a port toUInt gives 0 and 3306 is put
            // in; without an @ the host stays empty and the case is skipped.
            const QString at = args[i + 1].section(QLatin1Char('@'), 1);
            s.host = at.section(QLatin1Char(':'), 0, 0).toUtf8();
            s.port = at.section(QLatin1Char(':'), 1).toUInt();
            if (s.port == 0)
                s.port = 3306;
        }
        if (args[i] == QLatin1String("--mysql-user"))
            s.user = args[i + 1].toUtf8();
        if (args[i] == QLatin1String("--mysql-password"))
            s.password = args[i + 1].toUtf8();
    }
    return s;
}

// One value of a row for a bound parameter: NULL, a text, a number or a whole number.
struct Cell {
    enum_field_types type = MYSQL_TYPE_NULL;
    QByteArray text;
    double real = 0;
    long long whole = 0;
    // MYSQL_BIND takes the length through a pointer, so it is kept here beside the text.
    unsigned long length = 0;
    my_bool null = 1;

    // An empty value goes to the table as NULL, here and in the next three setters, not as an
    // empty text or 0.
    void setText(const QByteArray& v) { set(MYSQL_TYPE_STRING, v.isEmpty(), [&] { text = v; length = (unsigned long)v.size(); }); }
    void setReal(const QByteArray& v) { set(MYSQL_TYPE_DOUBLE, v.isEmpty(), [&] { real = v.toDouble(); }); }
    void setWhole(const QByteArray& v) { set(MYSQL_TYPE_LONGLONG, v.isEmpty(), [&] { whole = v.toLongLong(); }); }
    // In the default rounding mode nearbyint takes halves to the even number: 2.5 gives 2 and 3.5
    // gives 4.
    void setRounded(const QByteArray& v) { set(MYSQL_TYPE_LONGLONG, v.isEmpty(), [&] { whole = (long long)std::nearbyint(v.toDouble()); }); }
    void setNumber(long long v) { set(MYSQL_TYPE_LONGLONG, false, [&] { whole = v; }); }
    template <class F>
    void set(enum_field_types t, bool empty, F fill)
    {
        type = t;
        null = empty;
        if (!empty)
            fill();
    }
    // Points b into this cell, so the cell must stay in place until the statement has run. The
    // text's buffer can move with each new value, hence a new bind for each row.
    void bind(MYSQL_BIND& b)
    {
        std::memset(&b, 0, sizeof b);
        b.buffer_type = type;
        b.is_null = &null;
        switch (type) {
        case MYSQL_TYPE_STRING:
            b.buffer = text.data();
            b.buffer_length = length;
            b.length = &length;
            break;
        case MYSQL_TYPE_DOUBLE: b.buffer = &real; break;
        default: b.buffer = &whole; break;
        }
    }
};

const char* const kColumns =
    "updated, productcode, producttext, internaltext, vendorid, cost, price, vatcode, addpercent, addsum,"
    " ownproduction, piece, instock, minstock, inorder, freight, productgroup, lastpriceupdate, firstsale,"
    " lastsale, lastorder, object_text, width, height, deepth, weight, drawing, object_url, standard, volume,"
    " rwx_group, rwx_user, `user`, usergroup, vendor";
// Must equal the number of names in kColumns and of the cells that plain() fills, and both must
// keep the same order.
constexpr int kCells = 35;

struct Case {
    const char* name;
    Base& base;
    QByteArray items, items2;
    MYSQL* m = nullptr;
    QByteArray database;

    // Returns false, so that a caller can report and fail in one expression.
    bool failed(const char* what) const
    {
        std::fprintf(stderr, "%s.mysql_convert: %s: %s\n", name, what, mysql_error(m));
        return false;
    }
    bool exec(const QByteArray& sql) { return mysql_real_query(m, sql.constData(), sql.size()) == 0 || failed(sql.constData()); }

    // What both sides must have written, to compare.
    QByteArray summary()
    {
        // COUNT of a column passes over NULL, so a missing code or vendor shows. With usergroup
        // 100 in each row, 10,000 rows add up to 1000000.
        if (!exec("SELECT COUNT(*), COUNT(productcode), ROUND(SUM(price), 2), ROUND(SUM(instock), 2), COUNT(vendor),"
                  " SUM(usergroup) FROM product"))
            return {};
        MYSQL_RES* r = mysql_store_result(m);
        QByteArray out;
        if (MYSQL_ROW row = r ? mysql_fetch_row(r) : nullptr)
            for (unsigned i = 0; i < mysql_num_fields(r); ++i)
                out += QByteArray(row[i] ? row[i] : "NULL") + '|';
        mysql_free_result(r);
        return out;
    }

    // Reads the items with their additional records through the base and sends
    // one insert each, as a hand-written converter would.
    bool plain()
    {
        std::vector<Base::Row> rows;
        // The loop below takes these columns by position, from 0 for Varenr to 28 for Volum. The
        // left join keeps items without an additional record; their columns 21 to 28 are NULL.
        const QByteArray select =
            "SELECT v.\"Varenr\", v.\"Tekst\", v.\"Spesifikasjon\", v.\"LeverVarenr\", v.\"Innpris\", v.\"Utpris\","
            " v.\"Flagg\", v.\"Paaslag\", v.\"PaaslagProsent\", v.\"Arbeid\", v.\"Enhet\", v.\"PaaLager\", v.\"Minimum\","
            " v.\"Bestillt\", v.\"Fraktpris\", v.\"Gruppe\", v.\"SistInn\", v.\"SistUt\", v.\"SistBestillt\", v.\"Notat\","
            " v.\"Levernr\", x.\"Bredde\", x.\"Høyde\", x.\"Lengde\", x.\"Vekt\", x.\"Tegningsfil\", x.\"Mappe\","
            " x.\"Standard\", x.\"Volum\" FROM " + items + " v LEFT JOIN " + items2 + " x ON x.\"Varenr\" = v.\"Varenr\""
            " WHERE v.\"Varenr\" < " + base.placeholder(1) + " ORDER BY v.\"Varenr\"";
        if (!base.rows(select, {kLast}, [&](const Base::Row& r) { rows.push_back(r); }))
            return false;
        MYSQL_STMT* st = mysql_stmt_init(m);
        QByteArray marks;
        for (int i = 0; i < kCells; ++i)
            marks += i ? ",?" : "?";
        const QByteArray insert = QByteArray("INSERT INTO product (") + kColumns + ") VALUES (" + marks + ")";
        if (!st || mysql_stmt_prepare(st, insert.constData(), insert.size()) != 0)
            return failed("prepare");
        const QByteArray now = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8();
        // Each base has its own text for false, so the value is compared with that; empty counts
        // as false too.
        auto truth = [&](const QByteArray& v) { return !v.isEmpty() && v != base.falseText(); };
        Cell c[kCells];
        MYSQL_BIND b[kCells];
        bool ok = true;
        for (const Base::Row& r : rows) {
            const bool percent = truth(r[8]);
            int n = 0;
            c[n++].setText(now);
            for (int f : {0, 1, 2, 3})
                c[n++].setText(r[size_t(f)]);
            c[n++].setReal(r[4]);
            c[n++].setReal(r[5]);
            c[n++].setWhole(r[6]);
            // The surcharge goes into one of two columns: 25 with the percent mark gives
            // addpercent 25 and addsum NULL, without it addpercent NULL and addsum 25.
            c[n++].setReal(percent ? r[7] : QByteArray());
            c[n++].setReal(percent ? QByteArray() : r[7]);
            // Gives 1 or NULL, never 0.
            c[n++].setWhole(truth(r[9]) ? QByteArray("1") : QByteArray());
            c[n++].setText(r[10]);
            for (int f : {11, 12, 13, 14})
                c[n++].setReal(r[size_t(f)]);
            // Column 16, SistInn, is sent twice, as lastpriceupdate and as firstsale.
            for (int f : {15, 16, 16, 17, 18, 19})
                c[n++].setText(r[size_t(f)]);
            for (int f : {21, 22, 23})
                c[n++].setRounded(r[size_t(f)]);
            c[n++].setReal(r[24]);
            for (int f : {25, 26, 27})
                c[n++].setText(r[size_t(f)]);
            c[n++].setReal(r[28]);
            c[n++].setNumber(7);
            c[n++].setNumber(7);
            c[n++].setNumber(1);
            c[n++].setNumber(100);
            c[n++].setWhole(r[20]);
            for (int i = 0; i < kCells; ++i)
                c[i].bind(b[i]);
            // The first row that fails ends the loop; the statement is still closed and the caller
            // gets false.
            if (mysql_stmt_bind_param(st, b) != 0 || mysql_stmt_execute(st) != 0) {
                std::fprintf(stderr, "%s.mysql_convert: insert: %s\n", name, mysql_stmt_error(st));
                ok = false;
                break;
            }
        }
        mysql_stmt_close(st);
        return ok;
    }
};

} // namespace

void RunMysqlCases(const Run& run)
{
    const char* name = run.name;
    Base& base = run.base;
    const QByteArray items = run.items(), items2 = run.items2();
    const Server s = ServerFromArguments();
    if (s.host.isEmpty()) {
        std::printf("%s.mysql_convert skipped: no MariaDB server (--mysql database@host:port)\n", name);
        return;
    }
    Case c{name, base, items, items2, mysql_init(nullptr), QByteArray("uttak_bench_") + name};
    // No database is named, as it is made further down. The texts are sent as UTF-8 bytes, so the
    // connection is set to match.
    if (!mysql_real_connect(c.m, s.host.constData(), s.user.constData(), s.password.constData(), nullptr, s.port,
                            nullptr, 0)
        || mysql_set_character_set(c.m, "utf8mb4") != 0) {
        c.failed("connect");
        mysql_close(c.m);
        return;
    }
    const QString connection = QStringLiteral("bench-mysql-") + QLatin1String(name);
    {
        // The block ends the life of db before removeDatabase, which expects that no QSqlDatabase
        // of the connection is left.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), connection);
        db.setHostName(QString::fromUtf8(s.host));
        db.setPort(int(s.port));
        db.setUserName(QString::fromUtf8(s.user));
        db.setPassword(QString::fromUtf8(s.password));
        db.setDatabaseName(QString::fromUtf8(c.database));
        QString error;
        Table& t = *DataFiler()->table(QStringLiteral("VareRegister"));
        // The order matters: the database must exist before db can open on it, and db must be open
        // before the table is made in it. The first step that fails skips the rest.
        if (!c.exec("DROP DATABASE IF EXISTS " + c.database) || !c.exec("CREATE DATABASE " + c.database)
            || mysql_select_db(c.m, c.database.constData()) != 0 || !db.open() || !LagProductTabell(db, &error)
            || !t.setIndexName(QString()) || !t.setFilterText(QStringLiteral("Varenr<'") + QString::fromLatin1(kLast)
                                                               + QLatin1Char('\''))
            || !t.setFiltered(true) || t.recordCount() != kConverted) {
            std::fprintf(stderr, "%s.mysql_convert: cannot be made ready: %s %s %s\n", name, mysql_error(c.m),
                         qPrintable(db.lastError().text()), qPrintable(error + t.lastError()));
        } else {
            auto empty = [&] { c.exec("TRUNCATE product"); };
            bool ours = true;
            // The call stands before the && so that it runs each time, also after a failure, while
            // one failed run keeps the flag false.
            const double oursMs = medianPreparedMs(empty, [&] { ours = KonverterVarer(t, db, SqlVareValg{}) && ours; }, 5);
            const QByteArray oursWrote = c.summary();
            bool plain = true;
            const double plainMs = medianPreparedMs(empty, [&] { plain = c.plain() && plain; }, 5);
            const QByteArray plainWrote = c.summary();
            if (!ours || !plain || oursWrote != plainWrote)
                std::fprintf(stderr, "%s.mysql_convert: the two sides differ: %s and %s\n", name, oursWrote.constData(),
                             plainWrote.constData());
            // 10,000 items in 2000 ms are 5 per ms, shown as 5000 rows/s.
            const QByteArray extra = " (10,000 items: ours " + QByteArray::number(qRound(kConverted / oursMs * 1000))
                                     + " rows/s, plain " + QByteArray::number(qRound(kConverted / plainMs * 1000))
                                     + " rows/s)";
            report(name, "mysql_convert", oursMs, plainMs, extra.constData());
        }
        // The table belongs to the data module and other cases use it, so the filter is taken off
        // on failure too.
        t.setFiltered(false);
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    c.exec("DROP DATABASE IF EXISTS " + c.database);
    mysql_close(c.m);
}
