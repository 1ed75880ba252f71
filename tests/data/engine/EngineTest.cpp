/*
 * Runs the same test bodies against the backends that EngineBackends() lists. A typical test takes
 * a TableDef, opens a Table on the fixture's engine_, changes records through append or edit, the
 * field setters and post, and compares what it reads back. Where the stored result matters, a
 * second Table is opened on the same definition, so that the values do not come from the first
 * object's current record. A second engine from newEngine() plays another client. Cursor, filter
 * and open edit carry over from step to step within a body, so moving a step changes what the
 * later ones check.
 */
#include "EngineFixture.h"

#include "data/engine/backends/PostgresBackend.h"

#include <QSignalSpy>
#include <cmath>

namespace {

using Texts = std::vector<std::pair<QString, QString>>;

// Fills one record through the typed setters, each with a value at the edge of what its field
// takes, and reads it back through a second table. A refused setter must leave the rest of the
// record usable: the post further down still succeeds after two refusals.
TEST_P(EngineTest, ValuesFitTheirDeclaredFields)
{
    const TableDef def = itemDef();
    auto t = openTable(def);
    ASSERT_TRUE(t->append());
    // The tab is accepted here but comes back as a space below, so this one-line field changes the
    // text on its way in instead of refusing it.
    EXPECT_TRUE(t->fieldByName(QStringLiteral("Tekst"))->setAsString(QStringLiteral("Rør\t€")));
    // 2.5 goes into a whole-number field and is read back as 3. Rounding half to even would give 2
    // and cutting off would give 2 as well, so the value tells the rules apart.
    EXPECT_TRUE(t->fieldByName(QStringLiteral("Avdeling"))->setAsFloat(2.5));
    // 70000 is above 65535 and is refused, not wrapped round. The field was never given another
    // value, so it must still be null when the record is read back.
    EXPECT_FALSE(t->fieldByName(QStringLiteral("Konto"))->setAsInteger(70000)) << "a Word holds 0..65535";
    EXPECT_FALSE(t->fieldByName(QStringLiteral("PaaLager"))->setAsString(QStringLiteral("mange")));
    // The decimal sign typed is a comma. The number comes back with two decimals, "12,50", both
    // for display and for editing.
    EXPECT_TRUE(t->fieldByName(QStringLiteral("PaaLager"))->setAsString(QStringLiteral("12,5")));
    // A zero set on purpose, so that the second table can tell a stored 0 from a field nobody
    // filled in, which is what Konto is.
    EXPECT_TRUE(t->fieldByName(QStringLiteral("Minimum"))->setAsFloat(0));
    EXPECT_TRUE(t->fieldByName(QStringLiteral("SistUt"))->setAsString(QStringLiteral("15.03.2011")));
    EXPECT_EQ(t->fieldByName(QStringLiteral("Arbeid"))->displayText(), QStringLiteral("NEI")) << "declared default";
    EXPECT_TRUE(t->fieldByName(QStringLiteral("Arbeid"))->setAsString(QStringLiteral("Ja")));
    // The length 3 is needed because the data begins with a zero byte: a QByteArray made from the
    // bare pointer would end there and be empty.
    EXPECT_TRUE(t->fieldByName(QStringLiteral("Bilde"))->setValue(Value::bytes(QByteArray("\x00\xff\x10", 3))));
    ASSERT_TRUE(t->post()) << t->lastError().toStdString();

    // A newly opened table already stands on its first record, so the fields can be read without a
    // call to first().
    auto again = openTable(def);
    ASSERT_EQ(again->recordCount(), 1);
    EXPECT_EQ(again->fieldByName(QStringLiteral("Tekst"))->asString(), QStringLiteral("Rør €")) << "a one-line text";
    EXPECT_EQ(again->fieldByName(QStringLiteral("Avdeling"))->asInteger(), 3) << "whole numbers round";
    EXPECT_EQ(again->fieldByName(QStringLiteral("PaaLager"))->displayText(), QStringLiteral("12,50"));
    EXPECT_EQ(again->fieldByName(QStringLiteral("PaaLager"))->editText(), QStringLiteral("12,50")) << "edited as displayed";
    EXPECT_TRUE(again->fieldByName(QStringLiteral("Konto"))->isNull());
    EXPECT_FALSE(again->fieldByName(QStringLiteral("Minimum"))->isNull()) << "0 is not empty";
    // The date was typed without a time, and the stored moment is midnight of that day.
    EXPECT_EQ(again->fieldByName(QStringLiteral("SistUt"))->asDateTime(), QDateTime(QDate(2011, 3, 15), QTime(0, 0)));
    EXPECT_EQ(again->fieldByName(QStringLiteral("Arbeid"))->displayText(), QStringLiteral("JA"));
    EXPECT_EQ(again->fieldByName(QStringLiteral("Bilde"))->value().toBytes(), QByteArray("\x00\xff\x10", 3));
    // This table was opened but never put in edit, so the setter returns false.
    EXPECT_FALSE(again->fieldByName(QStringLiteral("Tekst"))->setAsString(QStringLiteral("x"))) << "not in edit mode";
}

TEST_P(EngineTest, TextsAreStoredWholeOrRefusedNamingTheFieldAndItsLimit)
{
    // Tries each text by two routes, the setter for typed text and the one for a ready value,
    // because both have to apply the same limits and give the same message.
    const TableDef def = itemDef();
    auto t = openTable(def);
    addRecord(*t, {{"Varenr", "A"}, {"Tekst", "original"}, {"Notat", "notat"}});
    // Exactly as long as the field allows. One more character gives the 41 named in the message
    // below.
    const QString forty(40, QLatin1Char('x'));
    const QString tooLong = QStringLiteral("Feltet \"Tekst\" kan ha høyst 40 tegn, teksten har 41");
    const QString smiley = QStringLiteral("Feltet \"Tekst\" kan ikke lagre tegnet \"😀\"");
    struct Case {
        const char* field;
        QString text;
        QString refused; // the message; empty: stored as it is
    };
    // The limit counts characters, not bytes: 39 letters and a € make 40 and fit, though € takes
    // three bytes in UTF-8. With 😀 in place of the €, the QString is 41 units long, as that sign
    // takes two, yet the message expected is the one about the sign and not the one about length.
    // For "日本" only the first sign that cannot be stored is named. Notat, unlike the one-line
    // field, keeps its line break.
    const std::vector<Case> cases = {
        {"Tekst", forty, {}},
        {"Tekst", forty.left(39) + QStringLiteral("€"), {}},
        {"Tekst", QStringLiteral("Ø-rør 15 mm, 25 € pr. stk"), {}},
        {"Tekst", forty + QLatin1Char('x'), tooLong},
        {"Tekst", QStringLiteral("Rør 😀"), smiley},
        {"Tekst", forty.left(39) + QStringLiteral("😀"), smiley},
        {"Tekst", QStringLiteral("Rør 日本"), QStringLiteral("Feltet \"Tekst\" kan ikke lagre tegnet \"日\"")},
        {"Notat", QStringLiteral("Ø € æ\nandre linje"), {}},
        {"Notat", QStringLiteral("notat 😀"), QStringLiteral("Feltet \"Notat\" kan ikke lagre tegnet \"😀\"")},
    };
    for (const Case& c : cases) {
        // Typed by a user, and assigned by a program.
        for (const bool typed : {true, false}) {
            const std::string what = std::string(c.field) + " " + c.text.toStdString() + (typed ? " typed" : " assigned");
            ASSERT_TRUE(t->edit());
            Field& f = *t->fieldByName(QLatin1String(c.field));
            // The text left by the case before, or "original" at the start. A refused text must
            // leave exactly this, both in the field and in the database.
            const QString before = f.asString();
            const bool ok = typed ? f.setAsString(c.text) : f.setValue(Value::text(c.text));
            EXPECT_EQ(ok, c.refused.isEmpty()) << what;
            if (!ok) {
                EXPECT_EQ(t->lastError(), c.refused) << what;
                EXPECT_EQ(f.asString(), before) << what << ": the field keeps its value";
            }
            // After a refusal the record is still in edit with nothing changed, and saving it must
            // succeed. The post also ends the edit, so that the next round can begin with a new
            // one.
            ASSERT_TRUE(t->post()) << what;
            auto again = openTable(def);
            EXPECT_EQ(again->fieldByName(QLatin1String(c.field))->asString(), ok ? c.text : before) << what;
        }
    }
}

TEST_P(EngineTest, NegativeZeroIsStoredAsZero)
{
    // Looks below the field texts at the stored number itself, since a negative zero equals zero
    // in comparisons and could pass unseen through the other checks.
    const TableDef def = itemDef();
    auto t = openTable(def);
    addRecord(*t, {{"Varenr", "A"}, {"PaaLager", "5"}});
    const QString sql = t->sqlNameOf(t->tableName);
    // The stored numbers themselves, as the database holds them: how many are -0.
    const auto negativeZeros = [&] {
        // Starts from zero at each call and counts over the whole table, so the last call also
        // covers the record added at the end.
        int n = 0;
        QString err;
        EXPECT_TRUE(t->connection()->query(QStringLiteral("SELECT \"PaaLager\" FROM ") + sql, {}, [&](const RowReader& r) {
            // -0.0 == 0.0 is true, so the comparison only finds the zeros and signbit picks out
            // the negative ones.
            n += r.real(0) == 0.0 && std::signbit(r.real(0)) ? 1 : 0;
            return true;
        }, &err)) << err.toStdString();
        return n;
    };
    const std::vector<std::pair<const char*, std::function<bool()>>> paths = {
        {"a saved record", [&] { return t->edit() && t->fieldByName(QStringLiteral("PaaLager"))->setAsFloat(-0.0) && t->post(); }},
        {"a typed -0", [&] { return t->edit() && t->fieldByName(QStringLiteral("PaaLager"))->setAsString(QStringLiteral("-0")) && t->post(); }},
        {"a stock change of -0 on a stored -0", [&] {
            // The value is written with plain SQL, past the setters and post, to get a real -0
            // into the column.
            QString err;
            // As another program may have left it.
            EXPECT_TRUE(t->connection()->exec(QStringLiteral("UPDATE ") + sql
                                                  + QStringLiteral(" SET \"PaaLager\" = CAST('-0' AS DOUBLE PRECISION)"),
                                              {}, &err)) << err.toStdString();
            // In floating point -0 plus -0 is -0 again, while 0 plus -0 is 0. Only a stored -0
            // therefore shows whether the addition itself turns its result into a plain zero.
            return t->addToNumber(QStringLiteral("PaaLager"), -0.0);
        }},
    };
    for (const auto& [what, write] : paths) {
        // Each route starts from 5. A route that reported success without writing would leave "5"
        // and fail the text check, instead of passing on the zero of the route before it.
        ASSERT_TRUE(t->edit());
        ASSERT_TRUE(t->fieldByName(QStringLiteral("PaaLager"))->setAsFloat(5));
        ASSERT_TRUE(t->post());
        ASSERT_TRUE(write()) << what << ": " << t->lastError().toStdString();
        EXPECT_EQ(negativeZeros(), 0) << what;
        auto again = openTable(def);
        EXPECT_EQ(again->fieldByName(QStringLiteral("PaaLager"))->asString(), QStringLiteral("0")) << what;
        EXPECT_EQ(again->fieldByName(QStringLiteral("PaaLager"))->displayText(), QStringLiteral("0,00")) << what;
    }
    // A new record too.
    ASSERT_TRUE(t->append());
    ASSERT_TRUE(t->fieldByName(QStringLiteral("Varenr"))->setAsString(QStringLiteral("B")));
    // An inserted record is written whole and not as a change to a stored one, so it is checked
    // apart from the routes above.
    ASSERT_TRUE(t->fieldByName(QStringLiteral("PaaLager"))->setAsFloat(-0.0));
    ASSERT_TRUE(t->post());
    EXPECT_EQ(t->fieldByName(QStringLiteral("PaaLager"))->asString(), QStringLiteral("0"));
    EXPECT_EQ(negativeZeros(), 0);
}

TEST_P(EngineTest, NavigationAcrossBlocksAndCounts)
{
    // Uses 300 records so that moves reach far beyond the rows next to the cursor. The numbers are
    // padded to four digits, which makes text order the same as number order: V0150 is the 151st
    // record.
    const TableDef def = itemDef();
    auto t = openTable(def);
    // Controls are off while the records are added, so that 300 saves do not each send news to
    // listeners. Each disableControls needs its enableControls before the view is used as usual.
    t->disableControls();
    for (int i = 0; i < 300; ++i)
        addRecord(*t, {{QStringLiteral("Varenr"), QStringLiteral("V%1").arg(i, 4, 10, QLatin1Char('0'))}});
    t->enableControls();
    EXPECT_EQ(t->recordCount(), 300);
    ASSERT_TRUE(t->first());
    EXPECT_TRUE(t->bof());
    EXPECT_EQ(t->recNo(), 1);
    // moveBy returns the steps really taken. From record 1, 150 steps lead to record 151.
    EXPECT_EQ(t->moveBy(150), 150);
    EXPECT_EQ(t->fieldByName(QStringLiteral("Varenr"))->asString(), QStringLiteral("V0150"));
    EXPECT_EQ(t->recNo(), 151);
    // From record 151 only 149 steps are left to record 300. The call stops there, returns 149 and
    // sets eof, since it was asked to go further.
    EXPECT_EQ(t->moveBy(1000), 149);
    EXPECT_TRUE(t->eof());
    ASSERT_TRUE(t->last());
    EXPECT_EQ(t->fieldByName(QStringLiteral("Varenr"))->asString(), QStringLiteral("V0299"));
    EXPECT_EQ(t->recNo(), 300);
    EXPECT_EQ(t->moveBy(-299), -299);
    EXPECT_EQ(t->fieldByName(QStringLiteral("Varenr"))->asString(), QStringLiteral("V0000"));
    // The cursor already stands on the first record, so this step cannot move it and sets bof.
    t->prior();
    EXPECT_TRUE(t->bof());
    EXPECT_EQ(column(*t, QStringLiteral("Varenr")).size(), 300);

    // A scan after the current record, reading one field only, leaves the cursor where it is.
    ASSERT_TRUE(t->first());
    // 297 steps from the first record lead to V0297, which leaves exactly two records after it for
    // the scan.
    ASSERT_EQ(t->moveBy(297), 297);
    QStringList after;
    bool othersEmpty = true;
    ASSERT_TRUE(t->scan(true, [&](const Table::Row& r) {
        after << r.values[0].toText();
        // Only column 0 is asked for. The row still has its other places, and those not asked for
        // are null, so a callback must not read a column it did not list.
        othersEmpty = othersEmpty && r.values[2].isNull();
        return true;
    }, {0}));
    EXPECT_EQ(after, (QStringList{QStringLiteral("V0298"), QStringLiteral("V0299")}));
    EXPECT_TRUE(othersEmpty);
    EXPECT_EQ(t->fieldByName(QStringLiteral("Varenr"))->asString(), QStringLiteral("V0297"));

    // An empty table is at its beginning and at its end at once, so loops that test eof before
    // reading do not run.
    const TableDef counters = counterDef();
    auto empty = openTable(counters);
    EXPECT_TRUE(empty->eof());
    EXPECT_TRUE(empty->bof());
    EXPECT_EQ(empty->recordCount(), 0);
}

TEST_P(EngineTest, EventsRunInOrderAndRulesStopSilently)
{
    const TableDef def = itemDef();
    // Made without opening, because the handlers have to be in place before open() for afterOpen
    // and the first afterScroll to be heard.
    auto t = newTable(*engine_, def);
    QStringList events;
    bool allowPost = true, allowDelete = true;
    t->afterOpen = [&](Table&) { events << QStringLiteral("afterOpen"); };
    t->beforeInsert = [&](Table&) { events << QStringLiteral("beforeInsert"); return true; };
    t->onNewRecord = [&](Table& tb) {
        events << QStringLiteral("onNewRecord");
        // A value set here is part of the new record before afterInsert runs, and it is still
        // there after the save.
        tb.fieldByName(QStringLiteral("Tekst"))->setAsString(QStringLiteral("ny"));
    };
    t->afterInsert = [&](Table&) { events << QStringLiteral("afterInsert"); };
    t->beforePost = [&](Table&) { events << QStringLiteral("beforePost"); return allowPost; };
    t->afterPost = [&](Table&) { events << QStringLiteral("afterPost"); };
    t->beforeDelete = [&](Table&) { events << QStringLiteral("beforeDelete"); return allowDelete; };
    t->afterDelete = [&](Table&) { events << QStringLiteral("afterDelete"); };
    t->afterScroll = [&](Table&) { events << QStringLiteral("afterScroll"); };
    t->beforeCancel = [&](Table&) { events << QStringLiteral("beforeCancel"); return true; };
    ASSERT_TRUE(t->open());
    ASSERT_TRUE(t->insert());
    allowPost = false;
    EXPECT_FALSE(t->post());
    // A handler that returns false gives the outcome Aborted, apart from Failed, which a refused
    // save of a stale record gives. The record stays in Insert, so the same post can be tried
    // again.
    EXPECT_EQ(t->lastOutcome(), Table::Outcome::Aborted);
    EXPECT_EQ(t->state(), Table::State::Insert);
    allowPost = true;
    ASSERT_TRUE(t->post());
    EXPECT_EQ(t->fieldByName(QStringLiteral("Tekst"))->asString(), QStringLiteral("ny"));
    allowDelete = false;
    EXPECT_FALSE(t->remove());
    EXPECT_EQ(t->recordCount(), 1);
    allowDelete = true;
    ASSERT_TRUE(t->remove());
    EXPECT_EQ(t->recordCount(), 0);
    // beforePost and beforeDelete appear twice, once for the refused call and once for the one let
    // through, while their after events appear once. The save brings no afterScroll, but open,
    // insert and delete do. beforeCancel is missing from the list, which shows that a refused post
    // does not cancel the record.
    EXPECT_EQ(events, (QStringList{"afterOpen", "afterScroll", "beforeInsert", "onNewRecord", "afterInsert",
                                   "afterScroll", "beforePost", "beforePost", "afterPost", "beforeDelete",
                                   "beforeDelete", "afterDelete", "afterScroll"}));
}

TEST_P(EngineTest, FiltersNarrowTheViewAndHostileTextsAreRefused)
{
    // Four records cover the conditions: A and C have less stock than their minimum, B has more,
    // and the last has neither an item number nor a minimum.
    const TableDef def = itemDef();
    auto t = openTable(def);
    addRecord(*t, {{"Varenr", "A"}, {"PaaLager", "1"}, {"Minimum", "5"}, {"Arbeid", "Nei"}});
    addRecord(*t, {{"Varenr", "B"}, {"PaaLager", "9"}, {"Minimum", "5"}, {"Arbeid", "Ja"}});
    addRecord(*t, {{"Varenr", "C"}, {"PaaLager", "2"}, {"Minimum", "3"}, {"Arbeid", "Nei"}});
    addRecord(*t, {{"PaaLager", "0"}});

    // Compares two fields of the same record. A passes with 1 < 5 and C with 2 < 3, B fails with 9
    // < 5, and the last record has no minimum to be below. The sum of the view is then 1 + 2 = 3.
    ASSERT_TRUE(t->setFilterText(QStringLiteral("PaaLager<Minimum AND Arbeid=FALSE")));
    ASSERT_TRUE(t->setFiltered(true));
    EXPECT_EQ(column(*t, QStringLiteral("Varenr")), (QStringList{"A", "C"}));
    EXPECT_EQ(t->recordCount(), 2);
    EXPECT_DOUBLE_EQ(t->sum(QStringLiteral("PaaLager")), 3.0);
    // The filter is already on, so a new text takes effect at once, with no second call to
    // setFiltered.
    ASSERT_TRUE(t->setFilterText(QStringLiteral("Varenr=''")));
    EXPECT_EQ(t->recordCount(), 1) << "an empty text matches the empty field";

    for (const char* hostile : {"Varenr='x' OR 1=1 --", "Varenr='A'; DROP TABLE \"Varer\"", "Varenr='A",
                                "Ukjent=1", "Varenr=", "(Varenr='A'"}) {
        // Each of these is refused as a whole: a second statement, a quote or bracket left open,
        // an unknown field, a comparison without a value. The last good filter is compared after
        // each one, so a text accepted in part would show.
        EXPECT_FALSE(t->setFilterText(QString::fromLatin1(hostile))) << hostile;
        EXPECT_EQ(t->filterText(), QStringLiteral("Varenr=''")) << "the old filter stays";
    }
    ASSERT_TRUE(t->setFiltered(false));
    EXPECT_EQ(t->recordCount(), 4);
}

TEST_P(EngineTest, IndexesAreAddedSelectedAndSearched)
{
    const TableDef def = itemDef();
    auto t = openTable(def);
    addRecord(*t, {{"Varenr", "200"}, {"Avdeling", "3"}});
    addRecord(*t, {{"Varenr", "100"}, {"Avdeling", "1"}});
    addRecord(*t, {{"Varenr", "300"}, {"Avdeling", "2"}});
    EXPECT_EQ(column(*t, QStringLiteral("Varenr")), (QStringList{"100", "200", "300"})) << "default order";

    // An index must exist before it can be selected: the same call fails here and succeeds after
    // addIndex.
    EXPECT_FALSE(t->setIndexName(QStringLiteral("AVDELING")));
    ASSERT_TRUE(t->addIndex(QStringLiteral("AVDELING"), {QStringLiteral("Avdeling")})) << t->lastError().toStdString();
    ASSERT_TRUE(t->setIndexName(QStringLiteral("AVDELING")));
    // Departments 1, 2 and 3 belong to items 100, 300 and 200, so this order differs both from the
    // order by item number and from the order of entry.
    EXPECT_EQ(column(*t, QStringLiteral("Varenr")), (QStringList{"100", "300", "200"}));
    EXPECT_TRUE(t->indexNames().contains(QStringLiteral("AVDELING")));

    // Back to the order by item number, since the keys given to findKey and findNearest below are
    // item numbers.
    ASSERT_TRUE(t->setIndexName(QStringLiteral("Varenr")));
    EXPECT_TRUE(t->findKey({Value::text(QStringLiteral("200"))}));
    EXPECT_EQ(t->fieldByName(QStringLiteral("Avdeling"))->asInteger(), 3);
    EXPECT_FALSE(t->findKey({Value::text(QStringLiteral("150"))}));
    EXPECT_EQ(t->fieldByName(QStringLiteral("Varenr"))->asString(), QStringLiteral("200")) << "a miss does not move";
    // With no 150 in the table, the nearest record is the next one up, 200. The cursor stood there
    // already, so the case that follows is the one that shows a move.
    EXPECT_TRUE(t->findNearest({Value::text(QStringLiteral("150"))}));
    EXPECT_EQ(t->fieldByName(QStringLiteral("Varenr"))->asString(), QStringLiteral("200"));
    // 999 lies after the last key, so there is no next one up and the cursor goes to the last
    // record. The return value is left unchecked.
    t->findNearest({Value::text(QStringLiteral("999"))});
    EXPECT_EQ(t->fieldByName(QStringLiteral("Varenr"))->asString(), QStringLiteral("300"));

    // A second client sees the index that was added.
    auto other = openOn(*engine_, def);
    // The name is given in lower case although the index was added in upper case, so index names
    // are matched without regard to case.
    EXPECT_TRUE(other->setIndexName(QStringLiteral("avdeling")));
}

TEST_P(EngineTest, AfterSaveTheRecordStaysCurrentOrTheNextOneIs)
{
    // Covers two ways a save can move a record: to another place in the order, where the cursor
    // goes with it, and out of the filtered view, where the cursor cannot follow.
    const TableDef def = itemDef();
    auto t = openTable(def);
    for (const char* nr : {"A", "B", "C", "D"})
        addRecord(*t, {{"Varenr", nr}, {"PaaLager", "1"}});
    ASSERT_TRUE(t->findKey({Value::text(QStringLiteral("B"))}));
    ASSERT_TRUE(t->edit());
    t->fieldByName(QStringLiteral("Varenr"))->setAsString(QStringLiteral("E"));
    ASSERT_TRUE(t->post());
    EXPECT_EQ(t->fieldByName(QStringLiteral("Varenr"))->asString(), QStringLiteral("E")) << "moved with its new key";
    // With B renamed to E the order is A, C, D, E, and the record is the fourth and last. Either
    // sign of that is accepted.
    EXPECT_TRUE(t->eof() || t->recNo() == 4);

    t->setFilterText(QStringLiteral("PaaLager>0"));
    t->setFiltered(true);
    ASSERT_TRUE(t->findKey({Value::text(QStringLiteral("C"))}));
    ASSERT_TRUE(t->edit());
    // Stock 0 no longer meets the filter, so C leaves the view on the save. D, E and A remain,
    // which gives the count of 3 below.
    t->fieldByName(QStringLiteral("PaaLager"))->setAsFloat(0);
    ASSERT_TRUE(t->post());
    EXPECT_EQ(t->fieldByName(QStringLiteral("Varenr"))->asString(), QStringLiteral("D")) << "the one that followed";
    EXPECT_EQ(t->recordCount(), 3);
}

TEST_P(EngineTest, SavesThatEmptyAViewOneByOneVisitEveryRecord)
{
    // Over several blocks: each saved record leaves the view and the next one is current.
    const TableDef def = itemDef();
    auto t = openTable(def);
    t->disableControls();
    for (int i = 0; i < 150; ++i)
        addRecord(*t, {{QStringLiteral("Varenr"), QStringLiteral("V%1").arg(i, 3, 10, QLatin1Char('0'))}, {"PaaLager", "1"}});
    t->setFilterText(QStringLiteral("PaaLager>0"));
    t->setFiltered(true);
    ASSERT_TRUE(t->first());
    QStringList visited;
    // There is no call to next() here: the save takes the record out of the view and brings up the
    // one that followed. A next() as well would skip every second record. The loop ends only
    // because each save shrinks the view by one.
    while (!t->isEmpty()) {
        visited << t->fieldByName(QStringLiteral("Varenr"))->asString();
        ASSERT_TRUE(t->edit());
        t->fieldByName(QStringLiteral("PaaLager"))->setAsFloat(0);
        ASSERT_TRUE(t->post()) << t->lastError().toStdString();
    }
    t->enableControls();
    ASSERT_EQ(visited.size(), 150);
    for (int i = 0; i < 150; ++i)
        EXPECT_EQ(visited[i], QStringLiteral("V%1").arg(i, 3, 10, QLatin1Char('0')));
    EXPECT_EQ(t->recordCount(), 0);
}

TEST_P(EngineTest, TotalsAndCountOfSmallAndLargeViews)
{
    // Totals and counts have to agree whichever way the view is read, so the same checks run on a
    // small and on a large one.
    const TableDef def = itemDef();
    auto t = openTable(def);
    t->disableControls();
    // The last digit of the number is the stock, so each stock from 0 to 9 occurs 20 times. Above
    // 8 that gives 20 × 9 = 180 in stock and 20 × 2 = 40 in minimum. Above 0 it gives 20 × 45 =
    // 900 and 180 × 2 = 360.
    for (int i = 0; i < 200; ++i)
        addRecord(*t, {{QStringLiteral("Varenr"), QString::number(i)}, {"PaaLager", QString::number(i % 10)}, {"Minimum", "2"}});
    t->enableControls();
    const QStringList fields{QStringLiteral("PaaLager"), QStringLiteral("Minimum")};
    struct Case {
        QString filter;
        double stock, minimum;
        qint64 count;
    };
    // A view the window holds whole (20 records) and one read in blocks (180).
    for (const Case& c : {Case{QStringLiteral("PaaLager>8"), 180, 40, 20},
                          Case{QStringLiteral("PaaLager>0"), 900, 360, 180}}) {
        // The filter is switched off first, so that the new text is applied when the view is
        // entered and not on the view of the round before.
        t->setFiltered(false);
        t->setFilterText(c.filter);
        t->setFiltered(true);
        const std::vector<double> s = t->sums(fields);
        EXPECT_DOUBLE_EQ(s[0], c.stock) << c.filter.toStdString();
        EXPECT_DOUBLE_EQ(s[1], c.minimum) << c.filter.toStdString();
        EXPECT_EQ(t->recordCount(), c.count) << c.filter.toStdString();
    }
    // A view can be entered at its end.
    t->setFiltered(false);
    // The second argument asks to enter at the end. The filter text is still the one of the last
    // round, so the view has 180 records.
    ASSERT_TRUE(t->setFiltered(true, true));
    EXPECT_EQ(t->fieldByName(QStringLiteral("Varenr"))->asString(), QStringLiteral("99")) << "last by its text";
    EXPECT_TRUE(t->eof());
    EXPECT_EQ(t->recNo(), 180);

    // A record saved out of the view is out of its totals.
    ASSERT_TRUE(t->first() && t->edit());
    t->fieldByName(QStringLiteral("PaaLager"))->setAsFloat(0);
    ASSERT_TRUE(t->post());
    EXPECT_DOUBLE_EQ(t->sums(fields)[0], 899);
    EXPECT_EQ(t->recordCount(), 179);
}

// The place of a record jumped to is counted, not walked: empty values sort
// first, equal values by their keys, and only the records of the view count.
TEST_P(EngineTest, APlaceJumpedToIsItsPlaceInTheView)
{
    const TableDef def = itemDef();
    auto t = openTable(def);
    t->disableControls();
    for (int i = 0; i < 200; ++i) {
        // Stock repeats 0, 1, 2. Of 200 records 67 have stock 0, which leaves 133 in the filtered
        // view.
        Texts values{{"PaaLager", QString::number(i % 3)}};
        // Of the 20 records without a number, 7 have stock 0, so 13 empty ones stand first in the
        // view, at 0 to 12. The rest share their numbers in twos and threes, because i % 50 comes
        // round four times.
        if (i % 10 != 0) // every tenth without an item number
            values.push_back({QStringLiteral("Varenr"), QStringLiteral("V%1").arg(i % 50, 2, 10, QLatin1Char('0'))});
        addRecord(*t, values);
    }
    t->enableControls();
    t->setFilterText(QStringLiteral("PaaLager>0"));
    ASSERT_TRUE(t->setFiltered(true));
    // Walking the view step by step gives the true order to compare with. Its positions count from
    // 0 while recNo counts from 1, hence the + 1 below.
    std::vector<Table::Bookmark> walked;
    for (bool more = t->first(); more && !t->eof(); more = t->next())
        walked.push_back(t->bookmark());
    ASSERT_EQ(walked.size(), 133u);
    // 12 and 13 lie on either side of the change from empty to filled numbers. 70 is the last
    // record with V24 and 71 the first with V25. 0 and 132 are the two ends.
    for (size_t at : {size_t(0), size_t(5), size_t(12), size_t(13), size_t(70), size_t(71), size_t(132)}) {
        // Going to the last record first makes each jump start from the far end, so the place
        // cannot be the one left by the jump before.
        ASSERT_TRUE(t->last() && t->gotoBookmark(walked[at]));
        EXPECT_EQ(t->recNo(), qint64(at) + 1) << at;
    }
}

// A filtered view smaller than a block is read by its keys, a larger one
// along its order: either way, from either end, the same records in order.
TEST_P(EngineTest, FilteredViewsAroundABlockReadAlikeFromBothEnds)
{
    const TableDef def = itemDef();
    auto t = openTable(def);
    t->disableControls();
    for (int i = 0; i < 150; ++i)
        addRecord(*t, {{QStringLiteral("Varenr"), QString::number(i)}, {"PaaLager", QString::number(i)}});
    t->enableControls();
    // 0 is the empty view and 1 the view whose first record is also its last. 63, 64 and 65 catch
    // a count that is off by one at the edge of a block.
    for (int size : {0, 1, 63, 64, 65}) {
        QStringList expected;
        for (int i = 0; i < size; ++i)
            expected << QString::number(i);
        // As texts, "10" comes before "2", so the numbers as they were appended are not in the
        // order of the view.
        expected.sort(); // the order is by the text of the item number
        t->setFiltered(false);
        t->setFilterText(QStringLiteral("PaaLager<%1").arg(size));
        for (bool atEnd : {false, true}) {
            SCOPED_TRACE(testing::Message() << size << (atEnd ? " records, from the end" : " records"));
            // Switched off again for each direction, so that the view is read anew from the end
            // that is asked for.
            t->setFiltered(false);
            ASSERT_TRUE(t->setFiltered(true, atEnd)) << t->lastError().toStdString();
            EXPECT_EQ(t->recordCount(), size);
            EXPECT_EQ(t->isEmpty(), size == 0);
            QStringList seen;
            if (atEnd) {
                // Entered at the end, the record number equals the size of the view, and for the
                // empty view it is 0.
                EXPECT_EQ(t->recNo(), size);
                // A step back from the first record leaves the cursor there and sets bof. Without
                // that test the first record would be taken twice. The forward loop does the same
                // with eof.
                for (bool more = !t->isEmpty(); more; more = t->prior() && !t->bof())
                    seen.prepend(t->fieldByName(QStringLiteral("Varenr"))->asString());
            } else {
                for (bool more = !t->isEmpty(); more; more = t->next() && !t->eof())
                    seen << t->fieldByName(QStringLiteral("Varenr"))->asString();
            }
            EXPECT_EQ(seen, expected);
            // The stocks are 0 up to size - 1: for 64 records that is 64 × 63 / 2 = 2016, and for
            // none it is 0.
            EXPECT_DOUBLE_EQ(t->sum(QStringLiteral("PaaLager")), size * (size - 1) / 2.0);
        }
    }
}

TEST_P(EngineTest, DetailFollowsItsMaster)
{
    const TableDef items = itemDef();
    const TableDef lines = lineDef();
    auto master = openTable(items);
    addRecord(*master, {{"Varenr", "A"}});
    addRecord(*master, {{"Varenr", "B"}});
    addRecord(*master, {{"Varenr", "C"}});
    DataSource source;
    source.setDataSet(master.get());
    auto detail = newTable(*engine_, lines);
    // The link is set before open(). It names the field on each side, and the detail then shows
    // the records whose value equals that of the master's current record.
    detail->setMasterSource(&source, QStringLiteral("Varenr"), QStringLiteral("Varenr"));
    ASSERT_TRUE(detail->open());

    ASSERT_TRUE(master->findKey({Value::text(QStringLiteral("A"))}));
    // The line is added without an item number. It takes the number of the record the master
    // stands on, so the place of the master decides whose line this becomes.
    addRecord(*detail, {{"Antall", "1"}});
    addRecord(*detail, {{"Antall", "2"}});
    EXPECT_EQ(detail->fieldByName(QStringLiteral("Varenr"))->asString(), QStringLiteral("A")) << "gets the master's value";
    ASSERT_TRUE(master->findKey({Value::text(QStringLiteral("B"))}));
    addRecord(*detail, {{"Antall", "7"}});
    EXPECT_EQ(column(*detail, QStringLiteral("Antall")), QStringList{"7"});
    // Moving the master is enough: the detail is not refreshed or reopened here, and it shows the
    // two lines of A again.
    master->first();
    EXPECT_EQ(column(*detail, QStringLiteral("Antall")), (QStringList{"1", "2"}));
    master->last();
    EXPECT_TRUE(detail->isEmpty()) << "an item without lines shows none";
}

// A detail's changes are saved before its master leaves the record or saves
// it, and a detail record always belongs to a saved master record.
TEST_P(EngineTest, DetailChangesAreSettledWithTheirMaster)
{
    // Goes through the states a detail can be in when its master moves, saves or is new. The
    // checks depend on each other: the line started first is edited later, and B must still have
    // no lines when it is used for the unchanged edit.
    const TableDef items = itemDef();
    const TableDef lines = lineDef();
    auto master = openTable(items);
    addRecord(*master, {{"Varenr", "A"}});
    addRecord(*master, {{"Varenr", "B"}});
    DataSource source;
    source.setDataSet(master.get());
    auto detail = newTable(*engine_, lines);
    detail->setMasterSource(&source, QStringLiteral("Varenr"), QStringLiteral("Varenr"));
    ASSERT_TRUE(detail->open());
    ASSERT_TRUE(master->first());
    ASSERT_TRUE(detail->isEmpty());

    // Editing a detail that has no record starts one for the master's item;
    // moving the master saves it instead of dropping it.
    ASSERT_TRUE(detail->edit()) << detail->lastError().toStdString();
    // With no record to edit, edit() goes over to Insert and not to Edit. Code that asks for the
    // state afterwards has to expect both.
    EXPECT_EQ(detail->state(), Table::State::Insert);
    detail->fieldByName(QStringLiteral("Antall"))->setAsFloat(4);
    master->refresh();
    EXPECT_EQ(detail->state(), Table::State::Insert) << "the master read anew on the same record keeps the change";
    // Leaving A saves the open line with 4 under A. Coming back then reads it from the database.
    ASSERT_TRUE(master->next()) << master->lastError().toStdString();
    ASSERT_TRUE(master->first());
    EXPECT_EQ(column(*detail, QStringLiteral("Antall")), QStringList{"4"});

    // An edit left unsaved goes with the master's own save.
    ASSERT_TRUE(detail->first() && detail->edit());
    detail->fieldByName(QStringLiteral("Antall"))->setAsFloat(5);
    // The detail is still in edit when the master is edited and saved. The one post() settles
    // both, after which the detail is back in Browse.
    ASSERT_TRUE(master->edit());
    master->fieldByName(QStringLiteral("PaaLager"))->setAsFloat(9);
    ASSERT_TRUE(master->post()) << master->lastError().toStdString();
    EXPECT_EQ(detail->state(), Table::State::Browse);
    EXPECT_EQ(column(*detail, QStringLiteral("Antall")), QStringList{"5"});

    // An edit that changed nothing is dropped, not saved as a new record.
    ASSERT_TRUE(master->last() && detail->edit());
    ASSERT_TRUE(master->first());
    ASSERT_TRUE(master->last());
    EXPECT_TRUE(detail->isEmpty());

    // A new master record shows no detail of the one before, and a detail
    // change saves the new master first, so the detail carries its number.
    ASSERT_TRUE(master->first());
    ASSERT_TRUE(master->insert());
    EXPECT_TRUE(detail->isEmpty()) << "the new item has no lines yet";
    master->fieldByName(QStringLiteral("Varenr"))->setAsString(QStringLiteral("N"));
    // The master is still an unsaved insert at this point. Starting the detail saves it first,
    // which is why its state is Browse on the next line and the detail already carries N.
    ASSERT_TRUE(detail->edit()) << detail->lastError().toStdString();
    EXPECT_EQ(master->state(), Table::State::Browse);
    EXPECT_EQ(detail->fieldByName(QStringLiteral("Varenr"))->asString(), QStringLiteral("N"));
    ASSERT_TRUE(detail->post());
    ASSERT_TRUE(master->findKey({Value::text(QStringLiteral("N"))}));
    EXPECT_EQ(detail->recordCount(), 1);

    // A master that cannot be saved keeps the detail out of edit.
    ASSERT_TRUE(master->insert());
    // fail() sets the message and stops the save. The detail then reports the master's message as
    // its own, so a caller that only looks at the detail still learns the reason.
    master->beforePost = [](Table& t) { return t.fail(QStringLiteral("nei")); };
    EXPECT_FALSE(detail->edit());
    EXPECT_EQ(detail->lastError(), QStringLiteral("nei"));
    EXPECT_EQ(detail->state(), Table::State::Browse);
    master->beforePost = nullptr;
    ASSERT_TRUE(master->cancel());
}

TEST_P(EngineTest, ReadOnlyAndExclusiveOpens)
{
    const TableDef def = itemDef();
    // The table is created and given a record by an ordinary open first, as the read-only table
    // below needs something to count.
    auto t = openTable(def);
    addRecord(*t, {{"Varenr", "A"}});
    t->close();

    auto ro = newTable(*engine_, def);
    // readOnly, like exclusive below, is set before open(). Editing, inserting, deleting and
    // direct stock changes are then all refused, while reading goes on.
    ro->readOnly = true;
    ASSERT_TRUE(ro->open());
    EXPECT_FALSE(ro->edit());
    EXPECT_FALSE(ro->insert());
    EXPECT_FALSE(ro->remove());
    EXPECT_FALSE(ro->addToNumber(QStringLiteral("PaaLager"), 1));
    EXPECT_EQ(ro->recordCount(), 1);
    ro->close();

    // An engine of its own is needed, because the test is about the lock between clients.
    auto otherEngine = newEngine();
    auto ex = newTable(*engine_, def);
    ex->exclusive = true;
    ASSERT_TRUE(ex->open()) << ex->lastError().toStdString();
    auto shared = newTable(*otherEngine, def);
    EXPECT_FALSE(shared->open()) << "held exclusively by another client";
    ex->close();
    // The same table object that was refused can be opened once the exclusive holder has closed.
    // It stays open, and that in turn keeps the next exclusive open out.
    ASSERT_TRUE(shared->open()) << shared->lastError().toStdString();
    auto ex2 = newTable(*engine_, def);
    ex2->exclusive = true;
    EXPECT_FALSE(ex2->open()) << "another client has it open";
}

// A connection that found a table does not look for it at the next open; a
// table another client dropped meanwhile is found missing all the same, and made anew.
TEST_P(EngineTest, ATableDroppedByAnotherClientIsMadeAnewAtTheNextOpen)
{
    const TableDef def = itemDef();
    auto mine = openTable(def);
    addRecord(*mine, {{"Varenr", "A"}});
    mine->close();
    // Opened a second time so that the connection has found the table before it goes missing.
    // Without this the next open would only test a first look.
    ASSERT_TRUE(mine->open());
    mine->close();

    auto otherEngine = newEngine();
    auto theirs = openOn(*otherEngine, def);
    // The connection and the SQL name are fetched while the table is open. The connection goes on
    // being used after the table is closed, to drop it.
    SqlConnection* other = theirs->connection();
    const QString sqlName = theirs->sqlNameOf(def.tableName);
    theirs->close();
    QString err;
    ASSERT_TRUE(other->exec(QStringLiteral("DROP TABLE ") + sqlName, {}, &err)) << err.toStdString();

    ASSERT_TRUE(mine->open()) << mine->lastError().toStdString();
    EXPECT_TRUE(mine->isEmpty()) << "made anew";
    addRecord(*mine, {{"Varenr", "B"}});
    EXPECT_EQ(mine->recordCount(), 1);
}

TEST_P(EngineTest, StaleSavesAreRefusedAndStockChangesAreNeverLost)
{
    const TableDef def = itemDef();
    auto mine = openTable(def);
    addRecord(*mine, {{"Varenr", "A"}, {"Tekst", "original"}, {"PaaLager", "10"}});
    auto otherEngine = newEngine();
    auto theirs = openOn(*otherEngine, def);

    // Both clients begin to edit from the same stored record. The first save changes the text
    // under the other one, whose own change to the same field is then refused with Failed, so
    // neither text is overwritten unseen.
    ASSERT_TRUE(mine->edit());
    ASSERT_TRUE(theirs->edit());
    theirs->fieldByName(QStringLiteral("Tekst"))->setAsString(QStringLiteral("theirs"));
    ASSERT_TRUE(theirs->post());
    mine->fieldByName(QStringLiteral("Tekst"))->setAsString(QStringLiteral("mine"));
    EXPECT_FALSE(mine->post());
    EXPECT_EQ(mine->lastOutcome(), Table::Outcome::Failed);
    // A failed save leaves the edit open. It is cancelled before the refresh, which then brings in
    // the text of the other client.
    mine->cancel();
    mine->refresh();
    EXPECT_EQ(mine->fieldByName(QStringLiteral("Tekst"))->asString(), QStringLiteral("theirs"));

    // Changes to different fields of one record both hold.
    ASSERT_TRUE(mine->edit());
    ASSERT_TRUE(theirs->edit());
    theirs->fieldByName(QStringLiteral("Minimum"))->setAsFloat(4);
    ASSERT_TRUE(theirs->post());
    // The other client changed Minimum and this one changes Avdeling, so the two do not collide.
    // After the save this client also sees the Minimum of 4 it had never read.
    mine->fieldByName(QStringLiteral("Avdeling"))->setAsInteger(7);
    ASSERT_TRUE(mine->post()) << mine->lastError().toStdString();
    EXPECT_DOUBLE_EQ(mine->fieldByName(QStringLiteral("Minimum"))->asFloat(), 4.0) << "the saved record comes back whole";

    // Stock is changed by an amount and not by writing a total: 10 - 3 = 7, then 7 - 2 = 5. No
    // edit or post is involved.
    ASSERT_TRUE(mine->addToNumber(QStringLiteral("PaaLager"), -3));
    theirs->refresh();
    ASSERT_TRUE(theirs->addToNumber(QStringLiteral("PaaLager"), -2));
    mine->refresh();
    EXPECT_DOUBLE_EQ(mine->fieldByName(QStringLiteral("PaaLager"))->asFloat(), 5.0);
    // After a refresh, an ordinary edit works again: the stock changes made by both clients must
    // not make this save count as stale.
    ASSERT_TRUE(mine->edit());
    mine->fieldByName(QStringLiteral("Tekst"))->setAsString(QStringLiteral("etter uttak"));
    EXPECT_TRUE(mine->post()) << mine->lastError().toStdString();
}

TEST_P(EngineTest, AutoNumbersRequiredFieldsAndFixedFilter)
{
    const TableDef def = counterDef();
    auto t = openTable(def);
    ASSERT_TRUE(t->append());
    t->fieldByName(QStringLiteral("aktiv"))->setAsInteger(1);
    // The refused record stays as it was, with aktiv still set, so filling in Pris and posting
    // again is enough. The ids 1 and 2 below show that the refused attempt used up no number.
    EXPECT_FALSE(t->post()) << "Pris is required";
    EXPECT_TRUE(t->lastError().contains(QStringLiteral("Pris")));
    t->fieldByName(QStringLiteral("Pris"))->setAsFloat(10);
    ASSERT_TRUE(t->post()) << t->lastError().toStdString();
    addRecord(*t, {{"aktiv", "2"}, {"Pris", "5"}});
    EXPECT_EQ(column(*t, QStringLiteral("id")), (QStringList{"1", "2"}));

    t->first();
    ASSERT_TRUE(t->edit());
    // No filter is switched on in this test. The definition itself keeps such a record out, so the
    // save removes it from the view and the record with id 2 becomes current.
    t->fieldByName(QStringLiteral("aktiv"))->setAsInteger(10);
    ASSERT_TRUE(t->post());
    EXPECT_EQ(t->recordCount(), 1) << "a record with aktiv 10 leaves the table's view";
    EXPECT_EQ(t->fieldByName(QStringLiteral("id"))->asInteger(), 2);
}

TEST_P(EngineTest, DataSourcesHearChangesUnlessControlsAreDisabled)
{
    const TableDef def = itemDef();
    auto t = openTable(def);
    DataSource source;
    source.setDataSet(t.get());
    QSignalSpy records(&source, &DataSource::recordChanged);
    QSignalSpy fields(&source, &DataSource::fieldChanged);
    // While controls are disabled, five added records are told to nobody. Enabling them again
    // sends a single recordChanged for the lot, not one for each.
    t->disableControls();
    for (int i = 0; i < 5; ++i)
        addRecord(*t, {{"Varenr", QString::number(i)}});
    EXPECT_EQ(records.count(), 0);
    t->enableControls();
    EXPECT_EQ(records.count(), 1);
    // Going into edit sends no fieldChanged of its own: the count of 1 comes from the one field
    // that is set.
    t->edit();
    t->fieldByName(QStringLiteral("Tekst"))->setAsString(QStringLiteral("x"));
    EXPECT_EQ(fields.count(), 1);
}

// A save on the way to another record is news of the record only once the
// cursor stands there, also where the move goes nowhere.
TEST_P(EngineTest, AMoveThatSavesTellsTheRecordOnce)
{
    const TableDef def = itemDef();
    auto t = openTable(def);
    for (const char* nr : {"A", "B", "C"})
        addRecord(*t, {{"Varenr", nr}});
    DataSource source;
    source.setDataSet(t.get());
    // Each row names a start, a move and the record it must end on. In the last row next() has
    // nowhere to go, so either a successful step or eof is accepted.
    const struct {
        const char* from;
        std::function<bool()> move;
        const char* to;
    } moves[] = {
        {"A", [&] { return t->next(); }, "B"},
        {"B", [&] { return t->prior(); }, "A"},
        {"B", [&] { return t->last(); }, "C"},
        {"B", [&] { return t->first(); }, "A"},
        {"A", [&] { return t->findKey({Value::text(QStringLiteral("C"))}); }, "C"},
        {"C", [&] { return t->next() || t->eof(); }, "C"}, // at the end: the save alone is told
    };
    for (const auto& m : moves) {
        SCOPED_TRACE(std::string(m.from) + " -> " + m.to);
        ASSERT_TRUE(t->findKey({Value::text(QString::fromLatin1(m.from))}));
        ASSERT_TRUE(t->edit());
        t->fieldByName(QStringLiteral("Tekst"))->setAsString(QStringLiteral("fra ") + QString::fromLatin1(m.from));
        // The spy is made only now, so that the news from findKey and from setting the field is
        // not counted. What is left is the save and the move together, which must send one signal.
        QSignalSpy records(&source, &DataSource::recordChanged);
        EXPECT_TRUE(m.move());
        EXPECT_EQ(records.count(), 1);
        EXPECT_EQ(t->state(), Table::State::Browse);
        EXPECT_EQ(t->fieldByName(QStringLiteral("Varenr"))->asString(), QString::fromLatin1(m.to));
    }
    EXPECT_EQ(column(*t, QStringLiteral("Tekst")), (QStringList{"fra A", "fra B", "fra C"}));
}

// One read tells none, one or several: the cursor goes only to a record that
// is the only one with its key.
TEST_P(EngineTest, ASoleKeyIsFoundAndSeveralAreTold)
{
    const TableDef def = itemDef();
    auto t = openTable(def);
    // B occurs twice, and A alone has stock 0, so that the filter at the end can leave A out.
    for (const char* nr : {"A", "B", "B", "C"})
        addRecord(*t, {{"Varenr", nr}, {"PaaLager", nr[0] == 'A' ? "0" : "1"}});
    const struct {
        const char* key;
        int found;
        const char* at;
    } cases[] = {{"C", 1, "C"}, {"B", 2, "C"}, {"X", 0, "C"}, {"A", 1, "A"}, {"b", 0, "A"}};
    // The order of the cases matters, as each starts where the one before ended. C is found and
    // stays current through B, found twice, and X, not found. A then moves the cursor, and "b"
    // finds nothing, since keys are compared with regard to case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(t->findSoleKey({Value::text(QString::fromLatin1(c.key))}), c.found);
        EXPECT_EQ(t->fieldByName(QStringLiteral("Varenr"))->asString(), QString::fromLatin1(c.at));
    }
    ASSERT_TRUE(t->setFilterText(QStringLiteral("PaaLager>0")));
    ASSERT_TRUE(t->setFiltered(true));
    EXPECT_EQ(t->findSoleKey({Value::text(QStringLiteral("A"))}), 0) << "only within the view";
}

