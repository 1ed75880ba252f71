#include "RegisterFixture.h"
#include "QtPrinters.h"

#include "app/IniStore.h"
#include "app/keys/DatabaseKeys.h"
#include "app/keys/VareKeys.h"
#include "data/engine/Engine.h"
#include "data/tabell/Tableuni.h"
#include "items/LetUnit.h"
#include "widgets/DbGrid.h"
#include "widgets/DbGridModel.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QApplication>
#include <QTest>
#include <QTimer>

namespace {

QDate today()
{
    return QDate::currentDate();
}

class VelgvareTest : public RegisterFixture {
protected:
    void SetUp() override
    {
        RegisterFixture::SetUp();
        // A skip or fatal failure in the base SetUp ends just that function, so it has to be
        // tested again before items are added.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The items overlap on purpose. B-2 mentions A-1 in its text, all three texts contain
        // "rør" in some casing, and the third number is longer than a withdrawal line keeps. The
        // stocks are 10, 0 and 4.
        addItem({QStringLiteral("A-1"), QStringLiteral("Rør 22 mm"), QStringLiteral("hylle 4"), 10, 12.5});
        addItem({QStringLiteral("B-2"), QStringLiteral("Bend A-1 til rør"), QStringLiteral(""), 0, 3});
        addItem({QStringLiteral("LANGT-VARENUMMER-9"), QStringLiteral("Kobberrør"), QStringLiteral("lager"), 4, 7});
    }

    // The caption must match in full, ampersand included; otherwise the result is null.
    QAction* utvalg(const QString& caption)
    {
        for (QAction* a : form().UtvalgGroup->actions())
            if (a->text() == caption)
                return a;
        return nullptr;
    }

    // The lines of VAREUTAK as the database holds them, one field each.
    QStringList lineTexts(const char* field) { return fieldTexts(lines(), field); }

