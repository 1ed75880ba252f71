/*
 * Writes XML files through the Xml... functions and through the price list built on them, then
 * compares the bytes and reads the files back with QXmlStreamReader. The calls share one document
 * and one hook, both reached through XmlState, so the fixtures call ResetXml when a test ends. In
 * the writer tests a document runs from XmlStart through opens, elements and closes to XmlEnd, and
 * the file is read only once XmlEnd has returned true. The price list tests call XmlVarePrisliste
 * or XmlUtpris, which run that whole course themselves, and are repeated for each engine backend.
 */
#include "EngineFixture.h"
#include "ExportItems.h"
#include "FullDisk.h"

#include "app/kt_reg.h"
#include "app/textfil.h"
#include "export/ExportFile.h"
#include "export/xmldata.h"
#include "export/xmlvare.h"

#include <QDir>
#include <QFileDialog>
#include <QXmlStreamReader>
#include <map>

namespace {

// The writer alone, with its hook's calls kept.
class XmlWriterTest : public FrameFixture {
protected:
    // The hook goes in after ResetXml, so that the reset cannot undo it. It holds this fixture's
    // address and must not be called once the fixture is gone.
    void SetUp() override
    {
        FrameFixture::SetUp();
        ResetXml();
        XmlState().errorHook = [this](int code, const QString& text) { hooked.emplace_back(code, text); };
    }
    void TearDown() override
    {
        ResetXml();
        FrameFixture::TearDown();
    }
    // Code and text in the order of the calls; a test checks the size before it takes an entry by
    // index.
    std::vector<std::pair<int, QString>> hooked;
};

// The three closes take c, b and a in turn: no name and an empty name both mean the innermost
// element, and a name closes the element that bears it.
TEST_F(XmlWriterTest, NestedElementsIndentByDepthAndAnEmptyCloseEndsTheInnermost)
{
    const QString path = tempPath(QStringLiteral("nest.xml"));
    ASSERT_TRUE(XmlStart(path, QStringLiteral("rot")));
    EXPECT_TRUE(XmlOpen(QStringLiteral("a")));
    EXPECT_TRUE(XmlOpen(QStringLiteral("b")));
    EXPECT_TRUE(XmlOpen(QStringLiteral("c")));
    EXPECT_TRUE(XmlElement(QStringLiteral("v"), QStringLiteral("1")));
    EXPECT_TRUE(XmlClose());
    EXPECT_TRUE(XmlClose(QString()));
    EXPECT_TRUE(XmlClose(QStringLiteral("a")));
    // The root does not count as open here. XmlClose cannot end it, which is why "</rot>" comes
    // from XmlEnd and more elements may still follow this refused call.
    EXPECT_FALSE(XmlClose()) << "nothing is open";
    // Twelve deep: indentation stops at eleven tabs.
    for (int i = 0; i < 12; ++i)
        XmlOpen(QStringLiteral("d"));
    // At thirteen deep this would need thirteen tabs, and gets the same eleven as the two
    // innermost "d" elements.
    XmlElement(QStringLiteral("v"), QStringLiteral("2"));
    for (int i = 0; i < 12; ++i)
        XmlClose();
    ASSERT_TRUE(XmlEnd());

    QByteArray want = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\r\n<rot>\r\n"
                      "\t<a>\r\n\t\t<b>\r\n\t\t\t<c>\r\n\t\t\t\t<v>1</v>\r\n\t\t\t</c>\r\n\t\t</b>\r\n\t</a>\r\n";
    // i counts the "d" elements outside this one, so i + 1 is its depth under the root: i = 0
    // gives one tab, i = 10 eleven, and i = 11 eleven again instead of twelve.
    for (int i = 0; i < 12; ++i)
        want += QByteArray(std::min(i + 1, 11), '\t') + "<d>\r\n";
    want += QByteArray(11, '\t') + "<v>2</v>\r\n";
    // Closing runs from the innermost outwards, with the tabs of the matching start tag.
    for (int i = 11; i >= 0; --i)
        want += QByteArray(std::min(i + 1, 11), '\t') + "</d>\r\n";
    want += "</rot>\r\n";
    EXPECT_EQ(readFile(path), want);
    // The close with nothing open told its caller false and left the hook alone.
    EXPECT_TRUE(hooked.empty());
}

// The width is fixed: a sign column, one digit, the point, fourteen decimals, E, the exponent's
// sign and four exponent digits make 1 + 1 + 1 + 14 + 1 + 1 + 4 = 23. A positive number has a
// blank in the sign column, so that a minus does not shift the rest.
TEST_F(XmlWriterTest, NumbersInTwentyThreeCharacters)
{
    // Two edge cases: -0.0 loses its sign and reads as plain zero, and 9.999999999999999 has
    // fifteen decimals, so rounding to fourteen carries into a new digit and the exponent must go
    // up to 1.
    const std::pair<double, const char*> cases[] = {
        {125, " 1.25000000000000E+0002"},  {0, " 0.00000000000000E+0000"},  {-0.0, " 0.00000000000000E+0000"},
        {-2.5, "-2.50000000000000E+0000"}, {0.001, " 1.00000000000000E-0003"}, {1e300, " 1.00000000000000E+0300"},
        {9.999999999999999, " 1.00000000000000E+0001"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(XmlNumberText(value), QLatin1String(text)) << value;
        EXPECT_EQ(XmlNumberText(value).size(), 23);
    }
}

// Values come out as UTF-8, escaped, cut at 255 whole characters, and a
// reader gives them back as they were.
TEST_F(XmlWriterTest, ValuesAreEscapedUtf8AndCutAtWholeCharacters)
{
    const QString emoji = QString::fromUtf8("\xf0\x9f\x98\x80");
    // The last two lie across the limit. 254 x and "é" make 255 characters, so the "z" falls away.
    // The emoji takes two QChars, which brings the string to 256 of them, yet it must come out
    // whole: the cut counts characters, not QChars, and never splits a pair.
    const QString values[] = {
        QStringLiteral("Blå ør é"),
        QStringLiteral("a < b & \"c\" > 'd'"),
        QStringLiteral("to\r\nlinjer\tog tab"),
        QString(254, QLatin1Char('x')) + QStringLiteral("éz"),
        QString(254, QLatin1Char('x')) + emoji + QStringLiteral("z"),
    };
    const QString path = tempPath(QStringLiteral("verdier.xml"));
    ASSERT_TRUE(XmlStart(path, QStringLiteral("rot")));
    for (const QString& v : values)
        XmlElement(QStringLiteral("v"), v);
    // XML 1.0 does not allow the character 0x01 even as a reference, so it is dropped and its
    // neighbours join up as "styretegn".
    XmlElement(QStringLiteral("v"), QStringLiteral("styre\x01tegn"));
    ASSERT_TRUE(XmlEnd());

    const QByteArray bytes = readFile(path);
    EXPECT_TRUE(bytes.contains("\t<v>Bl\xc3\xa5 \xc3\xb8r \xc3\xa9</v>\r\n"));
    EXPECT_TRUE(bytes.contains("<v>a &lt; b &amp; &quot;c&quot; &gt; &apos;d&apos;</v>"));
    // An XML reader turns a raw CR LF into a single LF. The third value comes back with both only
    // if its carriage return is written as a character reference.
    QXmlStreamReader xml(bytes);
    QStringList read;
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("v"))
            read << xml.readElementText();
    // The loop also ends on a parse error, so this has to be asked before the values are compared.
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(read, (QStringList{values[0], values[1], values[2], QString(254, QLatin1Char('x')) + QStringLiteral("é"),
                                 QString(254, QLatin1Char('x')) + emoji, QStringLiteral("styretegn")}));
}

TEST_F(XmlWriterTest, AFileThatCannotBeMadeOrClosedGoesToTheHook)
{
    const QString nowhere = tempPath(QStringLiteral("finnes/ikke/x.xml"));
    // Set up before the call, because the message box runs modally inside XmlStart and nothing
    // after the call could press its button.
    auto box = AnswerModal(QStringLiteral("OK"));
    EXPECT_FALSE(XmlStart(nowhere, QStringLiteral("rot")));
    EXPECT_TRUE(box->answered);
    EXPECT_FALSE(XmlOpen(QStringLiteral("a"))) << "no document";
    EXPECT_FALSE(XmlEnd());
    // The two calls without a document return false but add nothing, so the count is still one.
    ASSERT_EQ(hooked.size(), 1u);
    EXPECT_EQ(hooked[0], std::make_pair(7002, QStringLiteral("Kan ikke lage ") + nowhere));

    // The folder goes away under the document: it cannot take its place.
    const QString folder = tempPath(QStringLiteral("borte"));
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(XmlStart(folder + QStringLiteral("/x.xml"), QStringLiteral("rot")));
    XmlElement(QStringLiteral("a"), QStringLiteral("1"));
    // XmlStart has succeeded by now and the element is taken without complaint; the loss shows
    // first in XmlEnd.
    ASSERT_TRUE(QDir().rename(folder, folder + QStringLiteral("2")));
    box = AnswerModal(QStringLiteral("OK"));
    EXPECT_FALSE(XmlEnd());
    EXPECT_TRUE(box->answered);
    ASSERT_EQ(hooked.size(), 2u);
    EXPECT_EQ(hooked[1], std::make_pair(7004, QStringLiteral("Feil under lukking av fil")));
}

// The default hook writes its line only when logging is verbose.
TEST_F(XmlWriterTest, DefaultHookLogsWhenVerbose)
{
    Env().logEnabled = true;
    Log().fileName = tempPath(QStringLiteral("uttak.log"));
    // Quiet comes first: once the verbose round has written its line, the file would contain it in
    // a quiet round too.
    for (const bool verbose : {false, true}) {
        Env().verboseLog = verbose;
        XmlLogError(7002, QStringLiteral("Kan ikke lage x.xml"));
        EXPECT_EQ(readFile(Log().fileName).contains("XML: 7002 Kan ikke lage x.xml\r\n"), verbose);
    }
}

// The price list over the register as the window shows it.
class XmlPrislisteTest : public ExportItems {
protected:
    void TearDown() override
    {
        ResetXml();
        ExportItems::TearDown();
    }
    // To be called once the items are in. The weights 0.125 and 1500 come back as "vekt" in the
    // test below.
    void weights()
    {
        putWeight(QStringLiteral("A-1"), 0.125);
        putWeight(QStringLiteral("../x"), 1500);
        putWeight(QStringLiteral("Z-9"), 9);
        putWeight(QStringLiteral("ingen slik vare"), 4);
    }
};

TEST_P(XmlPrislisteTest, SelectionInItsOrderByteForByteAndReadBack)
{
    mixedRegister();
    weights();
    // Gives the cursor a known place, so that the check after the export can tell whether it was
    // put back.
    ASSERT_TRUE(FirstRecord(items()));
    const QString path = tempPath(QStringLiteral("varer.xml"));
    ASSERT_TRUE(XmlVarePrisliste(items(), path));
    const QByteArray bytes = readFile(path);
    // Both engines are held to the same stored file, so order, number format and escaping may not
    // differ between them.
    EXPECT_EQ(bytes, fixture("varer.xml"));
    EXPECT_EQ(currentNr(), QStringLiteral("A-1")) << "the cursor stays";

    // Every value as the register holds it.
    QXmlStreamReader xml(bytes);
    // One map for each item, keyed by element name. The at() calls below throw for a missing
    // element, where operator[] would quietly give an empty string.
    std::vector<std::map<QString, QString>> read;
    ASSERT_TRUE(xml.readNextStartElement());
    EXPECT_EQ(xml.name(), QLatin1String("varer"));
    while (xml.readNextStartElement()) {
        read.emplace_back();
        // readNextStartElement returns false at the parent's end tag, which ends this loop at the
        // item and the outer one at the root. readElementText must consume each field, or the
        // reader would step into it instead of on to the next.
        while (xml.readNextStartElement()) {
            const QString name = xml.name().toString();
            read.back()[name] = xml.readElementText();
        }
    }
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    ASSERT_EQ(read.size(), 4u);
    EXPECT_EQ(read[0].at(QStringLiteral("tekst")), QStringLiteral("Café; \"beste\""));
    EXPECT_EQ(read[0].at(QStringLiteral("tekst2")), QStringLiteral("<&>"));
    EXPECT_EQ(read[0].at(QStringLiteral("utpris")).trimmed().toDouble(), 1234567.25);
    EXPECT_EQ(read[0].at(QStringLiteral("vekt")).trimmed().toDouble(), 0.125);
    EXPECT_EQ(read[1].at(QStringLiteral("tekst")), QStringLiteral("Rør <22> & bend"));
    EXPECT_EQ(read[2].at(QStringLiteral("varenr")), QStringLiteral("../x"));
    EXPECT_EQ(read[2].at(QStringLiteral("tekst")), QStringLiteral("Blå ør"));
    EXPECT_EQ(read[2].at(QStringLiteral("tekst2")), QStringLiteral("Hylle Æ"));
    EXPECT_EQ(read[2].at(QStringLiteral("vekt")).trimmed().toDouble(), 1500);
    EXPECT_EQ(read[3].at(QStringLiteral("tekst")), QStringLiteral("to\r\nlinjer"));
    EXPECT_EQ(read[3].at(QStringLiteral("tekst2")), QStringLiteral("sitat \"x\" 'y'"));
    EXPECT_EQ(read[3].at(QStringLiteral("utpris")).trimmed().toDouble(), -7.5);
}

TEST_P(XmlPrislisteTest, EmptyRegisterGivesThreeLines)
{
    const QString path = tempPath(QStringLiteral("varer.xml"));
    ASSERT_TRUE(XmlVarePrisliste(items(), path));
    EXPECT_EQ(readFile(path),
              QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\r\n<varer>\r\n</varer>\r\n"));
}

// A write that fails stops the export; the file that was there stays.
TEST_P(XmlPrislisteTest, AFullDiskLeavesTheOldFile)
{
    // The rows hold 400 times 80 characters of text, 32,000 before any tag is written. The number
    // is padded to four places: 7 gives "V-0007".
    for (int i = 0; i < 400; ++i)
        put({QStringLiteral("V-%1").arg(i, 4, 10, QLatin1Char('0')), QString(40, QLatin1Char('t')),
             QString(40, QLatin1Char('i')), QStringLiteral("stk"), 1, 1, 2});
    const QString path = tempPath(QStringLiteral("varer.xml"));
    writeFile(path, "gammel\r\n");
    // Cleared first, so that the error found at the end can only stem from this export.
    ClearExportError();
    auto box = AnswerModal(QStringLiteral("OK"));
    EXPECT_FALSE(OnAFullDisk([&] { return XmlVarePrisliste(items(), path); }));
    EXPECT_TRUE(box->answered);
    EXPECT_EQ(readFile(path), QByteArray("gammel\r\n"));
    // The listing must be exactly this one name: no half-written file may be left beside the old
    // one.
    EXPECT_EQ(QDir(QFileInfo(path).path()).entryList(QDir::Files), QStringList{QStringLiteral("varer.xml")});
    EXPECT_FALSE(LastExportError().isEmpty());
}

// "XML utpris": the dialog proposes "varer.xml" in the "XML" folder; a cancel
// writes nothing, a name without extension gets ".xml".
TEST_P(XmlPrislisteTest, SaveDialogForXmlFilesInTheXmlFolder)
{
    put({QStringLiteral("A-1"), QStringLiteral("Rør"), {}, QStringLiteral("stk"), 1, 1, 2});
    const QString folder = skarvonapath(QStringLiteral("XML"));
    ASSERT_TRUE(QDir().mkpath(folder));
    QString shownIn, proposed;
    QStringList filters;
    AnswerModal(QStringLiteral("Avbryt"), [&](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        // A failed ASSERT leaves only the lambda, not the test; the checks further down then meet
        // empty values.
        ASSERT_NE(dialog, nullptr);
        shownIn = dialog->directory().absolutePath();
        proposed = dialog->selectedFiles().value(0);
        filters = dialog->nameFilters();
    });
    EXPECT_FALSE(XmlUtpris(nullptr, items()));
    // Compared as QDir, since the two strings may differ by a closing separator. The names below
    // are joined straight on to folder, so it has to end in one.
    EXPECT_EQ(QDir(shownIn), QDir(folder));
    EXPECT_EQ(QFileInfo(proposed).fileName(), QStringLiteral("varer.xml"));
    EXPECT_EQ(filters, (QStringList{QStringLiteral("XML-filer (*.xml)"), QStringLiteral("Alle filer (*)")}));
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());

    AnswerModal(QStringLiteral("Lagre"), [&](QWidget* w) { static_cast<QFileDialog*>(w)->selectFile(folder + QStringLiteral("utpris")); });
    EXPECT_TRUE(XmlUtpris(nullptr, items()));
    EXPECT_TRUE(readFile(folder + QStringLiteral("utpris.xml")).contains("<varenr>A-1</varenr>"));

    // Nothing is selected this time, so saving takes the proposed name.
    AnswerModal(QStringLiteral("Lagre"));
    EXPECT_TRUE(XmlUtpris(nullptr, items()));
    EXPECT_TRUE(readFile(folder + QStringLiteral("varer.xml")).contains("<varenr>A-1</varenr>"));
}

INSTANTIATE_TEST_SUITE_P(Backends, XmlPrislisteTest, ::testing::ValuesIn(EngineBackends()));

} // namespace
