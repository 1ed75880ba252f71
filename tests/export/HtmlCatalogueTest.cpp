/*
 * Checks the HTML catalogue made from the item register: first how item numbers become file names,
 * links and bytes, then whole runs that write pages to disk. A catalogue test fills the register
 * through the fixture's helpers, calls the export and reads the files back, some to be compared
 * with stored fixtures. The helpers share the member folder, where the output is looked for, and
 * the register's cursor, which picture() moves and HtmlVareside() goes by, so the order of calls
 * matters. Boxes are modal, so their answers are set up before the call that opens them. The
 * catalogue tests run once per backend, the two text tests just once.
 */
#include "EngineFixture.h"
#include "ExportItems.h"

#include "app/IniStore.h"
#include "app/keys/DatabaseKeys.h"
#include "app/keys/FirmaKeys.h"
#include "app/core/cp1252.h"
#include "data/tabell/Tableuni.h"
#include "data/engine/Transaction.h"
#include "app/dialogs/Fremdrift.h"
#include "export/ExportFile.h"
#include "export/HtmlKatalogMeny.h"
#include "export/HtmlTekst.h"
#include "export/sHtml.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QLocale>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QUrl>

namespace {

// A fixture that cannot be opened gives a text with its name in it, so the comparison fails and
// says which file was wanted. An empty result would look like an empty page instead.
QByteArray Fixture(const QString& name)
{
    QFile f(QFileInfo(QString::fromUtf8(__FILE__)).absolutePath() + QStringLiteral("/../fixtures/export/html/") + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(no fixture ") + name.toUtf8() + ')';
}

// Encodes in memory, as the picture field takes bytes and not a file. PNG loses nothing and keeps
// transparency, which the test of the white background needs.
QByteArray Png(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

class HtmlCatalogueTest : public ExportItems {
protected:
    void SetUp() override
    {
        ExportItems::SetUp();
        // An ASSERT that fails, or a skip, in the base SetUp only returns from that function.
        // Without this check the set-up would go on with a register that may not be open.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The closing slash is needed: the helpers and tests put a file name straight after
        // folder.
        folder = tempPath(QStringLiteral("ut/varer/"));
        ASSERT_TRUE(QDir().mkpath(folder));
    }

    void item(const QString& nr, const QString& tekst, double utpris, const QString& notat = {})
    {
        ASSERT_TRUE(InsertRecord(items()));
        Table& t = items();
        t.fieldByName(QStringLiteral("Varenr"))->setAsString(nr);
        t.fieldByName(QStringLiteral("Tekst"))->setAsString(tekst);
        t.fieldByName(QStringLiteral("Utpris"))->setAsFloat(utpris);
        t.fieldByName(QStringLiteral("Notat"))->setAsString(notat);
        ASSERT_TRUE(PostRecord(t)) << t.lastError().toStdString();
    }

    // The item's additional record with the picture (empty bytes: none).
    void picture(const QString& nr, const QByteArray& bytes)
    {
        // The lookup has to come first: VareTable2 is taken to show the current item's record
        // alone, so isEmpty() tells whether this item needs a new record or has one to edit. It
        // also leaves the register's cursor on nr, which several tests rely on when they call
        // HtmlVareside() next.
        ASSERT_TRUE(module->FinnVareNr(nr));
        Table& extra = *module->table(QStringLiteral("VareTable2"));
        ASSERT_TRUE(extra.isEmpty() ? InsertRecord(extra) : EditRecord(extra));
        Field* bilde = extra.fieldByName(QStringLiteral("Bilde"));
        // No bytes clears the field instead of storing an empty value, so a test can take a
        // picture away again.
        ASSERT_TRUE(bytes.isEmpty() ? bilde->clear() : bilde->setValue(Value::bytes(bytes)));
        ASSERT_TRUE(PostRecord(extra)) << extra.lastError().toStdString();
    }

    // Items V0001 to V{count}, priced 1 to count.
    void manyItems(int count)
    {
        Transaction together({&items()});
        for (int i = 1; i <= count; ++i) {
            ASSERT_TRUE(items().append());
            // Padded to four digits, 7 gives V0007 and 1234 gives V1234, so the order by text is
            // the order by number up to 9999. The stopped run counts on this when it works out the
            // last page written.
            items().fieldByName(QStringLiteral("Varenr"))->setAsString(QStringLiteral("V%1").arg(i, 4, 10, QLatin1Char('0')));
            items().fieldByName(QStringLiteral("Utpris"))->setAsFloat(i);
            ASSERT_TRUE(items().post()) << items().lastError().toStdString();
        }
        ASSERT_TRUE(together.commit()) << together.error().toStdString();
    }

    void threeItems()
    {
        // The text and the note hold what HTML reserves (quotes, angle brackets, ampersand), and
        // the note breaks its lines both with a bare line feed and with CR LF.
        item(QStringLiteral("A-1"), QStringLiteral("Rør; 22 \"é\" <b> & Æ"), 125,
             QStringLiteral("Første linje\nAndre <linje> & «sitat»\r\nSiste"));
        item(QStringLiteral("B-2"), QStringLiteral("Bend 90°"), 12.5);
        // The sum is not exactly 0.3 in binary floating point, so the price on the page shows
        // whether it is rounded.
        item(QStringLiteral("C-3"), QStringLiteral("Tom"), 0.1 + 0.2);
        // Beyond the code page, as another program of the suite may store it.
        storeText(QStringLiteral("C-3"), QStringLiteral("Tekst"), QStringLiteral("Tom \U0001F600"));
    }

    QByteArray page(const QString& name) const { return readFile(folder + name); }
    // The fixture with the register's alias, which differs by backend.
    QByteArray expected(const QString& name) const
    {
        // The fixtures hold the mark @ALIAS@ where the alias goes, so one set of them serves all
        // the backends.
        return Fixture(name).replace("@ALIAS@", alias.toLatin1());
    }
    QStringList files() const
    {
        // Only plain files are asked for. Folders are left out, which the failed page test uses,
        // and so are hidden files: the program's own list begins with a dot and does not show up
        // among the pages.
        QStringList names = QDir(folder).entryList(QDir::Files);
        // Sorted again by plain character code, the same way as sorted() does it, so that two
        // lists can be compared whatever order the folder gives.
        names.sort();
        return names;
    }
    static QStringList sorted(QStringList names)
    {
        names.sort();
        return names;
    }

    // The program's list of the files it wrote in the folder, by name.
    QStringList listed() const
    {
        QStringList names;
        // The name starts after the first 66 bytes of a line. The empty piece after the last line
        // break is passed over. Nothing is sorted here, so a comparison with files() also checks
        // that the list itself is in order.
        for (const QByteArray& line : readFile(folder + QStringLiteral(".uttak-filer")).split('\n'))
            if (!line.isEmpty())
                names << QString::fromUtf8(line.mid(66));
        return names;
    }

    QString folder;
};

// The rules the cases pin down: a character that a file name cannot hold becomes % and two hex
// digits, and so does % itself, so "A%2F" gives "A%252F" and cannot meet the name of "A/". A
// leading dot is encoded, and so is the first letter of a name the catalogue or the system uses,
// in any case and also before a dot: "logo.1" gives "%6Cogo.1". The whole word must match, so
// "aliaser" stays. "index" stays too, since that page ends in .html and an item's in .htm.
TEST(HtmlFileBaseTest, KeepsPlainNamesAndEncodesTheRestOnce)
{
    const std::pair<const char*, const char*> cases[] = {
        {"A-1", "A-1"},        {"a-1", "a-1"},          {"V0000001", "V0000001"}, {"12.5_x", "12.5_x"},
        {"../x", "%2E.%2Fx"},  {"a/b:c", "a%2Fb%3Ac"},   {"a\\b", "a%5Cb"},        {".skjult", "%2Eskjult"},
        {"..", "%2E."},        {"", "%"},               {"100%", "100%25"},       {"A%2F", "A%252F"},
        {"Rør 1", "Rør 1"},    {"RØR12", "RØR12"},      {"x\ty", "x%09y"},       {"alias", "%61lias"},
        {"BLANK", "%42LANK"},  {"logo.1", "%6Cogo.1"},  {"CON", "%43ON"},         {"con .x", "%63on .x"},
        {"com1.x", "%63om1.x"}, {"index", "index"},      {"aliaser", "aliaser"},   {"a<b>|c?*", "a%3Cb%3E%7Cc%3F%2A"},
        {"\"1\"", "%221%22"},    {"#1 & 2", "#1 & 2"},    {"Rør \xF0\x9F\x98\x80", "Rør \xF0\x9F\x98\x80"},
    };
    // No two numbers may share a name, or one item's page would replace another's. An empty number
    // gives a lone "%", which no other number can, as an encoded % is followed by its two digits.
    QSet<QString> seen;
    for (const auto& [nr, name] : cases) {
        EXPECT_EQ(HtmlFileBase(QString::fromUtf8(nr)), QString::fromUtf8(name)) << nr;
        EXPECT_FALSE(seen.contains(HtmlFileBase(QString::fromUtf8(nr)))) << nr;
        seen.insert(HtmlFileBase(QString::fromUtf8(nr)));
    }
    // What a browser makes of the link is the file's name again.
    EXPECT_EQ(HtmlHref(QStringLiteral("%2E.%2Fx.htm")), QStringLiteral("%252E.%252Fx.htm"));
    // In a link # would begin a fragment and cut the name short, so it is encoded here although
    // the file name keeps it.
    EXPECT_EQ(HtmlHref(QStringLiteral("#1 & 2.jpg")), QStringLiteral("%231%20%26%202.jpg"));
    EXPECT_EQ(HtmlHref(QStringLiteral("RØR12.jpg")), QStringLiteral("RØR12.jpg"));
    // Encoding happens twice, for the file name and for the link, and a browser undoes just the
    // second. "a/b:c" is the file "a%2Fb%3Ac" and the link "a%252Fb%253Ac"; decoded once, the link
    // is the file's name again.
    for (const char* nr : {"a/b:c", "#1 & 2", "Rør 1"})
        EXPECT_EQ(QUrl::fromPercentEncoding(HtmlHref(HtmlFileBase(QString::fromUtf8(nr))).toUtf8()),
                  HtmlFileBase(QString::fromUtf8(nr)));
}

// The expected values are bytes, since the code page is what is tested: € is the single byte 80
// hex. A character outside the page becomes a decimal reference, one for the whole character even
// where QString holds it as two units: U+1F600 gives &#128512;. An empty text still gives its line
// end.
TEST(HtmlLineTest, TheCodePageWithReferencesForWhatItLacks)
{
    const std::pair<const char*, QByteArray> cases[] = {
        {"Rør € «x»", QByteArray("R\xF8r \x80 \xABx\xBB\r\n")},
        {"Tom \xF0\x9F\x98\x80?", QByteArray("Tom &#128512;?\r\n")},
        {"\xE2\x84\x96 1 \xCE\xA9", QByteArray("&#8470; 1 &#937;\r\n")},
        {"", QByteArray("\r\n")},
    };
    for (const auto& [text, bytes] : cases)
        EXPECT_EQ(HtmlLine(QString::fromUtf8(text)), bytes) << text;
}

TEST_P(HtmlCatalogueTest, IndexWritesEveryPageAsTheTemplatesGiveThem)
{
    threeItems();
    // The firm's name holds & and angle brackets, so the pages that show it are compared with
    // characters that HTML reserves.
    WriteIniString(ini::FirmaNavn, QStringLiteral("Rør & Sønn <AS>"));
    WriteIniString(ini::VarerDatabaseTekst(1), QString());
    WriteIniString(ini::VarerDatabaseTekst(2), QStringLiteral("Lager 2"));
    ASSERT_TRUE(module->FinnVareNr(QStringLiteral("A-1")));

    ASSERT_TRUE(HtmlIndex(items(), folder));

    // The wanted names go through sorted() because the register's page is named after the alias,
    // and its place among the others changes with the backend.
    EXPECT_EQ(files(), sorted({QStringLiteral("A-1.htm"), QStringLiteral("B-2.htm"), QStringLiteral("C-3.htm"),
                               alias + QStringLiteral(".htm"), QStringLiteral("alias.htm"), QStringLiteral("blank.htm"),
                               QStringLiteral("index.html"), QStringLiteral("logo.htm")}));
    for (const char* name : {"index.html", "blank.htm", "alias.htm", "logo.htm", "A-1.htm", "C-3.htm"})
        EXPECT_EQ(page(QLatin1String(name)), expected(QLatin1String(name))) << name;
    // Rows white, grey, white.
    EXPECT_EQ(page(alias + QStringLiteral(".htm")), expected(QStringLiteral("liste.htm")));
    EXPECT_EQ(listed(), files()) << "every file is the program's own";
    EXPECT_EQ(currentNr(), QStringLiteral("A-1")) << "the cursor stays";
}

TEST_P(HtmlCatalogueTest, RegisterListFollowsTheSelectionAndOrderOfTheWindow)
{
    // By text the order is Albue, Bend, Muffe, Sokkel, which is not the order of the numbers. Bend
    // has no stock and falls to the filter, so C-3, D-4, A-1 are left.
    addItem({QStringLiteral("A-1"), QStringLiteral("Sokkel"), {}, 5, 1});
    addItem({QStringLiteral("B-2"), QStringLiteral("Bend"), {}, 0, 1});
    addItem({QStringLiteral("C-3"), QStringLiteral("Albue"), {}, 2, 1});
    addItem({QStringLiteral("D-4"), QStringLiteral("Muffe"), {}, 1, 1});
    AddTableIndex(items(), QStringLiteral("Tekst"), QStringLiteral("Tekst"), IndexNoOptions);
    SetIndex(items(), QStringLiteral("Tekst"));
    ASSERT_TRUE(SetTableFilter(items(), QStringLiteral("PaaLager>0")));
    // Moved on from where the filter left it, so that a run which simply ends on the first record
    // is found out by the cursor check below.
    ASSERT_TRUE(NextRecord(items()));
    const QString here = currentNr();

    ASSERT_TRUE(HtmlVareliste(items(), folder));

    QStringList links;
    const QRegularExpression href(QStringLiteral("<a href=\"([^\"]+)\""));
    for (auto m = href.globalMatch(QString::fromLatin1(page(alias + QStringLiteral(".htm")))); m.hasNext();)
        links << m.next().captured(1);
    EXPECT_EQ(links, (QStringList{QStringLiteral("C-3.htm"), QStringLiteral("D-4.htm"), QStringLiteral("A-1.htm")}));
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("B-2.htm"))) << "not in the selection";
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("alias.htm"))) << "the list writes no index";
    EXPECT_EQ(currentNr(), here) << "the cursor stays";
    EXPECT_FALSE(items().eof());
}