    // Opens the window in withdrawal mode and runs steps inside it.
    void withWindow(int mode, const std::function<void()>& steps)
    {
        // The steps are queued before the window opens, because the call below comes back only
        // when the window has closed. That also keeps the captured references valid while the
        // steps run. The steps have to close the window themselves, and an ASSERT in them leaves
        // the lambda but not the test.
        QTimer::singleShot(0, [&] { steps(); });
        VelgFraVareregister(mode, false);
    }
};

// The whole road: selection, search, quantity, "V&elg", and the line after the window.
TEST_P(VelgvareTest, BooksOneWithdrawalFromTheWindow)
{
    withWindow(1, [&] {
        ASSERT_TRUE(form().isVisible());
        utvalg(QStringLiteral("&Varer på lager"))->trigger();
        EXPECT_EQ(items().filterText(), QStringLiteral("PAALAGER>0"));
        search(QStringLiteral("a-1"), QStringLiteral("Finn første .."));
        EXPECT_EQ(currentNr(), QStringLiteral("A-1"));
        // Return in the grid only moves on to the quantity field. The second Return, in that
        // field, does the booking and closes the window.
        QTest::keyClick(form().DBGrid, Qt::Key_Return);
        EXPECT_EQ(form().focusWidget(), form().Antall);
        // The quantity is typed with a decimal comma, while the line fields read back with a
        // point. Stock goes from 10 to 7.5, and the total is 2.5 times 12.5, which is 31.25.
        form().Antall->setText(QStringLiteral("2,5"));
        QTest::keyClick(form().Antall, Qt::Key_Return);
    });
    EXPECT_FALSE(form().isVisible());
    EXPECT_DOUBLE_EQ(stockOf(QStringLiteral("A-1")), 7.5);
    EXPECT_EQ(items().fieldByName(QStringLiteral("SistUt"))->asDateTime().date(), today());
    EXPECT_EQ(lineTexts("VARENR"), QStringList{QStringLiteral("A-1")});
    EXPECT_EQ(lineTexts("TEKST1"), QStringList{QStringLiteral("Rør 22 mm")});
    EXPECT_EQ(lineTexts("TEKST2"), QStringList{QStringLiteral("hylle 4")});
    EXPECT_EQ(lineTexts("ENHET"), QStringList{QStringLiteral("stk")});
    EXPECT_EQ(lineTexts("SUM"), QStringList{QStringLiteral("12.5")});
    EXPECT_EQ(lineTexts("ANTALL"), QStringList{QStringLiteral("2.5")});
    EXPECT_EQ(lineTexts("TOTAL"), QStringList{QStringLiteral("31.25")});
    // The quantity is kept for the next opening.
    EXPECT_EQ(form().Antall->text(), QStringLiteral("2,5"));
}

// Ctrl+L, and "&Lagerbevegelser" in "&Rediger", show the current item's stock history.
TEST_P(VelgvareTest, TheStockHistoryOpensOverTheCurrentItem)
{
    withWindow(1, [&] {
        ASSERT_TRUE(module->FinnVareNr(QStringLiteral("A-1")));
        // Qt matches window shortcuts against the active window, so the form is made active before
        // the key is sent.
        QApplication::setActiveWindow(&form());
        // The closing of the dialog is arranged before the key press, since the dialog runs inside
        // that call. The shared result is filled in by the time the call returns.
        auto seen = CloseModal();
        QTest::keyClick(form().DBGrid, Qt::Key_L, Qt::ControlModifier);
        EXPECT_TRUE(seen->answered);
        EXPECT_TRUE(seen->title.startsWith(QStringLiteral("Lagerbevegelser A-1"))) << seen->title.toStdString();
        EXPECT_EQ(currentNr(), QStringLiteral("A-1"));
        QTest::keyClick(form().DBGrid, Qt::Key_Escape);
    });
    EXPECT_EQ(TakeUnexpectedModals(), QStringList());
}

TEST_P(VelgvareTest, EscapeAndCancelBookNothing)
{
    // Both ways out run in turn on the same data, so a booking by either would show in the stock
    // or the lines checked after the loop.
    for (const auto& leave : std::vector<std::function<void()>>{
             [&] { QTest::keyClick(form().DBGrid, Qt::Key_Escape); },
             [&] { form().AvbrytKnapp->click(); }}) {
        withWindow(1, [&] {
            ASSERT_TRUE(module->FinnVareNr(QStringLiteral("A-1")));
            leave();
        });
        EXPECT_FALSE(form().isVisible());
    }
    EXPECT_DOUBLE_EQ(stockOf(QStringLiteral("A-1")), 10);
    EXPECT_TRUE(lineTexts("VARENR").isEmpty());
}

TEST_P(VelgvareTest, QuantityTextsAndLongNumbers)
{
    struct Case {
        QString nr, quantity;
        double stockAfter;
        QString lineNr;
    };
    const Case cases[] = {
        {QStringLiteral("A-1"), QStringLiteral("-1"), 11, QStringLiteral("A-1")},
        {QStringLiteral("LANGT-VARENUMMER-9"), QStringLiteral("1"), 3, QStringLiteral("LANGT-VARENU")},
    };
    for (const Case& c : cases) {
        withWindow(1, [&] {
            ASSERT_TRUE(module->FinnVareNr(c.nr));
            form().Antall->setText(c.quantity);
            form().VelgKnapp->click();
        });
        EXPECT_DOUBLE_EQ(stockOf(c.nr), c.stockAfter) << c.quantity.toStdString();
        EXPECT_EQ(lineTexts("VARENR").constLast(), c.lineNr);
    }
    // A return stamps the day of withdrawal too.
    ASSERT_TRUE(module->FinnVareNr(QStringLiteral("A-1")));
    EXPECT_EQ(items().fieldByName(QStringLiteral("SistUt"))->asDateTime().date(), today());
    EXPECT_EQ(lineTexts("VARENR").size(), 2);
}

// "Hent" books only a number in the locale's form. Anything else, and 0, is
// refused before the window goes, whether by "V&elg" or by Enter in the box:
// a message says why, the focus is back in the box with its text selected,
// and nothing is booked (no stock, no line, no day of withdrawal).
TEST_P(VelgvareTest, AQuantityThatIsNoNumberIsRefusedAndBooksNothing)
{
    const QString notBooked = QStringLiteral("Ingenting er bokført.");
    const struct {
        QString text, message;
    } refused[] = {
        {QStringLiteral("1/2"), QStringLiteral("\"1/2\" er ikke et gyldig antall")},
        {QStringLiteral("2x3"), QStringLiteral("\"2x3\" er ikke et gyldig antall")},
        {QStringLiteral("12abc34"), QStringLiteral("\"12abc34\" er ikke et gyldig antall")},
        {QStringLiteral("1e3"), QStringLiteral("\"1e3\" er ikke et gyldig antall")},
        {QStringLiteral("abc"), QStringLiteral("\"abc\" er ikke et gyldig antall")},
        {QStringLiteral("NaN"), QStringLiteral("\"NaN\" er ikke et gyldig antall")},
        {QStringLiteral("2-3"), QStringLiteral("\"2-3\" er ikke et gyldig antall")},
        {QStringLiteral("1 00"), QStringLiteral("\"1 00\" er ikke et gyldig antall")},
        {QStringLiteral("1") + QString(400, QLatin1Char('0')),
         QStringLiteral("\"1") + QString(23, QLatin1Char('0')) + QChar(0x2026) + QStringLiteral("\" er ikke et gyldig antall")},
        {QStringLiteral("0"), QStringLiteral("Antallet kan ikke være 0")},
        {QStringLiteral("0,00"), QStringLiteral("Antallet kan ikke være 0")},
        {QStringLiteral("-0"), QStringLiteral("Antallet kan ikke være 0")},
        {QString(), QStringLiteral("Skriv antallet som skal tas ut")},
        {QStringLiteral("  "), QStringLiteral("Skriv antallet som skal tas ut")},
    };
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"V&elg", [&] { form().VelgKnapp->click(); }},
        {"Enter", [&] { QTest::keyClick(form().Antall, Qt::Key_Return); }},
    };
    for (const auto& c : refused) {
        for (const auto& [way, choose] : ways) {
            SCOPED_TRACE(c.text.toStdString() + " by " + way);
            withWindow(1, [&] {
                ASSERT_TRUE(module->FinnVareNr(QStringLiteral("A-1")));
                form().Antall->setText(c.text);
                form().DBGrid->setFocus();
                const auto seen = AnswerModal(QStringLiteral("O&k"));
                choose();
                EXPECT_TRUE(seen->answered);
                EXPECT_TRUE(seen->texts.contains(c.message)) << seen->texts.join(QLatin1Char('|')).toStdString();
                EXPECT_TRUE(seen->texts.contains(notBooked)) << seen->texts.join(QLatin1Char('|')).toStdString();
                EXPECT_TRUE(form().isVisible()) << "the window stays for the quantity to be corrected";
                EXPECT_EQ(form().focusWidget(), form().Antall);
                EXPECT_EQ(form().Antall->selectedText(), c.text);
                EXPECT_EQ(form().Antall->text(), c.text);
                form().AvbrytKnapp->click();
            });
            EXPECT_FALSE(form().isVisible());
            EXPECT_EQ(TakeUnexpectedModals(), QStringList());
        }
    }
    EXPECT_DOUBLE_EQ(stockOf(QStringLiteral("A-1")), 10);
    EXPECT_TRUE(lineTexts("VARENR").isEmpty());
    const std::optional<Value> sistUt = storedField(QStringLiteral("A-1"), "SistUt");
    ASSERT_TRUE(sistUt.has_value());
    EXPECT_TRUE(sistUt->isNull()) << "no day of withdrawal stamped";

    // The forms that book, as they did before; a minus puts stock back.
    const struct {
        QString text;
        double quantity;
    } booked[] = {
        {QStringLiteral("2"), 2},
        {QStringLiteral("2,5"), 2.5},
        {QStringLiteral("2.5"), 2.5},
        {QStringLiteral("1 000"), 1000},
        {QStringLiteral("1") + QChar(0x00A0) + QStringLiteral("000"), 1000}, // as the locale writes it
        {QStringLiteral("-1"), -1},
    };
    double stock = 10;
    for (const auto& b : booked) {
        for (const auto& [way, choose] : ways) {
            SCOPED_TRACE(b.text.toStdString() + " by " + way);
            withWindow(1, [&] {
                ASSERT_TRUE(module->FinnVareNr(QStringLiteral("A-1")));
                form().Antall->setText(b.text);
                choose();
            });
            EXPECT_FALSE(form().isVisible());
            stock -= b.quantity;
            EXPECT_DOUBLE_EQ(stockOf(QStringLiteral("A-1")), stock);
            EXPECT_EQ(lineTexts("ANTALL").constLast().toDouble(), b.quantity);
        }
    }
    EXPECT_EQ(lineTexts("VARENR").size(), 2 * int(std::size(booked)));
    EXPECT_EQ(TakeUnexpectedModals(), QStringList());
}

