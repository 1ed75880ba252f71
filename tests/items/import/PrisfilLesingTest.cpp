/*
 * Takes a price file from raw bytes to records and numbers, and checks what each step finds. The
 * steps depend on one another: the character set must be known before the text can be decoded, the
 * text before its separator is found, and the records before a header can be told from data. Some
 * tests run that chain on fixture files, others give the splitter or the number reader short
 * literal texts. Refusals are results too: a refused record keeps its place in the list with a
 * reason, while a refused file gives no bytes and an error text.
 */
#include "FrameFixture.h"

#include "items/import/PrisTall.h"
#include "items/import/PrisfilCsv.h"
#include "items/import/PrisfilTekst.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace prisfil;

namespace {

// Starts from the folder of this source file as the compiler recorded it, so the sources and
// fixtures must still lie in the same places relative to each other when the test runs.
QString fixture(const char* name)
{
    return QFileInfo(QString::fromUtf8(__FILE__)).absolutePath() + QStringLiteral("/../../fixtures/prisfil/")
           + QString::fromUtf8(name);
}

struct Lest {
    Tegnsett tegnsett;
    QChar skilletegn;
    bool overskrift;
    std::vector<Post> poster;
};

// A file that can't be read is a non-fatal failure here: the steps go on with an empty byte array,
// so the caller still gets a Lest and must check the number of records before indexing them.
Lest les(const char* name)
{
    QString feil;
    const auto bytes = lesPrisfil(fixture(name), 1024 * 1024, &feil);
    EXPECT_TRUE(bytes) << feil.toStdString();
    // Separator and header are only placeholders at this point, since both are worked out from the
    // decoded text below.
    Lest l{finnTegnsett(bytes.value_or(QByteArray())), {}, false, {}};
    const QString tekst = dekod(bytes.value_or(QByteArray()), l.tegnsett);
    l.skilletegn = finnSkilletegn(tekst);
    l.poster = delOpp(tekst, l.skilletegn);
    l.overskrift = harOverskrift(l.poster);
    return l;
}

QStringList felt(std::initializer_list<const char*> f)
{
    QStringList l;
    for (const char* s : f)
        l << QString::fromUtf8(s);
    return l;
}

} // namespace

TEST(PrisfilLesing, EachEncodingAndSeparatorIsFoundWithItsHeader)
{
    struct Tilfelle {
        const char* fil;
        Tegnsett tegnsett;
        QChar skilletegn;
        bool overskrift;
        QStringList andre; // the second record
    };
    // The second record is compared because it is data in every file. After a header it is the
    // first item, A-1; the tab file has no header, so there it is already the second item, B-2.
    const Tilfelle tilfeller[] = {
        {"semikolon-utf8.csv", Tegnsett::Utf8, QLatin1Char(';'), true, felt({"A-1", "Rør 22 mm", "1 234,50", "stk"})},
        {"tab-cp1252.txt", Tegnsett::Windows1252, QLatin1Char('\t'), false, felt({"B-2", "Bøy æøå", "12.00"})},
        {"komma-bom.csv", Tegnsett::Utf8, QLatin1Char(','), true, felt({"A-1", "Rør 22 mm", "1,234.50"})},
    };
    for (const Tilfelle& t : tilfeller) {
        SCOPED_TRACE(t.fil);
        const Lest l = les(t.fil);
        EXPECT_EQ(l.tegnsett, t.tegnsett);
        EXPECT_EQ(l.skilletegn, t.skilletegn);
        EXPECT_EQ(l.overskrift, t.overskrift);
        ASSERT_GE(l.poster.size(), 2u);
        EXPECT_EQ(l.poster[1].felt, t.andre);
        // The mark is no part of the first column's title.
        EXPECT_FALSE(l.poster[0].felt.value(0).startsWith(QChar(0xFEFF)));
    }
}

