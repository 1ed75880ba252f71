/*
 * Checks the HTML catalogue made from the item register: page contents, file names, links,
 * pictures and what is left after a failure. The fixture makes an empty output folder, the tests
 * fill the register through item(), addItem() and picture(), and then call HtmlIndex,
 * HtmlVareliste or HtmlVareside on the shared items() table. HtmlIndex writes the fixed pages as
 * well as the list and the item pages, HtmlVareliste leaves the index out, and HtmlVareside writes
 * the page of the current item. The results are read back from the folder and compared with stored
 * fixtures or searched for known text. The table's cursor, filter and index are shared state that
 * decides what is written, so the order of the calls before an export matters.
 */
#include "EngineFixture.h"
#include "ModuleFixture.h"

#include "app/IniStore.h"
#include "app/core/cp1252.h"
#include "data/Tableuni.h"
#include "data/engine/Transaction.h"
#include "export/ExportFile.h"
#include "export/HtmlTekst.h"
#include "export/sHtml.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QRegularExpression>
#include <QUrl>

namespace {

// Found from this source file's own path, so the working directory does not matter. A missing
// fixture gives a text with its name instead of empty bytes, which would equal an empty page.
QByteArray Fixture(const QString& name)
{
    QFile f(QFileInfo(QString::fromUtf8(__FILE__)).absolutePath() + QStringLiteral("/../fixtures/export/html/") + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(no fixture ") + name.toUtf8() + ')';
}

// Encodes in memory, since the picture field takes the bytes of an image file and not a QImage.
// PNG keeps the transparency that the picture test needs.
QByteArray Png(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Adds an output folder and helpers to the module fixture. The helpers assert inside void
// functions, so a failure there ends the helper but not the test that called it.
class HtmlCatalogueTest : public ModuleFixture {
protected:
    void SetUp() override
    {
        ModuleFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The closing slash is part of the value: page() and the tests put a file name straight
        // after it.
        folder = tempPath(QStringLiteral("ut/varer/"));
        ASSERT_TRUE(QDir().mkpath(folder));
    }

    // Inserts and posts one item. Without the post the row would still be in edit when the next
    // insert or export begins.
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
        // Moves the register to the item and leaves it there. Tests that call HtmlVareside
        // afterwards rely on this, because that export takes the current item.
        ASSERT_TRUE(module->FinnVareNr(nr));
        Table& extra = *module->table(QStringLiteral("VareTable2"));
        // The first picture of an item needs a new additional record, while later calls change the
        // one that is there.
        ASSERT_TRUE(extra.isEmpty() ? InsertRecord(extra) : EditRecord(extra));
        Field* bilde = extra.fieldByName(QStringLiteral("Bilde"));
        ASSERT_TRUE(bytes.isEmpty() ? bilde->clear() : bilde->setValue(Value::bytes(bytes)));
        ASSERT_TRUE(PostRecord(extra)) << extra.lastError().toStdString();
    }

    void threeItems()
    {
        // Quotes, markup characters, letters outside ASCII and both kinds of line break, so that
        // the comparison with the fixture covers escaping and line handling.
        item(QStringLiteral("A-1"), QStringLiteral("Rør; 22 \"é\" <b> & Æ"), 125,
             QStringLiteral("Første linje\nAndre <linje> & «sitat»\r\nSiste"));
        item(QStringLiteral("B-2"), QStringLiteral("Bend 90°"), 12.5);
        // The sum is slightly above 0.3 in binary floating point (0.30000000000000004), so a price
        // written without rounding would show in the page.
        item(QStringLiteral("C-3"), QStringLiteral("Tom"), 0.1 + 0.2);
    }

    QByteArray page(const QString& name) const { return readFile(folder + name); }
    // The fixture with the register's alias, which differs by backend.
    QByteArray expected(const QString& name) const
    {
        return Fixture(name).replace("@ALIAS@", alias.toLatin1());
    }
    // Plain files directly in the folder. Subfolders and hidden files are left out, which the test
    // of a failed page uses when a folder stands in the place of a page.
    QStringList files() const
    {
        QStringList names = QDir(folder).entryList(QDir::Files);
        names.sort();
        return names;
    }
    // Sorts an expected list the same way as files(), because the place of the alias page in it
    // changes with the backend.
    static QStringList sorted(QStringList names)
    {
        names.sort();
        return names;
    }

    QString folder;
};

TEST(HtmlFileBaseTest, KeepsPlainNamesAndEncodesTheRestOnce)
{
    // A leading dot, separators, spaces, the percent sign and letters outside ASCII become UTF-8
    // percent codes: ø gives %C3%B8. Only the first dot of ../x is coded, which is enough to stop
    // it from climbing. Names that would meet a fixed page (alias, blank, logo) or a Windows
    // device (CON, com1) get their first letter coded, also when an extension follows. index
    // stays, since the fixed page is index.html and an item's page ends in .htm.
    const std::pair<const char*, const char*> cases[] = {
        {"A-1", "A-1"},        {"a-1", "a-1"},          {"V0000001", "V0000001"}, {"12.5_x", "12.5_x"},
        {"../x", "%2E.%2Fx"},  {"a/b:c", "a%2Fb%3Ac"},   {"a\\b", "a%5Cb"},        {".skjult", "%2Eskjult"},
        {"..", "%2E."},        {"", "%"},               {"100%", "100%25"},       {"A%2F", "A%252F"},
        {"Rør 1", "R%C3%B8r%201"}, {"x\ty", "x%09y"},   {"alias", "%61lias"},     {"BLANK", "%42LANK"},
        {"logo.1", "%6Cogo.1"}, {"CON", "%43ON"},        {"com1.x", "%63om1.x"},   {"index", "index"},
        {"aliaser", "aliaser"},
    };
    // Two numbers with one name would overwrite each other's page. The empty number gives a lone
    // %, which cannot meet a coded name because there two hex digits follow the sign.
    QSet<QString> seen;
    for (const auto& [nr, name] : cases) {
        EXPECT_EQ(HtmlFileBase(QString::fromUtf8(nr)), QString::fromUtf8(name)) << nr;
        EXPECT_FALSE(seen.contains(HtmlFileBase(QString::fromUtf8(nr)))) << nr;
        seen.insert(HtmlFileBase(QString::fromUtf8(nr)));
    }
    // What a browser makes of the link is the file's name again.
    EXPECT_EQ(HtmlHref(QStringLiteral("%2E.%2Fx.htm")), QStringLiteral("%252E.%252Fx.htm"));
    // The percent signs in a file name are coded again for the link. One decoding then gives
    // a%2Fb%3Ac, the name on disk, and not a/b:c.
    EXPECT_EQ(QUrl::fromPercentEncoding(HtmlHref(HtmlFileBase(QStringLiteral("a/b:c"))).toLatin1()),
              QStringLiteral("a%2Fb%3Ac"));
}

TEST_P(HtmlCatalogueTest, IndexWritesEveryPageAsTheTemplatesGiveThem)
{
    // Puts the register on its first item before the export, so the check of the cursor at the end
    // shows that the export moved it.
    threeItems();
    WriteIniString(QStringLiteral("Firma_Navn"), QStringLiteral("Rør & Sønn <AS>"));
    WriteIniString(QStringLiteral("Varer_databaseTekst_1"), QString());
    WriteIniString(QStringLiteral("Varer_databaseTekst_2"), QStringLiteral("Lager 2"));
    ASSERT_TRUE(module->FinnVareNr(QStringLiteral("A-1")));

    ASSERT_TRUE(HtmlIndex(items(), folder));

    // One page per item, the register's list under its alias, and the fixed pages alias.htm,
    // blank.htm, index.html and logo.htm. The variable alias and the page alias.htm are different
    // things.
    EXPECT_EQ(files(), sorted({QStringLiteral("A-1.htm"), QStringLiteral("B-2.htm"), QStringLiteral("C-3.htm"),
                               alias + QStringLiteral(".htm"), QStringLiteral("alias.htm"), QStringLiteral("blank.htm"),
                               QStringLiteral("index.html"), QStringLiteral("logo.htm")}));
    for (const char* name : {"index.html", "blank.htm", "alias.htm", "logo.htm", "A-1.htm", "C-3.htm"})
        EXPECT_EQ(page(QLatin1String(name)), expected(QLatin1String(name))) << name;
    // Rows white, grey, white.
    EXPECT_EQ(page(alias + QStringLiteral(".htm")), expected(QStringLiteral("liste.htm")));
    EXPECT_TRUE(items().eof()) << "the register stands at its end";
    EXPECT_EQ(currentNr(), QStringLiteral("C-3"));
}

TEST_P(HtmlCatalogueTest, RegisterListFollowsTheSelectionAndOrderOfTheWindow)
{
    // Entered in number order, while the texts sort otherwise: Albue, Bend, Muffe, Sokkel. With
    // B-2 filtered out for its stock of 0, the list must read C-3, D-4, A-1, which neither number
    // order nor entry order would give.
    addItem({QStringLiteral("A-1"), QStringLiteral("Sokkel"), {}, 5, 1});
    addItem({QStringLiteral("B-2"), QStringLiteral("Bend"), {}, 0, 1});
    addItem({QStringLiteral("C-3"), QStringLiteral("Albue"), {}, 2, 1});
    addItem({QStringLiteral("D-4"), QStringLiteral("Muffe"), {}, 1, 1});
    AddTableIndex(items(), QStringLiteral("Tekst"), QStringLiteral("Tekst"), IndexNoOptions);
    SetIndex(items(), QStringLiteral("Tekst"));
    ASSERT_TRUE(SetTableFilter(items(), QStringLiteral("PaaLager>0")));

    ASSERT_TRUE(HtmlVareliste(items(), folder));

    QStringList links;
    // The links are taken in the order they stand in the list page, so the comparison checks order
    // and selection at once.
    const QRegularExpression href(QStringLiteral("<a href=\"([^\"]+)\""));
    for (auto m = href.globalMatch(QString::fromLatin1(page(alias + QStringLiteral(".htm")))); m.hasNext();)
        links << m.next().captured(1);
    EXPECT_EQ(links, (QStringList{QStringLiteral("C-3.htm"), QStringLiteral("D-4.htm"), QStringLiteral("A-1.htm")}));
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("B-2.htm"))) << "not in the selection";
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("alias.htm"))) << "the list writes no index";
    EXPECT_TRUE(items().eof());
    EXPECT_EQ(currentNr(), QStringLiteral("A-1"));
}