TEST_P(VelgvareTest, ADoubleChooseBooksOnce)
{
    withWindow(1, [&] {
        ASSERT_TRUE(module->FinnVareNr(QStringLiteral("A-1")));
        // The quantity field is left alone, and the fall from 10 to 9 shows that it starts out as
        // 1. The direct call and the Return come after this click has booked, so they must neither
        // take more stock nor add a line.
        form().VelgKnapp->click();
        form().VelgKnappClick();
        QTest::keyClick(form().Antall, Qt::Key_Return);
    });
    EXPECT_DOUBLE_EQ(stockOf(QStringLiteral("A-1")), 9);
    EXPECT_EQ(lineTexts("VARENR").size(), 1);
}

TEST_P(VelgvareTest, BrowseModeOffersNoChoiceAndReturnsToTheRememberedItem)
{
    withWindow(1, [&] {
        ASSERT_TRUE(module->FinnVareNr(QStringLiteral("B-2")));
        form().VelgKnapp->click();
    });
    // Moving to A-1 makes the remembered item differ from the current one, so finding B-2 in the
    // next opening cannot be chance.
    ASSERT_TRUE(module->FinnVareNr(QStringLiteral("A-1")));
    withWindow(0, [&] {
        EXPECT_FALSE(form().HentPanel->isVisible());
        EXPECT_EQ(currentNr(), QStringLiteral("B-2")); // remembered after "V&elg"
        // In mode 0 neither Return nor a direct call of the choice handler may book or close the
        // window, which is why the steps end with reject.
        QTest::keyClick(form().DBGrid, Qt::Key_Return);
        form().VelgKnappClick();
        EXPECT_TRUE(form().isVisible());
        form().reject();
    });
    EXPECT_EQ(lineTexts("VARENR").size(), 1);
    // The remembered item gone: the window still opens.
    ASSERT_TRUE(module->FinnVareNr(QStringLiteral("B-2")));
    AnswerModal(QStringLiteral("Ok"));
    ASSERT_TRUE(items().remove());
    withWindow(0, [&] {
        EXPECT_TRUE(form().isVisible());
        form().reject();
    });
}