TEST_P(HtmlCatalogueTest, OppdaterHtmlRewritesOnlyTheCurrentItemsPage)
{
    threeItems();
    ASSERT_TRUE(HtmlVareliste(items(), folder));
    // The files are dated a day back, so a file written again shows by its time even if its bytes
    // came out the same.
    const QDateTime old = QDateTime::currentDateTime().addDays(-1);
    QMap<QString, QByteArray> before;
    for (const QString& name : files()) {
        before[name] = page(name);
        QFile f(folder + name);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite) && f.setFileTime(old, QFileDevice::FileModificationTime));
    }
    // Both items are changed but only B-2, the last one looked up, is current. The page of A-1 is
    // then out of date and must stay so, which shows that the run goes by the cursor and not by
    // what has changed.
    for (const char* nr : {"A-1", "B-2"}) {
        ASSERT_TRUE(module->FinnVareNr(QLatin1String(nr)));
        ASSERT_TRUE(EditRecord(items()));
        items().fieldByName(QStringLiteral("Tekst"))->setAsString(QStringLiteral("Ny tekst"));
        ASSERT_TRUE(PostRecord(items()));
    }

    ASSERT_TRUE(HtmlVareside(items(), folder));

    // A QMap gives its keys in sorted order, the same as files(), so the lists compare directly.
    EXPECT_EQ(files(), before.keys());
    for (const QString& name : files()) {
        const bool current = name == QLatin1String("B-2.htm");
        EXPECT_EQ(page(name) != before[name], current) << name.toStdString();
        EXPECT_EQ(QFileInfo(folder + name).lastModified() != old, current) << name.toStdString();
    }
    EXPECT_TRUE(page(QStringLiteral("B-2.htm")).contains("Ny tekst</B>"));
    EXPECT_EQ(currentNr(), QStringLiteral("B-2")) << "the cursor stays";
    EXPECT_FALSE(items().eof());
}