TEST_P(HtmlCatalogueTest, OppdaterHtmlRewritesOnlyTheCurrentItemsPage)
{
    threeItems();
    ASSERT_TRUE(HtmlVareliste(items(), folder));
    // The pages are dated a day back, so that a page written again shows by its time even if its
    // bytes come out the same.
    const QDateTime old = QDateTime::currentDateTime().addDays(-1);
    QMap<QString, QByteArray> before;
    for (const QString& name : files()) {
        before[name] = page(name);
        QFile f(folder + name);
        // setFileTime needs an open file, and ReadWrite opens it without emptying it.
        ASSERT_TRUE(f.open(QIODevice::ReadWrite) && f.setFileTime(old, QFileDevice::FileModificationTime));
    }
    // Both items change in the register, but the cursor ends on B-2. The page of A-1 is then out
    // of date and must stay so, and the same goes for the list.
    for (const char* nr : {"A-1", "B-2"}) {
        ASSERT_TRUE(module->FinnVareNr(QLatin1String(nr)));
        ASSERT_TRUE(EditRecord(items()));
        items().fieldByName(QStringLiteral("Tekst"))->setAsString(QStringLiteral("Ny tekst"));
        ASSERT_TRUE(PostRecord(items()));
    }

    ASSERT_TRUE(HtmlVareside(items(), folder));

    // The keys of a QMap come out sorted, as files() does, so the two lists can be compared
    // directly.
    EXPECT_EQ(files(), before.keys());
    for (const QString& name : files()) {
        const bool current = name == QLatin1String("B-2.htm");
        // True for exactly one name: the page of B-2 must differ, and any other must be the same
        // as before.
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
    {
        // One transaction around the whole loop, instead of one for each of the 1234 rows. It must
        // be committed before its scope ends and before the export reads the register.
        Transaction together({&items()});
        for (int i = 1; i <= count; ++i) {
            ASSERT_TRUE(items().append());
            // Padded to four digits, so 7 gives V0007 and 1234 gives V1234.
            items().fieldByName(QStringLiteral("Varenr"))->setAsString(QStringLiteral("V%1").arg(i, 4, 10, QLatin1Char('0')));
            items().fieldByName(QStringLiteral("Utpris"))->setAsFloat(i);
            ASSERT_TRUE(items().post()) << items().lastError().toStdString();
        }
        ASSERT_TRUE(together.commit()) << together.error().toStdString();
    }

    ASSERT_TRUE(HtmlVareliste(items(), folder));

    // The pages of the items and one list.
    EXPECT_EQ(files().size(), count + 1);
    for (int i = 1; i <= count; ++i) {
        const QString nr = QStringLiteral("V%1").arg(i, 4, 10, QLatin1Char('0'));
        // The price is the item's running number, so V0007.htm must say kr 7. A page with another
        // item's contents fails here although the number of files is right.
        EXPECT_TRUE(page(nr + QStringLiteral(".htm")).contains(("<B>kr " + QString::number(i) + "</B>").toLatin1())) << i;
    }
    EXPECT_EQ(page(alias + QStringLiteral(".htm")).count("<tr>"), count);
}

// Every link and picture of a written catalogue names a file in its folder,
// whatever the item numbers hold, and nothing is written anywhere else.
TEST_P(HtmlCatalogueTest, EveryLinkOfTheCatalogueFindsItsFileInTheFolder)
{
    // Chosen to clash or escape under a simpler naming: a/b:c would meet a_b_c if separators
    // became underscores, alias would take a fixed page, and A-1 and a-1 differ only in case.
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
    // The search starts above the output folder, which lies two levels down in ut/varer. An
    // unchanged ../../y would put its page beside ut and be found here. Hidden files are included
    // because of .skjult.
    const QString root = tempPath(QString());
    auto allFiles = [&] {
        QStringList out;
        for (QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();)
            out << it.next();
        out.sort();
        return out;
    };
    const QStringList before = allFiles();

    ASSERT_TRUE(HtmlIndex(items(), folder));

    // Canonical paths have links and dots resolved, so a file counts as inside by where it really
    // lies and not by how its path is spelled.
    const QString inside = QFileInfo(folder).canonicalFilePath() + QLatin1Char('/');
    QStringList added;
    for (const QString& f : allFiles())
        if (!before.contains(f))
            added << f;
    // The four fixed pages and the list make 5, and each item adds a page and a picture: 5 + 2 *
    // 12 = 29.
    EXPECT_EQ(added.size(), 5 + 2 * numbers.size()) << added.join(QLatin1Char('\n')).toStdString();
    for (const QString& f : added)
        EXPECT_EQ(QFileInfo(f).canonicalPath() + QLatin1Char('/'), inside) << f.toStdString();

    const QRegularExpression ref(QStringLiteral("(?:href|src|SRC)=\"([^\"]+)\""));
    // Counts the references that were checked. Without it the test would pass if the pattern
    // matched nothing.
    int followed = 0;
    for (const QString& name : files()) {
        if (!name.endsWith(QLatin1String(".htm")) && !name.endsWith(QLatin1String(".html")))
            continue;
        for (auto m = ref.globalMatch(QString::fromLatin1(page(name))); m.hasNext();) {
            // Decoded once, as a browser does. The percent signs that remain belong to the name of
            // the file.
            const QString target = QUrl::fromPercentEncoding(m.next().captured(1).toLatin1());
            const QFileInfo file(folder + target);
            EXPECT_TRUE(file.isFile()) << name.toStdString() << " -> " << target.toStdString();
            EXPECT_EQ(file.canonicalPath() + QLatin1Char('/'), inside) << target.toStdString();
            ++followed;
        }
    }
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
    // The left half is opaque blue and the right half stays transparent. JPEG has no transparency,
    // so the export must choose a colour for the right half.
    QImage image(8, 6, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 6; ++y)
            image.setPixel(x, y, qRgb(0, 0, 255));
    picture(QStringLiteral("B-2"), Png(image));
    // A left-over picture for an item that has none in the register, which the export must remove.
    writeFile(folder + QStringLiteral("C-3.jpg"), "from before");

    ASSERT_TRUE(HtmlVareliste(items(), folder));

    QImageReader reader(folder + QStringLiteral("B-2.jpg"));
    EXPECT_EQ(reader.format(), QByteArray("jpeg"));
    const QImage jpeg = reader.read();
    ASSERT_EQ(jpeg.size(), QSize(8, 6));
    // Limits instead of exact values, since JPEG is lossy. At x = 7 a red value above 200 can come
    // from white but not from black or from the blue half.
    EXPECT_GT(qBlue(jpeg.pixel(1, 3)), 200);
    EXPECT_LT(qRed(jpeg.pixel(1, 3)), 60);
    EXPECT_GT(qRed(jpeg.pixel(7, 3)), 200) << "the transparent part on white";
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("A-1.jpg")));
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("C-3.jpg"))) << "an item without a picture has none";

    // The picture taken away: "Oppdater HTML" takes its file away too.
    picture(QStringLiteral("B-2"), {});
    // picture() left the register on B-2, so that is the item whose page and picture are brought
    // up to date.
    ASSERT_TRUE(HtmlVareside(items(), folder));
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("B-2.jpg")));

    // A picture that cannot be read stops with its item named.
    picture(QStringLiteral("B-2"), QByteArray("no picture"));
    // Set up before the call, because the error box opens while the export is running. The result
    // is kept so that the test can see that the box did appear.
    auto seen = AnswerModal(QStringLiteral("Ok"));
    EXPECT_FALSE(HtmlVareside(items(), folder));
    EXPECT_TRUE(seen->answered);
    EXPECT_TRUE(LastTableError().contains(QStringLiteral("Bildet til varenr B-2 kan ikke leses")))
        << LastTableError().toStdString();
}