TEST_P(VelgvareTest, SearchFindsNumberFirstThenWalksTheTexts)
{
    // "A-1" is mentioned in B-2's text, but the number wins.
    ASSERT_TRUE(module->FinnVareNr(QStringLiteral("LANGT-VARENUMMER-9")));
    // The search starts from the last item and uses the button for the next hit, yet lands on A-1.
    // A number match therefore looks at the whole register and not just at what follows the
    // current item.
    search(QStringLiteral("A-1"), QStringLiteral("Neste ..."));
    EXPECT_EQ(currentNr(), QStringLiteral("A-1"));
    EXPECT_EQ(LetState().text, QStringLiteral("A-1"));
    EXPECT_FALSE(LetState().fast);

    // A text only: "&Finn første .." from the first, "&Neste ..." after the current.
    search(QStringLiteral("RØR"), QStringLiteral("Finn første .."));
    EXPECT_EQ(currentNr(), QStringLiteral("A-1"));
    search(QStringLiteral("RØR"), QStringLiteral("Neste ..."));
    EXPECT_EQ(currentNr(), QStringLiteral("B-2"));
    search(QStringLiteral("RØR"), QStringLiteral("Neste ..."));
    EXPECT_EQ(currentNr(), QStringLiteral("LANGT-VARENUMMER-9"));
    // Only A-1 holds this text, and it comes before the current item, so staying put shows that
    // the search does not start over from the top.
    search(QStringLiteral("HYLLE"), QStringLiteral("Neste ..."));
    EXPECT_EQ(currentNr(), QStringLiteral("LANGT-VARENUMMER-9")); // nothing after: at the end

    // Fast search: the nearest key of the current index.
    search(QStringLiteral("B"), QStringLiteral("Finn første .."), true);
    // "B" is not a whole item number; the search settles on B-2, the key it leads to in item
    // number order.
    EXPECT_EQ(currentNr(), QStringLiteral("B-2"));
    EXPECT_TRUE(LetState().fast);

    // Cancelled: nothing moves.
    search(QStringLiteral("A-1"), QStringLiteral("Avbryt"));
    EXPECT_EQ(currentNr(), QStringLiteral("B-2"));
}