TEST(PrisfilLesing, QuotedFieldsHoldSeparatorsQuotesAndLineBreaks)
{
    const Lest l = les("semikolon-utf8.csv");
    // The header and three items. A line break inside quotes must not add a fifth record.
    ASSERT_EQ(l.poster.size(), 4u);
    EXPECT_EQ(l.poster[2].felt, felt({"B-2", "Bend; 90° \"kort\"", "12,00", "stk"}));
    EXPECT_EQ(l.poster[3].felt, felt({"C-3", "Muffe\r\nto linjer", "7,25", "stk"}));
    // A record is numbered by the line it starts on: the header is 1, A-1 is 2, B-2 is 3 and C-3
    // is 4, even though its quoted text runs on to the next line.
    EXPECT_EQ(l.poster[3].linje, 4);
}

TEST(PrisfilLesing, AFieldQuotedToTheEndAndAnOverlongLineAreRefusedAndReadingGoesOn)
{
    // 100004 characters before the line break, which is past the limit delOpp uses when it is
    // given none.
    const QString lang = QStringLiteral("X;") + QString(100000, QLatin1Char('a')) + QStringLiteral(";1\n");
    const std::vector<Post> p =
        delOpp(lang + QStringLiteral("B;b;2\nA;\"aldri lukket;1\nC;c;3\n"), QLatin1Char(';'));
    ASSERT_EQ(p.size(), 4u);
    EXPECT_EQ(p[0].linje, 1);
    EXPECT_TRUE(p[0].felt.isEmpty());
    EXPECT_TRUE(p[0].grunn.startsWith(QStringLiteral("linjen er for lang"))) << p[0].grunn.toStdString();
    EXPECT_EQ(p[1].felt, felt({"B", "b", "2"}));
    EXPECT_EQ(p[2].linje, 3);
    EXPECT_EQ(p[2].grunn, QStringLiteral("et felt i anførselstegn slutter aldri"));
    EXPECT_EQ(p[3].felt, felt({"C", "c", "3"}));
    EXPECT_EQ(p[3].linje, 4);
}

TEST(PrisfilLesing, PlainFieldsKeepQuotesInsideThemAndEndAtEveryKindOfLineEnd)
{
    struct Tilfelle {
        const char* tekst;
        std::vector<QStringList> poster;
    };
    // A quote opens a quoted field only at the field's start, so a"b keeps its quote. Text after
    // the closing quote is joined on, giving abcd, and a doubled quote inside quotes stands for
    // one. A lone carriage return ends a record too, and two separators alone make three empty
    // fields.
    const Tilfelle tilfeller[] = {
        {"a\"b;c\"\n", {felt({"a\"b", "c\""})}},
        {"\"ab\"cd;\"x\"\"\"\n", {felt({"abcd", "x\""})}},
        {"a;b\rc;d\r\ne;f", {felt({"a", "b"}), felt({"c", "d"}), felt({"e", "f"})}},
        {";;\n", {felt({"", "", ""})}},
    };
    for (const Tilfelle& t : tilfeller) {
        SCOPED_TRACE(t.tekst);
        const std::vector<Post> p = delOpp(QString::fromUtf8(t.tekst), QLatin1Char(';'));
        ASSERT_EQ(p.size(), t.poster.size());
        for (size_t i = 0; i < p.size(); ++i)
            EXPECT_EQ(p[i].felt, t.poster[i]);
    }
    // A record at the limit is read; one past it is refused.
    const std::vector<Post> p = delOpp(QStringLiteral("ab;de\nab;def\nx"), QLatin1Char(';'), 5);
    // The limit of 5 counts the separator: "ab;de" is 5 characters and is read, "ab;def" is 6 and
    // is refused. The last record has no line break after it and must still come out.
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(p[0].felt, felt({"ab", "de"}));
    EXPECT_TRUE(p[1].grunn.startsWith(QStringLiteral("linjen er for lang"))) << p[1].grunn.toStdString();
    EXPECT_EQ(p[2].felt, felt({"x"}));
}

class PrisfilFil : public FrameFixture {};

