#include "EngineFixture.h"
#include "ExportItems.h"

#include "app/dialogs/Fremdrift.h"
#include "app/kt_reg.h"
#include "data/engine/Transaction.h"
#include "export/data_csv.h"
#include "export/xmlvare.h"

#include <QDir>
#include <QFileDialog>
#include <QLocale>
#include <QApplication>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <functional>
#include <iterator>

namespace {

class CsvTest : public ExportItems {};

using CsvList = bool (*)(Table&, const QString&, const QString&, Fremdrift*);

// Both lists over the register as the window shows it (its selection and its
// order), with the texts a spreadsheet must get back as one field each.
TEST_P(CsvTest, BothListsByteForByteOverTheSelectionInItsOrder)
{
    mixedRegister();
    const std::pair<CsvList, const char*> lists[] = {{PrislisteCsv, "varer.csv"}, {LagerlisteCsv, "varelager.csv"}};
    for (const auto& [list, name] : lists) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(FirstRecord(items()));
        const QString path = tempPath(QLatin1String(name));
        ASSERT_TRUE(list(items(), path, QStringLiteral(";"), nullptr));
        EXPECT_EQ(readFile(path), fixture(name));
        EXPECT_EQ(currentNr(), QStringLiteral("A-1")) << "the cursor stays";
    }
}

// The separator is the caller's: under a decimal comma "," quotes the numbers
// that hold one, and a tab needs no quotes at all.
TEST_P(CsvTest, AnotherSeparatorKeepsEveryFieldWhole)
{
    put({QStringLiteral("../x"), QStringLiteral("Blå ør"), {}, QStringLiteral("kg"), 12.5, 2, 20});
    const std::pair<QString, QByteArray> cases[] = {
        {QStringLiteral(","), "Varenummer,Tekst,Kostpris,P\xe5lager,Enhet\r\n../x,Bl\xe5 \xf8r,\"12,5\",2,kg\r\n25.00\r\n"},
        {QStringLiteral("\t"), "Varenummer\tTekst\tKostpris\tP\xe5lager\tEnhet\r\n../x\tBl\xe5 \xf8r\t12,5\t2\tkg\r\n25.00\r\n"},
    };
    for (const auto& [separator, bytes] : cases) {
        const QString path = tempPath(QStringLiteral("varelager.csv"));
        ASSERT_TRUE(LagerlisteCsv(items(), path, separator));
        EXPECT_EQ(readFile(path), bytes);
    }
}

