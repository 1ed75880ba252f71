/*
 * Runs the dialog that chooses a database and checks which settings each way out of it writes. The
 * answer is registered before ChooseDatabaseDialog() is called, since that call returns only once
 * the dialog is closed.
 */
#include "ModalAnswer.h"
#include "LoginFixture.h"

#include "app/IniStore.h"
#include "app/keys/DatabaseKeys.h"
#include "app/keys/NetKeys.h"
#include "data/Dbdialog.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace {

using AliasdialogTest = LoginFixture;

// Cancel leaves NetAlias alone, yet still writes the last used database, with the alias that was
// stored before.
TEST_F(AliasdialogTest, ButtonsWriteTheAliasAndTheLastUsedDatabase)
{
    WriteIniString(ini::NetAlias, QStringLiteral("GAMMEL"));
    const struct {
        const char* button;
        bool result;
        const char* netAlias;
        const char* lastUsed;
    } cases[] = {
        {"&Avbryt", false, "GAMMEL", "GAMMEL"},
        {"Endre valgt tabell", true, "NY", "NY"},
        {"Endre alle tabeller", true, "NY", "NY"},
    };
    for (const auto& c : cases) {
        // Both settings are put back each round, because a round that accepts the dialog leaves NY
        // in them.
        WriteIniString(ini::NetAlias, QStringLiteral("GAMMEL"));
        WriteIniString(ini::DatabaseSistBrukt, QString());
        QString shownText;
        // Starts at -1, so a callback that did not run cannot pass for an empty list.
        int shownItems = -1;
        AnswerModal(QString::fromUtf8(c.button), [&](QWidget* w) {
            auto* d = static_cast<TAliasdialog*>(w);
            shownText = d->Aliasnavn->currentText();
            shownItems = d->Aliasnavn->count();
            d->Aliasnavn->setCurrentText(QStringLiteral("NY"));
        });
        EXPECT_EQ(ChooseDatabaseDialog(), c.result) << c.button;
        // The round before typed NY, so this also shows that the dialog starts from the stored
        // alias.
        EXPECT_EQ(shownText, QStringLiteral("GAMMEL"));
        EXPECT_EQ(shownItems, 0); // no data module, no aliases
        EXPECT_EQ(ReadIniString(ini::NetAlias), QString::fromUtf8(c.netAlias)) << c.button;
        EXPECT_EQ(ReadIniString(ini::DatabaseSistBrukt), QString::fromUtf8(c.lastUsed)) << c.button;
    }
}

TEST_F(AliasdialogTest, ClosingThroughTheTitleBarIsCancelAndStillWritesTheLastUsed)
{
    CloseModal();
    EXPECT_FALSE(ChooseDatabaseDialog());
    EXPECT_EQ(ReadIniString(ini::DatabaseSistBrukt), QStringLiteral("Tindravik"));
}

TEST_F(AliasdialogTest, OneDialogServesTheWholeRun)
{
    TAliasdialog* first = Aliasdialog();
    // The same object comes back, so whatever a caller changes on it is there for the next one.
    EXPECT_EQ(Aliasdialog(), first);
    EXPECT_EQ(first->windowTitle(), QStringLiteral("Koble til database:"));
    EXPECT_TRUE(first->BrukKnapp->isDefault());
    EXPECT_TRUE(first->Forklaring->text().startsWith(QStringLiteral("Velg hvilken database")));
}

} // namespace