// The text search as the register has always matched: each of the number,
// the text and the note on its own, in upper case as Qt makes it, holds the
// upper-cased search text. The database does the matching; these pin that it
// matches exactly so, beyond A to Z.
TEST_P(VelgvareTest, TheTextSearchMatchesEachFieldInQtsUpperCase)
{
    addItem({QStringLiteral("X-1"), QStringLiteral("Straße"), QStringLiteral("")});
    addItem({QStringLiteral("X-2"), QStringLiteral("blåbær øl"), QStringLiteral("ÿ 5 µm")});
    addItem({QStringLiteral("X-3"), QStringLiteral(""), QStringLiteral("hylle æ")});
    const QString none = QStringLiteral("X-3"); // nothing found: the last item
    const struct {
        const char* wanted;
        const char* found;
    } cases[] = {
        {"STRASSE", "X-1"},   // ß as SS
        {"ß", nullptr},       // the text is upper-cased, not what is sought
        {"BLÅBÆR ØL", "X-2"}, // æøå
        {"blåbær", nullptr},
        {"Ÿ 5 ΜM", "X-2"},    // in the note: ÿ and the micro sign upper-cased beyond Latin-1
        {"HYLLE Æ", "X-3"},
        {"HYLLE", "A-1"},     // the first in the order
        {"-2", "B-2"},        // the number
        {"X-1 STRASSE", nullptr}, // each field on its own
        {"", "A-1"},          // an empty search matches every item
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wanted);
        ASSERT_TRUE(module->FinnVareNr(QStringLiteral("B-2")));
        form().LetITekst(QString::fromUtf8(c.wanted), false);
        EXPECT_EQ(currentNr(), c.found ? QString::fromUtf8(c.found) : none);
    }
    // Fields joined by a space, as the item editor searches: an empty one is an empty text.
    ASSERT_TRUE(items().first());
    EXPECT_TRUE(GaaTilFoersteTreff(items(), false, {{QStringLiteral("Tekst"), QStringLiteral("Interntekst")}},
                                   QStringLiteral("STRASSE ")));
    EXPECT_EQ(currentNr(), QStringLiteral("X-1"));
    // After the current one only.
    EXPECT_FALSE(GaaTilFoersteTreff(items(), true, {{QStringLiteral("Tekst")}}, QStringLiteral("STRASSE")));
    EXPECT_EQ(currentNr(), QStringLiteral("X-1"));
}

TEST_P(VelgvareTest, SelectionsFilterTheRegister)
{
    // A withdrawal 200 days ago lies outside the three months and one today lies inside. The items
    // from SetUp get no withdrawal date, and they are expected in none of the date selections, not
    // even IkkeUt3Mnd.
    addItem({QStringLiteral("C-3"), QStringLiteral("Gammel"), {}, 2, 1, today().addDays(-200)});
    addItem({QStringLiteral("D-4"), QStringLiteral("Ny"), {}, 2, 1, today()});
    ASSERT_TRUE(module->FinnVareNr(QStringLiteral("C-3")) && EditRecord(items()));
    // Stock 2 against a minimum of 5 makes C-3 the one item expected in UnderMinimum. B-2 is not
    // listed there although its stock is 0.
    items().fieldByName(QStringLiteral("Minimum"))->setAsFloat(5);
    ASSERT_TRUE(PostRecord(items()));
    struct Case {
        TVareUttakForm::Utvalg u;
        QStringList shown;
    };
    // The expected numbers are in item number order. UtSiste3Mnd is not run against the data here;
    // its filter text is compared in the test of the selection texts.
    const Case cases[] = {
        {TVareUttakForm::PaaLager, {"A-1", "C-3", "D-4", "LANGT-VARENUMMER-9"}},
        {TVareUttakForm::IkkePaaLager, {"B-2"}},
        {TVareUttakForm::UnderMinimum, {"C-3"}},
        {TVareUttakForm::UtIDag, {"D-4"}},
        {TVareUttakForm::UtSisteUke, {"D-4"}},
        {TVareUttakForm::IkkeUt3Mnd, {"C-3"}},
        {TVareUttakForm::AlleVarer, {"A-1", "B-2", "C-3", "D-4", "LANGT-VARENUMMER-9"}},
    };
    for (const Case& c : cases) {
        form().SetUtvalg(c.u);
        EXPECT_EQ(fieldTexts(items(), "Varenr"), c.shown) << int(c.u);
        // The grid's model is counted as well as the table, so that rows left over from the
        // previous filter would show.
        EXPECT_EQ(form().DBGrid->model()->rowCount(), c.shown.size());
        EXPECT_TRUE(form().UtvalgGroup->checkedAction()->data().toInt() == int(c.u));
    }
    // The same selection twice leaves the filter as it is.
    form().SetUtvalg(TVareUttakForm::PaaLager);
    // The loop ended on AlleVarer, so the call above was a real change. The generation is read
    // after it, and the repeated call must not move it.
    const quint64 generation = items().viewGeneration();
    form().SetUtvalg(TVareUttakForm::PaaLager);
    EXPECT_EQ(items().viewGeneration(), generation);
}