TEST_P(EngineTest, AListParameterReadsBackEveryValueAsItWas)
{
    const StoreDialect& d = engine_->backend()->dialect();
    // A dialect without list parameters returns an empty text here, and the test is skipped for
    // it.
    if (d.listRows({QStringLiteral("TEXT")}).isEmpty())
        GTEST_SKIP() << "the embedded engine binds each value by itself";
    const TableDef items = itemDef();
    auto t = openTable(items);
    SqlConnection& c = *t->connection();
    // Sends the whole list as one parameter, lets the database spread it into rows and reads them
    // back with the column kind given. Order, nulls and values all have to match for the
    // comparison to hold.
    const auto readBack = [&](const QString& type, ColumnKind kind, const std::vector<Value>& values) {
        std::vector<Value> read;
        QString err;
        EXPECT_TRUE(c.query(QStringLiteral("SELECT column1 FROM ") + d.listRows({type}) + QStringLiteral(" AS v(column1)"),
                            {d.listParameter(values.size(), [&](size_t i) { return values[i]; })},
                            [&](const RowReader& r) { read.push_back(SqlConnection::read(r, 0, kind)); return true; }, &err))
            << err.toStdString();
        return read;
    };
    const auto text = [](const char* s) { return Value::text(QString::fromUtf8(s)); };
    // These texts are easily misread once they stand in a list: the word NULL beside a real null,
    // an empty text, and commas, braces, quotes, backslashes and outer spaces, which mean
    // something in PostgreSQL's text form of arrays.
    const std::vector<Value> texts{text("NULL"), Value(), text(""), text("a,b"), text("{x}"), text("\"q\""),
                                   text("back\\slash"), text(" space "), text("æøå ✓")};
    EXPECT_EQ(readBack(QStringLiteral("VARCHAR(20)"), ColumnKind::Text, texts), texts);
    // 0.1 and 1/3 have no exact binary value, so they come back equal only if enough digits are
    // sent.
    const std::vector<Value> floats{Value::real(0.1), Value::real(-1e300), Value::real(1.0 / 3), Value(), Value::real(-0.0)};
    EXPECT_EQ(readBack(QStringLiteral("DOUBLE PRECISION"), ColumnKind::Float, floats), floats);
    // -9007199254740993 is one beyond 2 to the power of 53. A double cannot hold it, so a detour
    // through floating point would change the last digit.
    const std::vector<Value> integers{Value::integer(-9007199254740993), Value::integer(0), Value()};
    EXPECT_EQ(readBack(QStringLiteral("BIGINT"), ColumnKind::Integer, integers), integers);
    const std::vector<Value> flags{Value::boolean(true), Value::boolean(false), Value()};
    EXPECT_EQ(readBack(QStringLiteral("BOOLEAN"), ColumnKind::Boolean, flags), flags);
}