// A register of many items: each gets its page once.
TEST_P(HtmlCatalogueTest, EveryItemOfALargeRegisterGetsItsPageOnce)
{
    const int count = 1234;
    manyItems(count);

    ASSERT_TRUE(HtmlVareliste(items(), folder));

    // One page for each item and the list page.
    EXPECT_EQ(files().size(), count + 1);
    for (int i = 1; i <= count; ++i) {
        const QString nr = QStringLiteral("V%1").arg(i, 4, 10, QLatin1Char('0'));
        // Each item has a price of its own, and the tags on both sides keep 1 from being found in
        // 12, so a page with another item's content fails.
        EXPECT_TRUE(page(nr + QStringLiteral(".htm")).contains(("<B>kr " + QString::number(i) + "</B>").toLatin1())) << i;
    }
    EXPECT_EQ(page(alias + QStringLiteral(".htm")).count("<tr>"), count);
}

// Every link and picture of a written catalogue names a file in its folder,
// whatever the item numbers hold, and nothing is written anywhere else.
TEST_P(HtmlCatalogueTest, EveryLinkOfTheCatalogueFindsItsFileInTheFolder)
{
    // Numbers that would go wrong if used as they are: some climb out of the folder, "alias" is
    // the name of a catalogue page, and "a/b:c" would meet "a_b_c" if the forbidden characters
    // were just replaced by underscores.
    const QStringList numbers{QStringLiteral("../x"),  QStringLiteral("../../y"), QStringLiteral("a/b:c"),
                              QStringLiteral("a_b_c"), QStringLiteral(".skjult"), QStringLiteral(".."),
                              QStringLiteral("alias"), QStringLiteral("A-1"),     QStringLiteral("a-1"),
                              QStringLiteral("100%"),  QStringLiteral("Rør 1"),   QStringLiteral("C:\\tmp")};
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    for (const QString& nr : numbers) {
        item(nr, QStringLiteral("Vare ") + nr, 1);
        picture(nr, Png(image));
    }
    // The whole temporary folder is searched, hidden files too, so a page that climbed out with
    // "../" is seen.
    const QString root = tempPath(QString());
    auto allFiles = [&] {
        QStringList out;
        for (QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();)
            out << it.next();
        out.sort();
        return out;
    };
    // Taken after the items and pictures are stored, so that the register's own files do not count
    // as written by the export.
    const QStringList before = allFiles();

    ASSERT_TRUE(HtmlIndex(items(), folder));

    // The canonical path has its symbolic links resolved. Both sides of the comparisons use it, as
    // the temporary folder may itself be reached through such a link.
    const QString inside = QFileInfo(folder).canonicalFilePath() + QLatin1Char('/');
    QStringList added;
    for (const QString& f : allFiles())
        if (!before.contains(f))
            added << f;
    // The six are index.html, blank.htm, alias.htm, logo.htm, the register's list page and the
    // hidden list of files. Each item adds a page and a picture, so twelve items give 6 + 24 = 30.
    EXPECT_EQ(added.size(), 6 + 2 * numbers.size()) << added.join(QLatin1Char('\n')).toStdString();
    for (const QString& f : added)
        EXPECT_EQ(QFileInfo(f).canonicalPath() + QLatin1Char('/'), inside) << f.toStdString();

    const QRegularExpression ref(QStringLiteral("(?:href|src|SRC)=\"([^\"]+)\""));
    // Counted so that the loop cannot pass by finding no links at all.
    int followed = 0;
    for (const QString& name : files()) {
        if (!name.endsWith(QLatin1String(".htm")) && !name.endsWith(QLatin1String(".html")))
            continue;
        // As a browser reads a link: the page's text, a file name in UTF-8.
        for (auto m = ref.globalMatch(cp1252::decode(page(name))); m.hasNext();) {
            const QString target = QUrl::fromPercentEncoding(m.next().captured(1).toUtf8());
            const QFileInfo file(folder + target);
            EXPECT_TRUE(file.isFile()) << name.toStdString() << " -> " << target.toStdString();
            EXPECT_EQ(file.canonicalPath() + QLatin1Char('/'), inside) << target.toStdString();
            ++followed;
        }
    }
    // A name that is a file name already is the link's as it stands.
    EXPECT_TRUE(page(QStringLiteral("Rør 1.htm")).contains(cp1252::encode(QStringLiteral("<IMG SRC=\"Rør%201.jpg\""))));
    // Four frames, one register, and per item its list link and its picture.
    EXPECT_EQ(followed, 4 + 1 + 2 * numbers.size());
    // Each page holds its own item: none took another's place.
    for (const QString& nr : numbers)
        EXPECT_TRUE(page(HtmlFileBase(nr) + QStringLiteral(".htm"))
                        .contains(cp1252::encode(QStringLiteral("<TITLE>") + HtmlText(nr) + QStringLiteral("</TITLE>"))))
            << nr.toStdString();
}