// Every number as the user's locale writes it in general form, with a plain
// minus: whole, fractional, too long for 15 digits, very large and small.
TEST_P(CsvTest, NumbersReadAsTheLocaleWritesThem)
{
    const double values[] = {100, 12.5, -1.5, 1.0 / 3, 2.0 / 3 * 1e6, 123456789012345678.0, 1e20, 1e-5, -0.000123, 1e-300};
    for (size_t i = 0; i < std::size(values); ++i)
        put({QStringLiteral("N-%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("Tall"), {}, QStringLiteral("stk"), values[i], 1, {}});
    const QString path = tempPath(QStringLiteral("varelager.csv"));
    ASSERT_TRUE(LagerlisteCsv(items(), path, QStringLiteral(";")));
    const QList<QByteArray> lines = readFile(path).split('\n');
    ASSERT_EQ(lines.size(), qsizetype(std::size(values)) + 3);
    QLocale locale = QLocale::system();
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    for (size_t i = 0; i < std::size(values); ++i) {
        // The hyphen-minus, never the locale's own sign (U+2212 in Norwegian).
        const QString want = locale.toString(values[i], 'g', 15).replace(QChar(0x2212), QLatin1Char('-'));
        EXPECT_EQ(QString::fromLatin1(lines[qsizetype(i) + 1].split(';').value(2)), want) << values[i];
    }
}

// The total line: exactly two decimals and a point whatever the locale, also
// for nothing at all.
TEST_P(CsvTest, TotalLineHasTwoDecimalsAndAPoint)
{
    const QString path = tempPath(QStringLiteral("varelager.csv"));
    ASSERT_TRUE(PrislisteCsv(items(), path, QStringLiteral(";")));
    EXPECT_EQ(readFile(path), QByteArray("Varenummer;Tekst;Utpris;P\xe5lager;Enhet\r\n"));
    ASSERT_TRUE(LagerlisteCsv(items(), path, QStringLiteral(";")));
    EXPECT_EQ(readFile(path), QByteArray("Varenummer;Tekst;Kostpris;P\xe5lager;Enhet\r\n0.00\r\n"));

    put({QStringLiteral("R-1"), QStringLiteral("Rør"), {}, QStringLiteral("stk"), 1000, 1, {}});
    put({QStringLiteral("R-2"), QStringLiteral("Bend"), {}, QStringLiteral("stk"), 117.25, 2, {}});
    ASSERT_TRUE(LagerlisteCsv(items(), path, QStringLiteral(";")));
    EXPECT_TRUE(readFile(path).endsWith("\r\nR-2;Bend;117,25;2;stk\r\n1234.50\r\n")) << readFile(path).toStdString();
}

// Item texts come from suppliers' files: one that a spreadsheet would take for
// a formula gets an apostrophe in front, in every text field; a number, also
// a negative one and the total, stays a number.
TEST_P(CsvTest, ATextThatWouldBeAFormulaIsWrittenAsText)
{
    put({QStringLiteral("A-1"), QStringLiteral("=SUM(1+2)"), {}, QStringLiteral("stk"), -7.5, 2, -10});
    put({QStringLiteral("B-2"), QStringLiteral("+47 22 00 00 00"), {}, QStringLiteral("stk"), 1, 1, 1});
    put({QStringLiteral("C-3"), QStringLiteral("-12"), {}, QStringLiteral("stk"), 1, 1, 1});
    put({QStringLiteral("D-4"), QStringLiteral("@SUM(A1)"), {}, QStringLiteral("stk"), 1, 1, 1});
    put({QStringLiteral("E-5"), QStringLiteral("x"), {}, QStringLiteral("stk"), 1, 1, 1});
    put({QStringLiteral("F-6"), QStringLiteral("x"), {}, QStringLiteral("stk"), 1, 1, 1});
    put({QStringLiteral("=G-7"), QStringLiteral("a=b-c"), {}, QStringLiteral("-m"), 1, 1, 1});
    storeText(QStringLiteral("E-5"), QStringLiteral("Tekst"), QStringLiteral("\tinnrykk"));
    storeText(QStringLiteral("F-6"), QStringLiteral("Tekst"), QStringLiteral("\rretur"));

    const QString path = tempPath(QStringLiteral("varelager.csv"));
    ASSERT_TRUE(LagerlisteCsv(items(), path, QStringLiteral(";")));
    const QList<QByteArray> lines = readFile(path).split('\n');
    for (const QByteArray& line : {QByteArray("A-1;'=SUM(1+2);-7,5;2;stk\r"), QByteArray("B-2;'+47 22 00 00 00;1;1;stk\r"),
                                   QByteArray("C-3;'-12;1;1;stk\r"), QByteArray("D-4;'@SUM(A1);1;1;stk\r"),
                                   QByteArray("E-5;'\tinnrykk;1;1;stk\r"), QByteArray("F-6;\"'\rretur\";1;1;stk\r"),
                                   QByteArray("'=G-7;a=b-c;1;1;'-m\r"), QByteArray("-9.00\r")})
        EXPECT_TRUE(lines.contains(line)) << line.toStdString() << "\n" << readFile(path).toStdString();

    ASSERT_TRUE(PrislisteCsv(items(), path, QStringLiteral(";")));
    EXPECT_TRUE(readFile(path).split('\n').contains("A-1;'=SUM(1+2);-10;2;stk\r")) << readFile(path).toStdString();
}

// The file is in the Windows Western code page, not Latin-1: the euro sign
// and the en dash have bytes of their own there.
TEST_P(CsvTest, TextsInTheWindowsCodePage)
{
    put({QStringLiteral("A-1"), QStringLiteral("Pris 5 € – netto"), {}, QStringLiteral("m²"), 1, 1, 1});
    const std::pair<CsvList, QByteArray> lists[] = {{PrislisteCsv, "A-1;Pris 5 \x80 \x96 netto;1;1;m\xb2\r\n"},
                                                    {LagerlisteCsv, "A-1;Pris 5 \x80 \x96 netto;1;1;m\xb2\r\n1.00\r\n"}};
    for (const auto& [list, tail] : lists) {
        const QString path = tempPath(QStringLiteral("liste.csv"));
        ASSERT_TRUE(list(items(), path, QStringLiteral(";"), nullptr));
        EXPECT_TRUE(readFile(path).endsWith(tail)) << readFile(path).toStdString();
    }
}

// A change still being typed in the grid is saved first and is in the file.
TEST_P(CsvTest, APendingEditIsSavedIntoTheFile)
{
    put({QStringLiteral("A-1"), QStringLiteral("Rør"), {}, QStringLiteral("stk"), 1, 1, 2});
    ASSERT_TRUE(EditRecord(items()));
    ASSERT_TRUE(items().fieldByName(QStringLiteral("Tekst"))->setAsString(QStringLiteral("Bend")));
    const QString path = tempPath(QStringLiteral("varer.csv"));
    ASSERT_TRUE(PrislisteCsv(items(), path, QStringLiteral(";")));
    EXPECT_EQ(readFile(path), QByteArray("Varenummer;Tekst;Utpris;P\xe5lager;Enhet\r\nA-1;Bend;2;1;stk\r\n"));
    EXPECT_EQ(items().state(), Table::State::Browse);
}

// The menu entries propose the file in the "export" folder under the
// spreadsheet filter; a cancel writes nothing, a confirmed name gets the list,
// and a name without suffix gets ".csv".
TEST_P(CsvTest, SaveDialogProposesTheExportFolderAndACancelWritesNothing)
{
    put({QStringLiteral("A-1"), QStringLiteral("Rør"), {}, QStringLiteral("stk"), 1, 1, 2});
    using Menu = bool (*)(QWidget*, Table&, const QString&);
    const std::pair<Menu, QString> menus[] = {{PrislisteForRegneark, QStringLiteral("varer.csv")},
                                              {LagerlisteForRegneark, QStringLiteral("varelager.csv")}};
    const QString folder = skarvonapath(QStringLiteral("export"));
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const auto& [menu, name] : menus) {
        SCOPED_TRACE(name.toStdString());
        QString shownIn, proposed, filter;
        QStringList filters;
        AnswerModal(QStringLiteral("Avbryt"), [&](QWidget* w) {
            auto* dialog = qobject_cast<QFileDialog*>(w);
            ASSERT_NE(dialog, nullptr);
            shownIn = dialog->directory().absolutePath();
            proposed = dialog->selectedFiles().value(0);
            filters = dialog->nameFilters();
            filter = dialog->selectedNameFilter();
        });
        EXPECT_FALSE(menu(nullptr, items(), QStringLiteral(";")));
        EXPECT_EQ(QDir(shownIn), QDir(folder));
        EXPECT_EQ(QFileInfo(proposed).fileName(), name);
        EXPECT_EQ(filters, (QStringList{QStringLiteral("Regneark (*.csv)"), QStringLiteral("Alle filer (*)")}));
        EXPECT_EQ(filter, filters.value(0));
        EXPECT_FALSE(QFileInfo::exists(folder + name));

        AnswerModal(QStringLiteral("Lagre"));
        EXPECT_TRUE(menu(nullptr, items(), QStringLiteral(";")));
        EXPECT_TRUE(readFile(folder + name).startsWith("Varenummer;Tekst;"));

        // A name typed without a suffix is still a spreadsheet's.
        const QString typed = QFileInfo(name).completeBaseName() + QStringLiteral("-uten");
        AnswerModal(QStringLiteral("Lagre"), [&](QWidget* w) { static_cast<QFileDialog*>(w)->selectFile(folder + typed); });
        EXPECT_TRUE(menu(nullptr, items(), QStringLiteral(";")));
        EXPECT_TRUE(readFile(folder + typed + QStringLiteral(".csv")).startsWith("Varenummer;Tekst;"));
        EXPECT_FALSE(QFileInfo::exists(folder + typed));
    }
}

// Presses "Avbryt" of the progress window at its first ask at or past value:
// the rows of a list go by faster than a watch of the windows could see.
class CancelProgressAt : public QObject {
public:
    CancelProgressAt(int value, int* at) : value_(value), at_(at) { qApp->installEventFilter(this); }
    ~CancelProgressAt() override { qApp->removeEventFilter(this); }

    bool eventFilter(QObject* o, QEvent* e) override
    {
        auto* d = qobject_cast<QProgressDialog*>(o);
        if (d && e->type() == QEvent::Show)
            if (auto* bar = d->findChild<QProgressBar*>())
                connect(bar, &QProgressBar::valueChanged, d, [this, d](int v) {
                    if (v >= value_ && !d->wasCanceled()) {
                        *at_ = v;
                        d->findChild<QPushButton*>()->click();
                    }
                });
        return false;
    }

private:
    int value_;
    int* at_;
};

// A list stopped through its progress window is not written: the file that
// was there stays and the box says so. A short list shows no progress window.
TEST_P(CsvTest, AStoppedListLeavesTheOldFileAndAShortOneShowsNoProgress)
{
    const QString folder = skarvonapath(QStringLiteral("export"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // A short list: the save dialog and nothing after it.
    put({QStringLiteral("A-1"), QStringLiteral("Rør"), {}, QStringLiteral("stk"), 1, 1, 2});
    AnswerModal(QStringLiteral("Lagre"));
    EXPECT_TRUE(PrislisteForRegneark(nullptr, items(), QStringLiteral(";")));
    EXPECT_TRUE(readFile(folder + QStringLiteral("varer.csv")).contains("A-1;"));
    EXPECT_EQ(TakeUnexpectedModals(), QStringList());

    {
        Transaction together({&items()});
        for (int i = 1; i < 500; ++i)
            put({QStringLiteral("V%1").arg(i), QStringLiteral("Vare"), {}, QStringLiteral("stk"), 1, 1, 1});
        ASSERT_TRUE(together.commit()) << together.error().toStdString();
    }
    const struct {
        const char* what;
        std::function<bool()> menu;
        QString file;
    } cases[] = {
        {"csv", [&] { return PrislisteForRegneark(nullptr, items(), QStringLiteral(";")); }, folder + QStringLiteral("varer.csv")},
        {"xml", [&] { return XmlUtpris(nullptr, items()); }, skarvonapath(QStringLiteral("XML")) + QStringLiteral("varer.xml")},
    };
    const int before = Fremdrift::VisesEtterMs();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(c.file).path()));
        writeFile(c.file, "the old list");
        Fremdrift::VisesEtterMs() = 0;
        AnswerModal(QStringLiteral("Lagre"));
        int stoppedAt = -1;
        CancelProgressAt avbryt(200, &stoppedAt);
        // For the box after the progress window, which the watch must not answer.
        const auto said = AnswerModalWhen(QStringLiteral("Ok"), [](QWidget* w) { return !qobject_cast<QProgressDialog*>(w); });
        EXPECT_FALSE(c.menu());
        Fremdrift::VisesEtterMs() = before;
        EXPECT_GE(stoppedAt, 200);
        EXPECT_LT(stoppedAt, 500);
        EXPECT_EQ(readFile(c.file), QByteArray("the old list"));
        EXPECT_TRUE(said->texts.contains(QStringLiteral("Eksporten er avbrutt")));
        EXPECT_TRUE(said->texts.contains(QStringLiteral("Filen er som før:")));
        EXPECT_TRUE(said->texts.contains(QDir::toNativeSeparators(c.file)));
        EXPECT_EQ(QDir(QFileInfo(c.file).path()).entryList(QDir::Files), QStringList{QFileInfo(c.file).fileName()});
    }
    EXPECT_EQ(TakeUnexpectedModals(), QStringList());

}

INSTANTIATE_TEST_SUITE_P(Backends, CsvTest, ::testing::ValuesIn(EngineBackends()));

} // namespace