// A page that cannot be written stops the work; what was written stays.
TEST_P(HtmlCatalogueTest, AFailedPageStopsTheCatalogueAndKeepsThePagesBefore)
{
    threeItems();
    // A folder with the name of the second item's page, so that creating the file fails after A-1
    // has been written.
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("B-2.htm")));
    // Clears any message from earlier, so that the text checked below must come from this export.
    ClearExportError();
    auto seen = AnswerModal(QStringLiteral("OK"));

    EXPECT_FALSE(HtmlVareliste(items(), folder));

    EXPECT_TRUE(seen->answered);
    EXPECT_TRUE(LastExportError().startsWith(QStringLiteral("Feil under oppretting av ny fil: ")));
    EXPECT_TRUE(LastExportError().contains(QStringLiteral("B-2.htm")));
    // The folder B-2.htm is not a plain file and so is not listed. C-3.htm is missing because the
    // work stopped, while the list is there and complete, with all three items in it.
    EXPECT_EQ(files(), sorted({QStringLiteral("A-1.htm"), alias + QStringLiteral(".htm")}));
    EXPECT_EQ(page(alias + QStringLiteral(".htm")), expected(QStringLiteral("liste.htm")));
}

// Runs the HtmlCatalogueTest cases once per backend. The test of file names above is a plain TEST
// and needs no database, so it runs once.
INSTANTIATE_TEST_SUITE_P(Backends, HtmlCatalogueTest, ::testing::ValuesIn(EngineBackends()));

} // namespace