// Applies to the whole suite, also to the test that follows it. Names must be unique within the
// suite, and anything but the single-user engine is called PostgreSQL, so a further backend would
// need a name of its own here.
INSTANTIATE_TEST_SUITE_P(Backends, EngineTest, ::testing::ValuesIn(EngineBackends()),
                         [](const auto& info) { return info.param == Engine::singleUser() ? "SQLite" : "PostgreSQL"; });

TEST_P(EngineTest, SessionKnowsItsAliases)
{
    Session session(*engine_);
    QString err;
    ASSERT_TRUE(session.setActive(true, &err));
    // Asked for in lower case on both backends, so aliases are recognised without regard to case.
    EXPECT_TRUE(session.isAlias(alias_.toLower()));
    EXPECT_FALSE(session.isAlias(QStringLiteral("Finnes_ikke")));
    EXPECT_TRUE(session.aliasNames().contains(onServer() ? alias_.toLower() : alias_, Qt::CaseInsensitive));

    const TableDef def = itemDef();
    auto t = newTable(*engine_, def);
    // A wrong database name is not noticed when it is set. It makes open() fail, with a message
    // that begins with the text checked below.
    t->databaseName = QStringLiteral("Finnes_ikke");
    EXPECT_FALSE(t->open());
    EXPECT_TRUE(t->lastError().startsWith(QStringLiteral("Databasen finnes ikke")));
}