TEST(VelgvareFilters, SelectionTextsUseTheShortDate)
{
    // A fixed day keeps the expected texts constant, and a plain TEST is enough since no database
    // is used. Three months means 90 days: 22.12 less 90 days is 23.09, where calendar months
    // would give 22.09. The two filters share that day with >= and <, so a dated item matches
    // exactly one of them.
    const QDate day(2026, 12, 22);
    EXPECT_EQ(TVareUttakForm::UtvalgFilter(TVareUttakForm::UtIDag, day), QStringLiteral("SISTUT=22.12.2026"));
    EXPECT_EQ(TVareUttakForm::UtvalgFilter(TVareUttakForm::UtSisteUke, day), QStringLiteral("SISTUT>=15.12.2026"));
    EXPECT_EQ(TVareUttakForm::UtvalgFilter(TVareUttakForm::UtSiste3Mnd, day), QStringLiteral("SISTUT>=23.09.2026"));
    EXPECT_EQ(TVareUttakForm::UtvalgFilter(TVareUttakForm::IkkeUt3Mnd, day), QStringLiteral("SISTUT<23.09.2026"));
    EXPECT_EQ(TVareUttakForm::UtvalgFilter(TVareUttakForm::UnderMinimum, day), QStringLiteral("PAALAGER<MINIMUM"));
    EXPECT_TRUE(TVareUttakForm::UtvalgFilter(TVareUttakForm::AlleVarer, day).isEmpty());
}

TEST_P(VelgvareTest, RegisterListStopsAtTheFirstGapAndSwitches)
{
    WriteIniString(ini::VarerDatabaseTekst(1), QStringLiteral("Reg1"));
    WriteIniString(ini::VarerDatabaseTekst(2), QStringLiteral("Reg2"));
    WriteIniString(ini::VarerDatabaseTekst(4), QStringLiteral("Reg4"));
    form().BuildRegisterList();
    QStringList shown;
    for (int i = 0; i < form().VareBaseCombo->count(); ++i)
        shown << form().VareBaseCombo->itemText(i);
    EXPECT_EQ(shown, (QStringList{alias, QStringLiteral("Reg1"), QStringLiteral("Reg2")}));
    EXPECT_EQ(form().VareBaseCombo->currentIndex(), 0); // the alias of VAREUTAK

    QString err;
    ASSERT_TRUE(engine->backend()->addAlias(QStringLiteral("Reg2"), tempPath(QStringLiteral("reg2")), &err));
    module->FinnVareNr(QStringLiteral("X")); // a lookup leaves the register ordered by item number
    form().VareBaseCombo->setCurrentIndex(2);
    form().VareBaseComboChange();
    EXPECT_EQ(items().databaseName, QStringLiteral("Reg2"));
    EXPECT_EQ(items().indexName(), QStringLiteral("VARENR")) << "a fresh register gets the order it lacked";
    EXPECT_EQ(ReadIniString(ini::VarerDatabaseMappe), QStringLiteral("Reg2"));
    EXPECT_TRUE(items().isOpen());
    EXPECT_EQ(form().DBGrid->model()->rowCount(), 0);
    Table& extra = *module->table(QStringLiteral("VareTable2"));
    EXPECT_EQ(extra.databaseName, QStringLiteral("Reg2")) << "the items' additional records go along";
    EXPECT_TRUE(extra.isOpen());
    if (onServer())
        engine->backend()->connection(QStringLiteral("Reg2"), &err)->exec(QStringLiteral("DROP SCHEMA \"reg2\" CASCADE"), {}, &err);
}

TEST_P(VelgvareTest, AnOrderTheOtherRegisterLacksIsMadeThereOrLeft)
{
    // Names of this test's own: other tests may use the same server at once.
    const QStringList others = {alias + QStringLiteral("b"), alias + QStringLiteral("c")};
    QString err;
    for (int n = 0; n < 2; ++n) {
        WriteIniString(ini::VarerDatabaseTekst(n + 1), others[n]);
        ASSERT_TRUE(engine->backend()->addAlias(others[n], tempPath(others[n].toLower()), &err)) << err.toStdString();
    }
    form().BuildRegisterList();
    form().TitleClick(QStringLiteral("Tekst"));
    ASSERT_EQ(items().indexName(), QStringLiteral("TEKST"));

    auto choose = [&](int n) {
        form().VareBaseCombo->setCurrentIndex(n);
        form().VareBaseComboChange();
        EXPECT_EQ(TakeUnexpectedModals(), QStringList()) << "register " << n;
        EXPECT_TRUE(items().isOpen()) << "register " << n;
    };
    choose(1);
    EXPECT_EQ(items().indexName(), QStringLiteral("TEKST")) << "made in the register that lacked it";
    EXPECT_TRUE(items().indexNames().contains(QStringLiteral("TEKST")));
    EXPECT_EQ(items().indexFields(), QStringList{QStringLiteral("Tekst")});

    // A register that may not be changed opens in its default order.
    items().readOnly = true;
    choose(2);
    EXPECT_EQ(items().indexName(), QString());
    EXPECT_FALSE(items().indexNames().contains(QStringLiteral("TEKST")));
    items().readOnly = false;
    choose(0);
    EXPECT_EQ(items().indexName(), QString()) << "the default order stays until another is chosen";
    EXPECT_EQ(form().DBGrid->model()->rowCount(), 3);
    if (onServer())
        for (const QString& other : others)
            engine->backend()->connection(alias, &err)
                ->exec(QStringLiteral("DROP SCHEMA \"") + other.toLower() + QStringLiteral("\" CASCADE"), {}, &err);
}

