/*
 * Opens the information windows while a data module is in use and compares their labels with the
 * table's state and with what the engine says of itself. A TInfoDialog is made from a table that
 * the test has first filled, filtered or reopened, so the table's state has to be in place before
 * the dialog. The expected engine texts come from helpers that branch on onServer, because the
 * same tests run on SQLite and on PostgreSQL.
 */
#include "EngineFixture.h"
#include "ModuleFixture.h"

#include "data/tabell/Tableuni.h"
#include "info/Infobox.h"
#include "info/Infodlg.h"
#include "info/isysinfo.h"
#include "info/InfoLabel.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>

#include <sqlite3.h>

namespace {

// The information windows over a data module, on both engines.
class ModuleInfoTest : public ModuleFixture {
protected:
    // The fourth value is the stock that the PaaLager filter below works on: 3, 2 and 1.
    void threeItems()
    {
        addItem({QStringLiteral("A-1"), QStringLiteral("Rør 22 mm"), {}, 3, 10});
        addItem({QStringLiteral("B-2"), QStringLiteral("Bend"), {}, 2, 10});
        addItem({QStringLiteral("C-3"), QStringLiteral("Muffe"), {}, 1, 4});
    }

    // What the server says it runs, as the major version's prefix ("15.").
    QString serverMajor()
    {
        QString err;
        Value v;
        SqlConnection* c = engine->backend()->connection(alias, &err);
        // On failure a "?" is returned rather than an empty string, which every text would start
        // with, so the comparison fails as it should.
        if (!c || !c->queryValue(QStringLiteral("SELECT current_setting('server_version_num')"), {}, &v, &err))
            return QStringLiteral("?");
        // The server gives its version as one number with the major part above the last four
        // digits: 150004 / 10000 is 15, giving "15.". The point keeps a prefix from matching a
        // longer number.
        return QString::number(v.toText().toInt() / 10000) + QLatin1Char('.');
    }