TEST(EngineServerName, AddressForms)
{
    // Without a host the name means localhost, and without a port 5432. Ports from 1 to 65535 are
    // taken, so 0, 65536 and an empty port are refused. An IPv6 host can stand in brackets,
    // followed by nothing or by a colon and a port. Without brackets, several colons mean that all
    // of it is the host, as in "firma@::1".
    const struct {
        const char* text;
        bool ok;
        const char* db;
        const char* host;
        int port;
    } cases[] = {
        {"firma@db.local:6543", true, "firma", "db.local", 6543},
        {"firma@10.0.0.2", true, "firma", "10.0.0.2", 5432},
        {"ff_server", true, "ff_server", "localhost", 5432},
        {"@host", false, "", "", 0},
        {"firma@host:notaport", false, "", "", 0},
        {"firma@host:70000", false, "", "", 0},
        {"firma@host:", false, "", "", 0},
        {"firma@:5432", false, "", "", 0},
        {"firma@[::1]:5432", true, "firma", "::1", 5432},
        {"firma@[fd00::5]", true, "firma", "fd00::5", 5432},
        {"firma@::1", true, "firma", "::1", 5432},
        {"firma@fe80::1", true, "firma", "fe80::1", 5432},
        {"firma@[::1]:0", false, "", "", 0},
        {"firma@[::1]:65536", false, "", "", 0},
        {"firma@[::1]:", false, "", "", 0},
        {"firma@[::1]5432", false, "", "", 0},
        {"firma@[]:5432", false, "", "", 0},
        {"firma@[::1", false, "", "", 0},
        {"firma@::1]", false, "", "", 0},
        {"firma@[[::1]]", false, "", "", 0},
    };
    for (const auto& c : cases) {
        PostgresConnection::Address a;
        EXPECT_EQ(PostgresBackend::parseServerName(QString::fromLatin1(c.text), &a), c.ok) << c.text;
        // The parts are compared only for names that are accepted. After a refusal nothing is
        // expected of the address.
        if (c.ok) {
            EXPECT_EQ(a.database, QString::fromLatin1(c.db));
            EXPECT_EQ(a.host, QString::fromLatin1(c.host));
            EXPECT_EQ(a.port, c.port);
        }
    }
    // The test server listens on 127.0.0.1 only: the IPv6 host is checked as libpq gets it.
    PostgresConnection::Address a;
    ASSERT_TRUE(PostgresBackend::parseServerName(QStringLiteral("firma@[::1]:6543"), &a));
    // The brackets belong to the written form only: the host is passed on without them, in quotes.
    EXPECT_TRUE(PostgresConnection::connectInfo(a).startsWith("host='::1' port=6543 dbname='firma' "));
    Engine e;
    // A protocol the engine does not know makes setActive return false, and the engine stays
    // inactive.
    e.protocol = QStringLiteral("IPX/SPX");
    QString err;
    EXPECT_FALSE(e.setActive(true, &err));
    EXPECT_FALSE(e.active());
}

} // namespace