TEST_P(HtmlCatalogueTest, PicturesAreWrittenAsJpegBesideTheirPagesAndGoWithThePicture)
{
    threeItems();
    // The left half, x from 0 to 3, is blue and the rest transparent. JPEG has no transparency, so
    // the export has to choose what those pixels become.
    QImage image(8, 6, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 6; ++y)
            image.setPixel(x, y, qRgb(0, 0, 255));
    picture(QStringLiteral("B-2"), Png(image));
    // The firm's own picture of an item that has none stored.
    writeFile(folder + QStringLiteral("C-3.jpg"), "from the firm");

    ASSERT_TRUE(HtmlVareliste(items(), folder));

    QImageReader reader(folder + QStringLiteral("B-2.jpg"));
    EXPECT_EQ(reader.format(), QByteArray("jpeg"));
    const QImage jpeg = reader.read();
    ASSERT_EQ(jpeg.size(), QSize(8, 6));
    // JPEG changes colours a little, so the checks are limits and not exact values. The pixels are
    // taken at x = 1 and x = 7, away from the edge in the middle where the colours run together.
    EXPECT_GT(qBlue(jpeg.pixel(1, 3)), 200);
    EXPECT_LT(qRed(jpeg.pixel(1, 3)), 60);
    EXPECT_GT(qRed(jpeg.pixel(7, 3)), 200) << "the transparent part on white";
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("A-1.jpg")));
    EXPECT_EQ(readFile(folder + QStringLiteral("C-3.jpg")), "from the firm");
    ASSERT_TRUE(module->FinnVareNr(QStringLiteral("C-3")));
    ASSERT_TRUE(HtmlVareside(items(), folder));
    EXPECT_EQ(readFile(folder + QStringLiteral("C-3.jpg")), "from the firm") << "\"Oppdater HTML\" leaves it too";

    // The picture taken away: "Oppdater HTML" takes the file it wrote away too.
    picture(QStringLiteral("B-2"), {});
    // No lookup is needed here, as picture() has just left the cursor on B-2.
    ASSERT_TRUE(HtmlVareside(items(), folder));
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("B-2.jpg")));
    EXPECT_FALSE(listed().contains(QStringLiteral("B-2.jpg")));

    // A picture that cannot be read stops with its item named.
    picture(QStringLiteral("B-2"), QByteArray("no picture"));
    auto seen = AnswerModal(QStringLiteral("Ok"));
    EXPECT_FALSE(HtmlVareside(items(), folder));
    EXPECT_TRUE(seen->answered);
    EXPECT_TRUE(LastTableError().contains(QStringLiteral("Bildet til varenr B-2 kan ikke leses")))
        << LastTableError().toStdString();
}