TEST_F(PrisfilFil, EmptyBinaryAndOversizedFilesAreRefusedWithWhy)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString binaer = dir.filePath(QStringLiteral("bilde.png"));
    QFile b(binaer);
    ASSERT_TRUE(b.open(QIODevice::WriteOnly));
    // The length is given because the data holds zero bytes; without it the array would end at the
    // first one, after 8 of the 16 bytes.
    b.write(QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
    b.close();
    // A gigabyte that takes no room: the size is asked before anything is read.
    const QString stor = dir.filePath(QStringLiteral("stor.csv"));
    QFile s(stor);
    ASSERT_TRUE(s.open(QIODevice::WriteOnly));
    ASSERT_TRUE(s.resize(qint64(1) << 30));
    s.close();

    struct Tilfelle {
        QString sti;
        // Only the start of the message, since the one for a large file goes on with figures.
        QString grunn;
    };
    const Tilfelle tilfeller[] = {
        {fixture("tom.csv"), QStringLiteral("Filen er tom")},
        {binaer, QStringLiteral("Filen er ikke en tekstfil, og kan ikke være en prisfil")},
        {stor, QStringLiteral("Filen er for stor (")},
        {dir.filePath(QStringLiteral("finnes-ikke.csv")), QStringLiteral("Finner ikke filen")},
    };
    for (const Tilfelle& t : tilfeller) {
        SCOPED_TRACE(t.sti.toStdString());
        // The limit is named with one decimal and the system's decimal sign. 200 * 1024 * 1024
        // bytes must show as 200, so a MB here is 1024 * 1024 bytes.
        if (t.sti == stor) {
            QString feil;
            EXPECT_FALSE(lesPrisfil(t.sti, 200 * 1024 * 1024, &feil));
            EXPECT_TRUE(feil.contains(QStringLiteral("grensen er 200") + QLocale::system().decimalPoint() + QStringLiteral("0 MB")))
                << feil.toStdString();
        }
        QString feil;
        EXPECT_FALSE(lesPrisfil(t.sti, 200 * 1024 * 1024, &feil));
        EXPECT_TRUE(feil.startsWith(t.grunn)) << feil.toStdString();
    }
}

TEST(PrisTall, NumbersReadInTheMappingsFormOnly)
{
    struct Tilfelle {
        const char* tekst;
        Tallform form;
        // No value means the text must be refused, which is different from reading it as zero; the
        // empty text is such a case.
        std::optional<double> tall;
    };
    // Under Komma a point can only group thousands, so "1.234,50" is 1234.5, but "12.5" has no
    // group of three digits after its point and is refused. Punktum mirrors this with the comma.
    const Tilfelle tilfeller[] = {
        {"1 234,50", Tallform::Komma, 1234.5},    {"1.234,50", Tallform::Komma, 1234.5},
        {"1\u00a0234,5", Tallform::Komma, 1234.5}, {"-12,75", Tallform::Komma, -12.75},
        {"12", Tallform::Komma, 12},              {"1234.50", Tallform::Punktum, 1234.5},
        {"1,234.50", Tallform::Punktum, 1234.5},  {" 7.25 ", Tallform::Punktum, 7.25},
        // The other form's decimals are refused, not read a thousand times off.
        {"12.5", Tallform::Komma, std::nullopt},  {"12,5", Tallform::Punktum, std::nullopt},
        {"1,23,4.5", Tallform::Punktum, std::nullopt}, {"tolv", Tallform::Komma, std::nullopt},
        {"", Tallform::Komma, std::nullopt},      {"1,2,3", Tallform::Komma, std::nullopt},
        {"12 kr", Tallform::Komma, std::nullopt},
    };
    for (const Tilfelle& t : tilfeller) {
        SCOPED_TRACE(t.tekst);
        // Exact comparison works because the expected numbers are whole or end in halves and
        // quarters, which a double holds exactly.
        EXPECT_EQ(lesTall(QString::fromUtf8(t.tekst), t.form), t.tall);
    }
}
