/*
 * Runs TVelgFirmaVindu with a prepared answer and checks the two results a caller reads after
 * exec(): Kunde for the choice and Avbrutt for a cancel. The item texts come from the settings
 * FirmaDef(1) and FirmaDef(2), written before a form is built. Without them both items are empty.
 */
#include "ModalAnswer.h"
#include "LoginFixture.h"

#include "app/IniStore.h"
#include "app/keys/FirmaKeys.h"
#include "data/Firmvelg.h"

#include <QRadioButton>

namespace {

using FirmvelgTest = LoginFixture;

TEST_F(FirmvelgTest, ChoiceAndCancelAreHeldForTheCaller)
{
    WriteIniString(ini::FirmaDef(1), QStringLiteral("Kunde"));
    WriteIniString(ini::FirmaDef(2), QStringLiteral("Leverandør"));
    const struct {
        bool second;
        const char* button; // nullptr: the title bar
        bool kunde, avbrutt;
    } cases[] = {
        {false, "O&k", true, false},
        {true, "O&k", false, false},
        {false, "&Avbryt", false, true},
        {false, nullptr, false, true},
    };
    for (const auto& c : cases) {
        TVelgFirmaVindu form;
        QStringList items;
        // Runs before the button is pressed, so the choice made here is the one the form takes
        // over.
        auto inspect = [&](QWidget*) {
            items = {form.Valg1->text(), form.Valg2->text()};
            (c.second ? form.Valg2 : form.Valg1)->setChecked(true);
        };
        if (c.button)
            AnswerModal(QString::fromUtf8(c.button), inspect);
        else
            CloseModal(inspect);
        form.exec();
        EXPECT_EQ(items, (QStringList{QStringLiteral("Kunde"), QStringLiteral("Leverandør")}));
        // Kunde is compared only after an accepted choice; its value in the two cancel rows is not
        // used.
        if (!c.avbrutt) {
            EXPECT_EQ(form.Kunde, c.kunde);
        }
        EXPECT_EQ(form.Avbrutt, c.avbrutt);
    }
}

TEST_F(FirmvelgTest, EmptySettingsGiveEmptyItems)
{
    TVelgFirmaVindu form;
    form.show();
    EXPECT_EQ(form.Valg1->text(), QString());
    EXPECT_EQ(form.Valg2->text(), QString());
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Registrer nytt firma"));
}

} // namespace