    // SQLite is linked into the test, so its version can be compared exactly; for the server only
    // the major version is held fixed.
    void expectEngine(const QString& fileType)
    {
        if (onServer())
            EXPECT_TRUE(fileType.startsWith(QStringLiteral("PostgreSQL ") + serverMajor())) << fileType.toStdString();
        else
            EXPECT_EQ(fileType, QStringLiteral("SQLite ") + QString::fromLatin1(sqlite3_libversion()) + QStringLiteral(" tabell"));
        EXPECT_TRUE(fileType.endsWith(QStringLiteral(" tabell")));
    }
};

TEST_P(ModuleInfoTest, SharedWritableTableWithAnInactiveFilter)
{
    threeItems();
    // The text is set but the filter is not turned on. The dialog therefore counts all 3 records
    // and says "AV", and still shows the text.
    ASSERT_TRUE(items().setFilterText(QStringLiteral("Varenr='A-1'")));
    TInfoDialog d(items());

    EXPECT_EQ(d.windowTitle(), QStringLiteral("Database informasjon"));
    EXPECT_EQ(d.size(), QSize(629, 406));
    EXPECT_FALSE(d.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_EQ(d.Filnavn->text(), QStringLiteral("Varer"));
    expectEngine(d.FilType->text());
    EXPECT_EQ(d.Modus->text(), QStringLiteral("Les/Skriv"));
    EXPECT_EQ(d.Deling->text(), QStringLiteral("Delt"));
    EXPECT_EQ(d.AntallPoster->text(), QStringLiteral("3"));
    EXPECT_EQ(d.Filterstatus->text(), QStringLiteral("AV"));
    EXPECT_EQ(d.Filter->text(), QStringLiteral("Varenr='A-1'"));
    EXPECT_EQ(d.Database->text(), alias);
    if (onServer())
        EXPECT_EQ(d.Sesjon->text(), serverAddress());
    else
        EXPECT_EQ(QFileInfo(d.Sesjon->text()).canonicalFilePath(),
                  QFileInfo(dataRoot() + QStringLiteral("data/ff2/tabeller.sqlite")).canonicalFilePath());
    EXPECT_EQ(d.ComboBox1->currentText(), QStringLiteral("Databaseinformasjon"));
    // The dialog has not been shown, so isVisible would be false in any case; isVisibleTo tells
    // whether the memo would appear with it.
    EXPECT_FALSE(d.Memo1->isVisibleTo(&d));
    // Describing it changed nothing about the table.
    EXPECT_TRUE(items().isOpen());
    EXPECT_FALSE(items().filtered());
}

TEST_P(ModuleInfoTest, FilteredReadOnlyExclusiveTable)
{
    threeItems();
    // Closed and opened again round the two flags, so that the dialog describes a table that was
    // opened with them.
    items().close();
    items().readOnly = true;
    items().exclusive = true;
    ASSERT_TRUE(items().open()) << items().lastError().toStdString();
    ASSERT_TRUE(items().setFilterText(QStringLiteral("PaaLager>1")));
    ASSERT_TRUE(items().setFiltered(true));
    TInfoDialog d(items());
    EXPECT_EQ(d.Modus->text(), QStringLiteral("Skrivebeskyttet"));
    EXPECT_EQ(d.Deling->text(), QStringLiteral("Eksklusiv"));
    // Stock above 1 holds for 3 and 2 but not for 1, and the count follows the filter.
    EXPECT_EQ(d.AntallPoster->text(), QStringLiteral("2"));
    EXPECT_EQ(d.Filterstatus->text(), QStringLiteral("PÅ"));
    EXPECT_EQ(d.Filter->text(), QStringLiteral("PaaLager>1"));
}

TEST_P(ModuleInfoTest, ScriptsShowOverTheDescriptionAndFollowTheRecords)
{
    threeItems();
    TInfoDialog d(items());
    // Shown for real here, since the checks below use isVisible.
    d.show();

    d.ComboBox1->setCurrentText(QStringLiteral("SQL Create"));
    ASSERT_TRUE(d.Memo1->isVisible());
    EXPECT_EQ(d.Memo1->geometry(), d.MidtPanel->geometry());
    const QStringList create = d.Memo1->toPlainText().split(QLatin1Char('\n'));
    EXPECT_EQ(create.value(0), QStringLiteral("DROP TABLE IF EXISTS Varer;"));
    EXPECT_EQ(create.value(1), QStringLiteral("CREATE TABLE Varer ( id INT NOT NULL AUTO_INCREMENT, "));
    EXPECT_EQ(create.last(), QStringLiteral(" );"));
    EXPECT_EQ(d.Memo1->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(d.Memo1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);

    d.ComboBox1->setCurrentText(QStringLiteral("Databaseinformasjon"));
    EXPECT_FALSE(d.Memo1->isVisible());

    // Added while the dialog is open: the script chosen next must already have it.
    addItem({QStringLiteral("D-4"), QStringLiteral("O'Brien-kran"), {}, 5, 99});
    d.ComboBox1->setCurrentText(QStringLiteral("SQL Insert"));
    ASSERT_TRUE(d.Memo1->isVisible());
    const QStringList insert = d.Memo1->toPlainText().split(QLatin1Char('\n'));
    ASSERT_EQ(insert.size(), 8);
    for (int i = 0; i < 8; i += 2)
        EXPECT_TRUE(insert[i].startsWith(QStringLiteral("INSERT INTO Varer("))) << insert[i].toStdString();
    EXPECT_TRUE(insert[7].contains(QStringLiteral("'O\\'Brien-kran'"))) << insert[7].toStdString();

    // Back and forth: the script is made anew each time, not kept.
    d.ComboBox1->setCurrentText(QStringLiteral("SQL Create"));
    EXPECT_EQ(d.Memo1->toPlainText().split(QLatin1Char('\n')), create);
}

TEST_P(ModuleInfoTest, TableKeyShowsItModally)
{
    // Emptied first, so that a handler found afterwards can only have come from InstallTableInfo.
    ResetTableKeys();
    InstallTableInfo();
    ASSERT_TRUE(TableKeys().showTableInfo);
    QStringList texts;
    // The texts are gathered while the dialog is up; afterwards there may be no labels left to
    // ask.
    auto closed = AnswerModal(QStringLiteral("Ok"), [&](QWidget* w) {
        for (QLabel* l : w->findChildren<QLabel*>())
            texts << l->text();
    });
    TableKeys().showTableInfo(lines());
    EXPECT_TRUE(closed->answered);
    EXPECT_EQ(closed->title, QStringLiteral("Database informasjon"));
    EXPECT_TRUE(texts.contains(QStringLiteral("VAREUTAK")));
    EXPECT_TRUE(lines().isOpen());
    // The keys are shared beyond this fixture, so the handler is taken out again.
    ResetTableKeys();
}

TEST_P(ModuleInfoTest, AboutBoxAndSystemInformationNameTheEngineInUse)
{
    TAboutBox box;
    box.show();
    TSysInfoForm info;
    info.show();
    // Despite its name this label holds the engine's version, and the about box must give the same
    // one.
    const QString version = info.v_Flash->text();
    if (onServer()) {
        EXPECT_EQ(info.EngineLabel->text(), QStringLiteral("PostgreSQL versjon"));
        EXPECT_TRUE(version.startsWith(serverMajor())) << version.toStdString();
        EXPECT_EQ(box.Databaser->text(), QStringLiteral("Databaser: PostgreSQL ") + version);
    } else {
        EXPECT_EQ(info.EngineLabel->text(), QStringLiteral("SQLite versjon"));
        EXPECT_EQ(version, QString::fromLatin1(sqlite3_libversion()));
        EXPECT_EQ(box.Databaser->text(), QStringLiteral("Databaser: SQLite ") + version);
    }
    // Even while the idle timer has closed every table.
    module->CloseAllFiles();
    // A new window is needed, as one that has been shown keeps the values it read then.
    TSysInfoForm closed;
    closed.show();
    EXPECT_EQ(closed.v_Flash->text(), version);
}

INSTANTIATE_TEST_SUITE_P(Backends, ModuleInfoTest, ::testing::ValuesIn(EngineBackends()));

} // namespace