TEST_P(VelgvareTest, TextCorrectionCountsAndSavesChangedItems)
{
    // The text has two degree signs where "ø" belongs, but the message counts items and not
    // replacements: 1 of the 4.
    addItem({QStringLiteral("E-5"), QString::fromUtf8("R\u00b0r og m\u00b0tter"), {}, 1, 1});
    form().KorrigerTekst();
    EXPECT_EQ(form().StatusBar1->currentMessage(), QStringLiteral("1 av 4 varelinjer konvertert"));
    ASSERT_TRUE(module->FinnVareNr(QStringLiteral("E-5")));
    EXPECT_EQ(items().fieldByName(QStringLiteral("Tekst"))->asString(), QStringLiteral("Rør og møtter"));
}

TEST_P(VelgvareTest, GridFollowsTheRegisterBothWays)
{
    DbGrid* grid = form().DBGrid;
    withWindow(0, [&] {
        EXPECT_EQ(grid->model()->columnCount(), 8);
        EXPECT_EQ(grid->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("varenr."));
        ASSERT_TRUE(module->FinnVareNr(QStringLiteral("B-2")));
        // Rows follow the item number, so B-2 is row 1. This checks the way from table to grid;
        // setting the grid's index below checks the way back.
        EXPECT_EQ(grid->currentIndex().row(), 1);
        grid->setCurrentIndex(grid->model()->index(2, 1));
        EXPECT_EQ(currentNr(), QStringLiteral("LANGT-VARENUMMER-9"));
        // Row 0 is read while row 2 is current, so the model must fetch the row asked for and not
        // the current record.
        EXPECT_EQ(grid->model()->data(grid->model()->index(0, 1)).toString(), QStringLiteral("Rør 22 mm"));
        form().reject();
    });
}

// Keys as a user types them: each to the control that has the keyboard.
void typeKeys(const QString& text)
{
    for (const QChar c : text)
        QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
}

void pressKey(Qt::Key key)
{
    QTest::keyClick(QApplication::focusWidget(), key);
}

// A new item typed in the grid and saved with F3: the grid keeps the keyboard,
// on the saved item and in the column typed in, and its keys work on.
TEST_P(VelgvareTest, AfterF3TheGridKeepsTheKeyboardOnTheSavedItem)
{
    DbGrid* grid = form().DBGrid;
    withWindow(1, [&] {
        QApplication::setActiveWindow(&form());
        ASSERT_EQ(QApplication::focusWidget(), grid);
        pressKey(Qt::Key_Insert);
        typeKeys(QStringLiteral("AB-1"));
        pressKey(Qt::Key_Tab);
        typeKeys(QStringLiteral("Plugg 8 mm"));
        pressKey(Qt::Key_F3);
        EXPECT_EQ(items().state(), Table::State::Browse);
        EXPECT_EQ(QApplication::focusWidget(), grid);
        EXPECT_FALSE(grid->isEditingCell());
        EXPECT_EQ(currentNr(), QStringLiteral("AB-1"));
        EXPECT_EQ(grid->currentIndex().row(), 1);
        EXPECT_EQ(grid->model()->headerData(grid->currentIndex().column(), Qt::Horizontal).toString(), QStringLiteral("tekst"));

        pressKey(Qt::Key_Down);
        EXPECT_EQ(currentNr(), QStringLiteral("B-2"));
        pressKey(Qt::Key_Insert);
        EXPECT_EQ(items().state(), Table::State::Insert);
        pressKey(Qt::Key_Escape);
        EXPECT_EQ(items().state(), Table::State::Browse);
        // Digits in a browsing grid are typed into its current cell, as any key is.
        typeKeys(QStringLiteral("12"));
        EXPECT_TRUE(grid->isEditingCell());
        EXPECT_EQ(qobject_cast<QLineEdit*>(QApplication::focusWidget())->text(), QStringLiteral("12"));
        pressKey(Qt::Key_Escape);
        form().reject();
    });
    EXPECT_EQ(TakeUnexpectedModals(), QStringList());
    EXPECT_EQ(storedField(QStringLiteral("AB-1"), "Tekst")->toText(), QStringLiteral("Plugg 8 mm"));
    EXPECT_DOUBLE_EQ(stockOf(QStringLiteral("B-2")), 0) << "nothing typed went into another field";
}