// Where the firm has a file of one of the catalogue's names, the program
// writes only when it wrote that file itself and it is as written.
TEST_P(HtmlCatalogueTest, AFileTheProgramDidNotWriteIsLeftAloneAndNamed)
{
    threeItems();
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    picture(QStringLiteral("A-1"), Png(image));
    const std::map<QString, QByteArray> firms = {
        {QStringLiteral("A-1.jpg"), "the firm's photo"},
        {QStringLiteral("B-2.htm"), "the firm's page"},
        {QStringLiteral("logo.htm"), "the firm's logo"},
    };
    for (const auto& [name, bytes] : firms)
        writeFile(folder + name, bytes);
    // picture() left the cursor on A-1. It is moved so that the check after the run has another
    // place to hold it to.
    ASSERT_TRUE(module->FinnVareNr(QStringLiteral("B-2")));

    auto said = AnswerModal(QStringLiteral("Ok"));
    // A file left alone is not a failure: the run goes on, returns true and names the file in a
    // box. Pages are named before pictures, so B-2.htm comes before A-1.jpg.
    ASSERT_TRUE(HtmlIndex(items(), folder));

    EXPECT_TRUE(said->answered);
    EXPECT_TRUE(said->texts.contains(QStringLiteral("B-2.htm, A-1.jpg"))) << said->texts.join('|').toStdString();
    EXPECT_EQ(HtmlUrorteFiler(),
              QStringLiteral("Disse filene er ikke laget av programmet og er ikke skrevet over: B-2.htm, A-1.jpg"))
        << "a logo page of the firm's own is no news";
    for (const auto& [name, bytes] : firms) {
        EXPECT_EQ(page(name), bytes) << name.toStdString();
        EXPECT_FALSE(listed().contains(name)) << name.toStdString();
    }
    EXPECT_EQ(page(QStringLiteral("A-1.htm")), expected(QStringLiteral("A-1.htm")));
    EXPECT_EQ(currentNr(), QStringLiteral("B-2"));

    // Once the firm's files are gone the program writes its own, and
    // rewrites them when what they show changes.
    for (const auto& [name, bytes] : firms)
        ASSERT_TRUE(QFile::remove(folder + name));
    ASSERT_TRUE(HtmlIndex(items(), folder));
    EXPECT_EQ(HtmlUrorteFiler(), QString());
    EXPECT_TRUE(listed().contains(QStringLiteral("logo.htm")));
    // The picture and the firm's name are changed so that A-1.jpg and logo.htm must get new
    // content. Both are the program's by now, so they are replaced and nothing is reported.
    image.fill(Qt::blue);
    picture(QStringLiteral("A-1"), Png(image));
    WriteIniString(ini::FirmaNavn, QStringLiteral("Rør & Sønn <AS>"));
    ASSERT_TRUE(HtmlIndex(items(), folder));
    EXPECT_EQ(HtmlUrorteFiler(), QString());
    EXPECT_GT(qBlue(QImage(folder + QStringLiteral("A-1.jpg")).pixel(1, 1)), 200);
    EXPECT_EQ(page(QStringLiteral("logo.htm")), expected(QStringLiteral("logo.htm")));
    EXPECT_EQ(listed(), files());

    // A page of the program's that the firm changed is the firm's now.
    writeFile(folder + QStringLiteral("B-2.htm"), "edited by the firm");
    ASSERT_TRUE(module->FinnVareNr(QStringLiteral("B-2")));
    said = AnswerModal(QStringLiteral("Ok"));
    ASSERT_TRUE(HtmlVareside(items(), folder));
    EXPECT_TRUE(said->answered);
    EXPECT_EQ(page(QStringLiteral("B-2.htm")), "edited by the firm");
    EXPECT_TRUE(HtmlUrorteFiler().endsWith(QLatin1String(": B-2.htm")));

    // Without a list it can read, the program wrote nothing here: every file stays.
    writeFile(folder + QStringLiteral(".uttak-filer"), "not a list\n");
    std::map<QString, QByteArray> before;
    for (const QString& name : files())
        before[name] = page(name);
    said = AnswerModal(QStringLiteral("Ok"));
    ASSERT_TRUE(HtmlIndex(items(), folder));
    EXPECT_TRUE(said->answered);
    for (const QString& name : files())
        EXPECT_EQ(page(name), before[name]) << name.toStdString();
    // The names come in the order of the work: the fixed pages, the register's list, the item
    // pages, then the picture. logo.htm is left alone as well but not named.
    EXPECT_TRUE(HtmlUrorteFiler().endsWith(QStringLiteral(": blank.htm, index.html, alias.htm, ") + alias
                                           + QStringLiteral(".htm, A-1.htm, B-2.htm, C-3.htm, A-1.jpg")))
        << HtmlUrorteFiler().toStdString();
}