// A text where a number belongs is refused naming the field as the grid
// titles it, and the new item stays as it was typed.
TEST_P(VelgvareTest, ARefusedValueNamesTheFieldsTitle)
{
    DbGrid* grid = form().DBGrid;
    withWindow(1, [&] {
        QApplication::setActiveWindow(&form());
        pressKey(Qt::Key_Insert);
        typeKeys(QStringLiteral("P-9"));
        for (int column = 0; column < 3; ++column)
            pressKey(Qt::Key_Tab);
        ASSERT_EQ(grid->currentField(), items().fieldByName(QStringLiteral("PaaLager"))->index());
        typeKeys(QStringLiteral("PVC 20 mm"));
        auto seen = AnswerModal(QStringLiteral("Ok"));
        pressKey(Qt::Key_F3);
        EXPECT_TRUE(seen->texts.contains(QStringLiteral("'PVC 20 mm' er ikke en gyldig verdi for feltet \"på lager\"")))
            << seen->texts.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(items().state(), Table::State::Insert);
        EXPECT_EQ(items().fieldByName(QStringLiteral("Varenr"))->asString(), QStringLiteral("P-9"));
        ASSERT_TRUE(grid->isEditingCell()) << "the refused text stays to be corrected";
        // The keyboard back in the cell, as the window takes it back from the
        // message; Esc leaves the cell, Esc again drops the new item.
        QApplication::setActiveWindow(&form());
        QLineEdit* cell = nullptr;
        for (QLineEdit* e : grid->viewport()->findChildren<QLineEdit*>())
            if (e->isVisible())
                cell = e;
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->text(), QStringLiteral("PVC 20 mm"));
        cell->setFocus(Qt::ActiveWindowFocusReason);
        pressKey(Qt::Key_Escape);
        pressKey(Qt::Key_Escape);
        EXPECT_EQ(items().state(), Table::State::Browse);
        form().reject();
    });
    EXPECT_EQ(TakeUnexpectedModals(), QStringList());
    EXPECT_FALSE(storedField(QStringLiteral("P-9"), "Varenr").has_value());
}

// Leaving without "V&elg" settles a new item typed in the grid: untouched it
// goes, typed the usual question asks; the next opening shows the saved items.
TEST_P(VelgvareTest, LeavingSettlesANewItemTypedInTheGrid)
{
    const std::vector<std::pair<const char*, std::function<void()>>> leaves = {
        {"Avbryt", [&] { form().AvbrytKnapp->click(); }},
        {"the close box", [&] { form().close(); }},
    };
    struct Case {
        QString typed, answer; // answer to "Data er endret, vil du lagre endringer"; empty: none asked
        bool saved;
    };
    const Case cases[] = {
        {QString(), QString(), false},
        {QStringLiteral("C-3"), QStringLiteral("Nei"), false},
        {QStringLiteral("D-4"), QStringLiteral("Ja"), true},
    };
    int items = 3;
    for (const auto& [how, leave] : leaves)
        for (const Case& c : cases) {
            const QString typed = c.typed.isEmpty() ? QString() : c.typed + QLatin1Char(how[0]);
            const std::string what = how + std::string(" ") + typed.toStdString();
            std::shared_ptr<ModalSeen> seen;
            withWindow(1, [&] {
                QApplication::setActiveWindow(&form());
                pressKey(Qt::Key_Insert);
                typeKeys(typed);
                if (!c.answer.isEmpty())
                    seen = AnswerModal(c.answer);
                leave();
            });
            EXPECT_FALSE(form().isVisible()) << what;
            if (seen) {
                EXPECT_TRUE(seen->texts.contains(QStringLiteral("Data er endret, vil du lagre endringer"))) << what;
            }
            EXPECT_EQ(TakeUnexpectedModals(), QStringList()) << what;
            items += c.saved;
            withWindow(1, [&] {
                EXPECT_EQ(this->items().state(), Table::State::Browse) << what;
                EXPECT_EQ(form().DBGrid->model()->rowCount(), items) << what;
                form().reject();
            });
            if (!typed.isEmpty()) {
                EXPECT_EQ(storedField(typed, "Varenr").has_value(), c.saved) << what;
            }
        }
}

INSTANTIATE_TEST_SUITE_P(Backends, VelgvareTest, ::testing::Values(Engine::singleUser(), Engine::tcpIp()));

} // namespace