// A page that cannot be written stops the work; what was written stays.
TEST_P(HtmlCatalogueTest, AFailedPageStopsTheCatalogueAndKeepsThePagesBefore)
{
    threeItems();
    // A folder with the page's name makes the file impossible to create, also for a user whom
    // permissions would not stop.
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("B-2.htm")));
    ClearExportError();
    auto seen = AnswerModal(QStringLiteral("OK"));

    EXPECT_FALSE(HtmlVareliste(items(), folder));

    EXPECT_TRUE(seen->answered);
    EXPECT_TRUE(LastExportError().startsWith(QStringLiteral("Feil under oppretting av ny fil: ")));
    EXPECT_TRUE(LastExportError().contains(QStringLiteral("B-2.htm")));
    // The list page is written first, then A-1. C-3 comes after the failure and gets no page,
    // while the list page is complete and equals the fixture with all three items.
    EXPECT_EQ(files(), sorted({QStringLiteral("A-1.htm"), alias + QStringLiteral(".htm")}));
    EXPECT_EQ(page(alias + QStringLiteral(".htm")), expected(QStringLiteral("liste.htm")));
    EXPECT_EQ(listed(), files()) << "the pages written are the program's";
}

// The menu entries say where the catalogue went. A long run shows its
// progress, and "Avbryt" keeps the pages written so far as the program's own
// and says how far it came.
TEST_P(HtmlCatalogueTest, TheMenusSayWhereAndAStoppedRunKeepsThePagesWritten)
{
    const int count = 500;
    manyItems(count);
    const QString mappe = HtmlVareMappe();
    const QString where = QDir::toNativeSeparators(mappe);
    // The menu entries take no folder and write to the one HtmlVareMappe() gives, so the helpers
    // are pointed there.
    folder = mappe;
    const int before = Fremdrift::VisesEtterMs();
    // VisesEtterMs() gives a reference to a setting the whole program shares, so the old value is
    // kept and put back at the end. With 0 the progress box comes at once, however quick the run
    // is.
    Fremdrift::VisesEtterMs() = 0;
    int answeredAt = -1;
    // The item pages are the second half of the bar.
    const auto avbryt = AnswerModalWhen(
        QStringLiteral("Avbryt"),
        [](QWidget* w) {
            // The bar counts to twice the number of items, the first half for the list. At 700 or
            // more, at least 200 item pages are done, so the stop falls well inside the second
            // half.
            auto* d = qobject_cast<QProgressDialog*>(w);
            return d && d->value() >= count + 200;
        },
        [&](QWidget* w) { answeredAt = static_cast<QProgressDialog*>(w)->value(); });
    const auto stopped = AnswerModal(QStringLiteral("Ok"));
    LagHtmlVareliste(nullptr, items());
    // Long enough for any machine: the run below is told apart by its box alone.
    Fremdrift::VisesEtterMs() = 60000;
    ASSERT_TRUE(avbryt->answered);
    ASSERT_TRUE(stopped->answered);
    // If the box was answered at 700, 700 - 500 = 200 pages are written: 201 files with the list
    // page, the last item page being V0200.htm.
    const int written = answeredAt - count;
    EXPECT_GT(written, 0);
    EXPECT_LT(written, count);
    EXPECT_EQ(files().size(), written + 1) << "the list page and the item pages before the stop";
    EXPECT_TRUE(QFileInfo::exists(mappe + QStringLiteral("V%1.htm").arg(written, 4, 10, QLatin1Char('0'))));
    EXPECT_EQ(listed(), files()) << "the pages written are the program's";
    EXPECT_TRUE(stopped->texts.contains(
        QStringLiteral("Avbrutt: %1 av %2 varesider er skrevet i").arg(QLocale().toString(written), QLocale().toString(count))))
        << stopped->texts.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(stopped->texts.contains(where));

    const auto done = AnswerModal(QStringLiteral("Ok"));
    LagHtmlIndex(nullptr, items());
    EXPECT_TRUE(done->answered);
    EXPECT_EQ(done->title, QStringLiteral("Melding..."));
    EXPECT_TRUE(done->texts.contains(QStringLiteral("HTML-indeksen er laget")));
    EXPECT_TRUE(done->texts.contains(QStringLiteral("Indeksen, varelisten og %1 varesider er skrevet i").arg(count)))
        << done->texts.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(done->texts.contains(where));
    // The 500 item pages, the list page and the four fixed pages make 505. Pages left from the
    // stopped run are in the program's list, so they are written again and not reported as the
    // firm's.
    EXPECT_EQ(files().size(), count + 4 + 1) << "the stopped run's pages were replaced, the rest added";
    Fremdrift::VisesEtterMs() = before;

    ASSERT_TRUE(module->FinnVareNr(QStringLiteral("V0007")));
    const auto updated = AnswerModal(QStringLiteral("Ok"));
    OppdaterHtml(items());
    EXPECT_TRUE(updated->texts.contains(QStringLiteral("Varesiden er oppdatert")));
    EXPECT_TRUE(updated->texts.contains(where));
    // Fails if a box came up that no answer was waiting for.
    EXPECT_EQ(TakeUnexpectedModals(), QStringList());
}

// Runs each TEST_P above once for every backend that EngineBackends() gives.
INSTANTIATE_TEST_SUITE_P(Backends, HtmlCatalogueTest, ::testing::ValuesIn(EngineBackends()));

} // namespace
