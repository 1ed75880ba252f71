/*
 * Builds the item catalogue as linked HTML pages in one folder: a frame page, a list of registers,
 * a list of items, and a page with a picture for each item. Links work because the page writers
 * and the link texts derive file names from the same item number or register name, and because
 * link targets repeat the frame names. Every page goes through an export file that is committed
 * after its closing lines. For a whole register, the item pages come before the pictures, since
 * writing them collects the item numbers the picture step works from. Each step returns false on
 * failure, which stops those after it.
 */
#include "export/sHtml.h"

#include "app/IniStore.h"
#include "app/WindowSystem.h"
#include "app/dialogs/FeilBox.h"
#include "app/kt_reg.h"
#include "app/textfil.h"
#include "data/Tableuni.h"
#include "data/engine/Backend.h"
#include "data/engine/Engine.h"
#include "data/engine/FieldFormat.h"
#include "data/engine/SqlConnection.h"
#include "data/engine/Table.h"
#include "export/ExportFile.h"
#include "export/HtmlTekst.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QSet>
#include <optional>

namespace {

const QString kTitle = QStringLiteral("Tindravik");
// Opens both the HTML and the HEAD element, so whatever is written next belongs to the head until
// a line closes it.
const QString kDoctype = QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2//EN\"><HTML><HEAD>");
const QString kCharset = QStringLiteral("<META HTTP-EQUIV=\"CONTENT-TYPE\" CONTENT=\"text/html; charset=iso-8859-1\">");
const QString kGenerator = QStringLiteral("<META NAME=\"GENERATOR\" CONTENT=\"Tindravik\">");
// The item page leaves its note paragraph, cell, row and table open, and this line closes them
// before it ends the body. Changing either end means changing the other.
const QString kClosing = QStringLiteral("</P></TD></TR></TABLE><P><BR><BR></P></BODY></HTML>");
// The table beside the register that holds the pictures, with the item number in "Varenr" and the
// image in "Bilde".
const QString kPictures = QStringLiteral("Varer2");

// Stops at the first line that fails. The lines before it are in the file by then, but without a
// commit they do not become the page.
bool Lines(ExportFile& f, std::initializer_list<QString> lines)
{
    for (const QString& line : lines)
        if (!f.writeLine(line))
            return false;
    return true;
}

// Every page but the frame page opens with this head.
bool BeginPage(ExportFile& f, const QString& path, const QString& title)
{
    return f.create(path)
           && Lines(f, {kDoctype, kCharset, QStringLiteral("<TITLE>") + HtmlText(title) + QStringLiteral("</TITLE>"),
                        kGenerator, QStringLiteral("</HEAD><BODY>")});
}

// The common last step of every page here, the frame page included. A page writer that returns
// before it leaves its file uncommitted.
bool EndPage(ExportFile& f)
{
    return f.writeLine(kClosing) && f.commit();
}

QString PathIn(const QString& folder, const QString& file)
{
    return QDir(folder).filePath(file);
}

// Gives back false so that a caller can report and leave in one return statement.
bool ReadFailed(const QString& table, const QString& reason)
{
    TableError(0, QStringLiteral("Feil under lesing av tabellen"), table, reason);
    return false;
}

// A failure outside the export files and the tables: said and logged alike.
bool Failed(const QString& text)
{
    WriteLog(text);
    ShowFeilBox(text);
    return false;
}

// Where the four catalogue fields stand in the register, with -1 for one that was not found. The
// definition belongs to the table and is only borrowed, so this must not outlive the table's open
// state.
struct Fields {
    const TableDef* def = nullptr;
    int nr = -1, tekst = -1, utpris = -1, notat = -1;
};

// Serves as the check that a table can be used as an item register: it must be open and have all
// four fields. Otherwise the message is given here, and callers just return.
std::optional<Fields> RegisterFields(Table& varer)
{
    Fields f;
    if (varer.isOpen() && (f.def = varer.def())) {
        f.nr = f.def->fieldIndex(QStringLiteral("Varenr"));
        f.tekst = f.def->fieldIndex(QStringLiteral("Tekst"));
        f.utpris = f.def->fieldIndex(QStringLiteral("Utpris"));
        f.notat = f.def->fieldIndex(QStringLiteral("Notat"));
        if (f.nr >= 0 && f.tekst >= 0 && f.utpris >= 0 && f.notat >= 0)
            return f;
    }
    TableError(0, QStringLiteral("Kan ikke lage HTML vareliste av tabellen"), varer.tableName,
               varer.isOpen() ? QStringLiteral("Tabellen er ikke et vareregister") : QStringLiteral("Tabellen er ikke åpen"));
    return std::nullopt;
}

// The texts of one record, held as its own strings, so they can be used after the scan that
// produced them has moved on or ended.
struct Item {
    QString nr, tekst, utpris, notat;
};

// value(i): the record's value of field i. The price as its shortest text
// of up to 15 digits with the locale's decimal sign.
template <class Get>
Item ItemOf(const Fields& f, Get value)
{
    // The getter hides where a value comes from, so a scanned row and the record at the cursor are
    // turned into text by the same rules. It is asked for all four fields, also by a caller that
    // uses fewer.
    auto text = [&](int i) { return fieldformat::plainText(f.def->fields[size_t(i)], value(i)); };
    return {text(f.nr), text(f.tekst), text(f.utpris), text(f.notat)};
}

bool WriteItemPage(const QString& folder, const Item& v)
{
    // The same base name serves the page, the image link in it, the link from the list page and
    // the file WritePictures creates. The number "A100", if kept as it is, gives "A100.htm" and
    // "A100.jpg".
    const QString name = HtmlFileBase(v.nr);
    ExportFile f;
    return BeginPage(f, PathIn(folder, name + QStringLiteral(".htm")), v.nr)
           && Lines(f, {
                  QStringLiteral("<TABLE WIDTH=100% BORDER=0 CELLPADDING=0 CELLSPACING=0 STYLE=\"page-break-before: always\">"),
                  QStringLiteral("<COL WIDTH=128*><COL WIDTH=128*><TR VALIGN=TOP>"),
                  QStringLiteral("<TD WIDTH=70% BGCOLOR=\"#99ccff\">"),
                  QStringLiteral("<P><FONT FACE=\"Arial, sans-serif\"><FONT SIZE=4>"),
                  QStringLiteral("<SPAN STYLE=\"font-weight: medium\">") + HtmlText(v.nr) + QStringLiteral("</SPAN><B>"),
                  HtmlText(v.tekst) + QStringLiteral("</B></FONT></FONT></P></TD>"),
                  QStringLiteral("<TD WIDTH=30% BGCOLOR=\"#99ccff\">"),
                  QStringLiteral("<P ALIGN=RIGHT><FONT FACE=\"Arial, sans-serif\"><FONT SIZE=4>"),
                  QStringLiteral("<B>kr ") + v.utpris + QStringLiteral("</B></FONT></FONT></P>"),
                  QStringLiteral("</TD></TR></TABLE><P><BR><BR></P>"),
                  QStringLiteral("<TABLE WIDTH=100% BORDER=0 CELLPADDING=0 CELLSPACING=0> "),
                  QStringLiteral("<TR> <TD WIDTH=48% VALIGN=TOP> "),
                  QStringLiteral("<P ALIGN=CENTER> <IMG SRC=\"") + HtmlHref(name + QStringLiteral(".jpg"))
                      + QStringLiteral("\" NAME=\"Graphic1\" "),
                  QStringLiteral("ALIGN=BOTTOM WIDTH=100% BORDER=0> </P> </TD> "),
                  QStringLiteral("<TD WIDTH=4%> </TD>"),
                  QStringLiteral("<TD WIDTH=48% VALIGN=TOP><P> "),
                  HtmlText(v.notat),
              })
           && EndPage(f);
}

// Writes one table row per record while the scan runs, unlike the item pages: this is a single
// file, so there is little work between two records.
bool WriteListPage(Table& varer, const Fields& f, const QString& folder)
{
    ExportFile page;
    if (!BeginPage(page, PathIn(folder, HtmlFileBase(varer.databaseName) + QStringLiteral(".htm")),
                   QStringLiteral("Tindravik Vareliste"))
        || !Lines(page, {QStringLiteral("<table border=\"0\" cellpadding=\"4\" cellspacing=\"0\" width=\"100%\""),
                         QStringLiteral("style=\"page-break-before: always\">")}))
        return false;
    bool written = true;
    // Counts from 0 to alternate the colours: rows 0, 2, 4 are white and rows 1, 3, 5 grey.
    qint64 row = 0;
    const bool read = varer.scan(false, [&](const Table::Row& r) {
        const Item v = ItemOf(f, [&](int i) -> const Value& { return r.values[size_t(i)]; });
        const QString colour = row++ % 2 == 0 ? QStringLiteral("#FFFFFF") : QStringLiteral("#E6E6E6");
        // Begins with the quote that ends the width attribute, so the cell lines leave theirs
        // open: width="15% and this together make width="15%" bgcolor="#FFFFFF">.
        const QString cell = QStringLiteral("\" bgcolor=\"") + colour + QStringLiteral("\">");
        written = Lines(page, {
            QStringLiteral("<tr>"),
            QStringLiteral("<th valign=\"bottom\" width=\"15%") + cell,
            QStringLiteral("<p align=\"left\"><a href=\"") + HtmlHref(HtmlFileBase(v.nr) + QStringLiteral(".htm"))
                + QStringLiteral("\" target=\"detalj\"><font color=\"#000000\">") + HtmlText(v.nr)
                + QStringLiteral("</font></p></th>"),
            QStringLiteral("<th valign=\"top\" width=\"70%") + cell,
            QStringLiteral("<p align=\"left\"><font color=\"#000000\">") + HtmlText(v.tekst) + QStringLiteral("</font></p></th>"),
            QStringLiteral("<th valign=\"bottom\" width=\"15%") + cell,
            QStringLiteral("<p align=\"right\"><font color=\"#000000\">") + v.utpris + QStringLiteral("</font></p></th>"),
            QStringLiteral("</tr>"),
        });
        // False ends the scan as soon as a row cannot be written.
        return written;
    }, {f.nr, f.tekst, f.utpris});
    // Checked before the read result, so that a failed write is not also reported as a table that
    // could not be read.
    if (!written)
        return false;
    if (!read)
        return ReadFailed(varer.tableName, varer.lastError());
    return EndPage(page);
}

// numbers: the items written, for their pictures. The four fields of the
// view are read first in one statement and the pages written after it: a
// server bounds the time of a statement, and 100,000 pages on disk one by
// one outlast it.
bool WriteItemPages(Table& varer, const Fields& f, const QString& folder, QSet<QString>& numbers)
{
    // Holds the texts of the whole view at once, notes included, so memory use grows with the
    // register.
    std::vector<Item> all;
    if (!varer.scan(false, [&](const Table::Row& r) {
            all.push_back(ItemOf(f, [&](int i) -> const Value& { return r.values[size_t(i)]; }));
            return true;
        }, {f.nr, f.tekst, f.utpris, f.notat}))
        return ReadFailed(varer.tableName, varer.lastError());
    for (const Item& v : all) {
        // A set, so a number that occurs twice is looked up once for its picture. Its page is
        // written twice to the same path, and the later record is the one that remains.
        numbers.insert(v.nr);
        if (!WriteItemPage(folder, v))
            return false;
    }
    return true;
}

// The stored picture (PNG from the editor, or any format Qt reads) as JPEG.
bool WritePicture(const QString& path, const QString& nr, const QByteArray& stored)
{
    QImage image;
    // The format is recognised from the bytes themselves; no type is stored or passed along.
    if (!image.loadFromData(stored)) {
        TableError(0, QStringLiteral("Bildet til varenr ") + nr + QStringLiteral(" kan ikke leses"), kPictures);
        return false;
    }
    if (image.hasAlphaChannel()) {
        // JPEG has no transparency: the picture stands on the page's white.
        QImage flat(image.size(), QImage::Format_RGB32);
        // A new image has undefined pixels, so it must be filled before the picture is drawn over
        // it.
        flat.fill(Qt::white);
        QPainter painter(&flat);
        painter.drawImage(0, 0, image);
        // The painter has to let go of the image before it is assigned further.
        painter.end();
        image = flat;
    }
    // The JPEG is made in memory first, so a picture that cannot be encoded never reaches the
    // point where a file is created.
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "JPG"))
        return Failed(QStringLiteral("Bildet til varenr ") + nr + QStringLiteral(" kan ikke lagres som JPEG"));
    ExportFile f;
    return f.create(path) && f.write(jpeg) && f.commit();
}

// The pictures of the items from the register's additional records, beside
// their pages; an item that has none (any more) has no picture file.
bool WritePictures(Table& varer, const QString& folder, const QSet<QString>& numbers)
{
    Backend* backend = varer.engine().backend();
    SqlConnection* c = varer.connection();
    QString err;
    // Has three outcomes: true and false answer whether the picture table exists, and no value
    // means it could not be found out, also when the backend or the connection is missing.
    const std::optional<bool> stored =
        backend && c ? backend->tableExists(varer.databaseName, kPictures, &err) : std::nullopt;
    // Must not be taken as "no table": that would make the clean-up at the end delete pictures
    // that may still be stored. The error text stays empty if the question was never asked, and
    // the register's own error is used then.
    if (!stored)
        return ReadFailed(kPictures, err.isEmpty() ? varer.lastError() : err);
    // The items that got a picture in this run; the others lose an old file at the end.
    QSet<QString> written;
    // Without a picture table the lookup is skipped but the clean-up still runs, so old pictures
    // of these items are removed.
    if (*stored && !numbers.isEmpty()) {
        const auto name = [&](const char* column) { return backend->dialect().quoteIdentifier(QLatin1String(column)); };
        const QString table = varer.sqlNameOf(kPictures);
        // Which have one first: only those pictures are read, one at a time.
        QString sql = QStringLiteral("SELECT ") + name("Varenr") + QStringLiteral(" FROM ") + table + QStringLiteral(" WHERE ")
                      + name("Bilde") + QStringLiteral(" IS NOT NULL");
        std::vector<Value> params;
        // For a single item the statement is narrowed to its number. For more, the numbers of all
        // stored pictures are fetched and sorted out in the callback, which avoids a statement
        // with a parameter for each item.
        if (numbers.size() == 1) {
            sql += QStringLiteral(" AND ") + name("Varenr") + QStringLiteral(" = ?");
            params.push_back(Value::text(*numbers.begin()));
        }
        QSet<QString> with;
        if (!c->query(sql, params, [&](const RowReader& r) {
                // The table may hold pictures of items outside the window's selection; these have
                // no page in this run and are passed over.
                if (const QString nr = r.text(0); numbers.contains(nr))
                    with.insert(nr);
                return true;
            }, &err))
            return ReadFailed(kPictures, err);
        const QString one = QStringLiteral("SELECT ") + name("Bilde") + QStringLiteral(" FROM ") + table
                            + QStringLiteral(" WHERE ") + name("Varenr") + QStringLiteral(" = ?");
        // The first query is finished before this loop starts, so the connection is not asked for
        // a picture in the middle of reading the numbers. Only one stored picture is held at a
        // time.
        for (const QString& nr : std::as_const(with)) {
            QByteArray picture;
            if (!c->query(one, {Value::text(nr)}, [&](const RowReader& r) {
                    picture = r.bytes(0);
                    // Goes on to the next record only while nothing has been found, so if a number
                    // has several records, the first picture with content is used.
                    return picture.isEmpty();
                }, &err))
                return ReadFailed(kPictures, err);
            // A picture field can be filled yet hold no bytes. That counts as no picture, and
            // because the number is not added to written, an old file is removed below.
            if (picture.isEmpty())
                continue;
            if (!WritePicture(PathIn(folder, HtmlFileBase(nr) + QStringLiteral(".jpg")), nr, picture))
                return false;
            written.insert(nr);
        }
    }
    // The folder is listed once, after the new pictures are in place, instead of being asked about
    // each item.
    const QStringList listed = QDir(folder).entryList({QStringLiteral("*.jpg")}, QDir::Files);
    const QSet<QString> present(listed.begin(), listed.end());
    for (const QString& nr : numbers) {
        const QString file = HtmlFileBase(nr) + QStringLiteral(".jpg");
        // Only files named after items of this run are deleted; other pictures in the folder stay.
        // Checking the listing first keeps an item that never had a file from being reported as a
        // failed deletion.
        if (!written.contains(nr) && present.contains(file) && !QFile::remove(PathIn(folder, file)))
            return Failed(QStringLiteral("Feil under sletting av fil ") + QDir::toNativeSeparators(PathIn(folder, file)));
    }
    return true;
}

// Fills the list and detail frames until a link puts a page there.
bool WriteBlank(const QString& folder)
{
    ExportFile f;
    return BeginPage(f, PathIn(folder, QStringLiteral("blank.htm")), kTitle) && EndPage(f);
}

// Writes its own head instead of using BeginPage, since that opens a body and this page needs a
// frameset in its place. The frame names "liste" and "detalj" are the targets of the links on the
// register page and the list page; renaming one here breaks those links.
bool WriteFramePage(const QString& folder)
{
    ExportFile f;
    return f.create(PathIn(folder, QStringLiteral("index.html")))
           && Lines(f, {
                  kDoctype,
                  kCharset,
                  QStringLiteral("<TITLE>Tindravik</TITLE>"),
                  kGenerator,
                  QStringLiteral("</HEAD>"),
                  QStringLiteral("<frameset rows=\"20%,79%\" frameborder=\"YES\">"),
                  QStringLiteral("<frame src=\"logo.htm\" name=\"logo\" noresize>"),
                  QStringLiteral("<frameset cols=\"20%,79%\" frameborder=\"YES\">"),
                  QStringLiteral("<frame src=\"alias.htm\" name=\"alias\" noresize>"),
                  QStringLiteral("<frameset rows=\"50%,50%\">"),
                  QStringLiteral("<frame src=\"blank.htm\" name=\"liste\">"),
                  QStringLiteral("<frame src=\"blank.htm\" name=\"detalj\">"),
                  QStringLiteral("</frameset>"),
                  QStringLiteral("</frameset>"),
                  QStringLiteral("<noframes>"),
                  QStringLiteral("<body>"),
                  QStringLiteral("</body>"),
                  QStringLiteral("</noframes>"),
                  QStringLiteral("</frameset>"),
              })
           && EndPage(f);
}

// The registers of the settings "Varer_databaseTekst_0" to "_24"; unset ones are left out.
bool WriteRegisterPage(const QString& folder)
{
    ExportFile f;
    if (!BeginPage(f, PathIn(folder, QStringLiteral("alias.htm")), QStringLiteral("Tindravik Databaser"))
        || !f.writeLine(QStringLiteral("<p><font size=\"4\"><strong>Produkter:</strong></font></p>")))
        return false;
    // All 25 settings are tried, so a gap does not end the list: with "_0" and "_2" set and "_1"
    // empty, two registers are shown.
    for (int n = 0; n <= 24; ++n) {
        const QString alias = ReadIniString(QStringLiteral("Varer_databaseTekst_") + QString::number(n));
        if (alias.isEmpty())
            continue;
        // The link leads to the list page only if the setting has the same text as the register's
        // databaseName, from which WriteListPage names that page. HtmlIndex writes the list of the
        // one register it is given; the links to others need HtmlVareliste run on those.
        if (!Lines(f, {QStringLiteral("<p><a href=\"") + HtmlHref(HtmlFileBase(alias) + QStringLiteral(".htm"))
                           + QStringLiteral("\" target=\"liste\"><font color=\"#004080\" size=\"3\">"),
                       QStringLiteral("<strong>") + HtmlText(alias)
                           + QStringLiteral("</strong></font></a><font color=\"#004080\" size=\"3\">"),
                       QStringLiteral("<br></strong></font>")}))
            return false;
    }
    return EndPage(f);
}

// The strip at the top of the frame page: the company's name.
bool WriteLogo(const QString& folder)
{
    ExportFile f;
    // The company name comes from the setting "Firma_Navn" and is escaped, so an "&" in it shows
    // as written.
    return BeginPage(f, PathIn(folder, QStringLiteral("logo.htm")), kTitle)
           && f.writeLine(QStringLiteral("<p><font size=\"5\"><strong>") + HtmlText(ReadIniString(QStringLiteral("Firma_Navn")))
                          + QStringLiteral("</strong></font></p>"))
           && EndPage(f);
}

} // namespace

QString HtmlVareMappe()
{
    return skarvonapath(QStringLiteral("export\\html\\varer"));
}

bool HtmlVareside(Table& varer, const QString& mappe)
{
    const std::optional<Fields> f = RegisterFields(varer);
    if (!f)
        return false;
    // A register without records has no current item. That counts as done, and no file is touched.
    if (varer.isEmpty())
        return true;
    BusyCursor busy;
    const Item v = ItemOf(*f, [&](int i) -> const Value& { return varer.currentValue(i); });
    // The set holds just this number, so the picture query is narrowed to it and the clean-up can
    // delete no other item's picture.
    return WriteItemPage(mappe, v) && WritePictures(varer, mappe, {v.nr});
}

bool HtmlVareliste(Table& varer, const QString& mappe)
{
    const std::optional<Fields> f = RegisterFields(varer);
    if (!f)
        return false;
    BusyCursor busy;
    QSet<QString> numbers;
    // The order matters: WriteItemPages fills numbers, and WritePictures would find it empty if it
    // came first.
    if (!WriteListPage(varer, *f, mappe) || !WriteItemPages(varer, *f, mappe, numbers)
        || !WritePictures(varer, mappe, numbers))
        return false;
    // As after a walk through every record.
    if (!varer.last()) {
        // The scans do not move the cursor, so this is the one step that does. The catalogue is
        // complete by now and stays even if the move fails.
        TableError(0, QStringLiteral("Kan ikke gå til slutten av tabell"), varer.tableName, varer.lastError());
        return false;
    }
    return true;
}

bool HtmlIndex(Table& varer, const QString& mappe)
{
    BusyCursor busy;
    // The four surrounding pages come first and do not depend on the table, so they are written
    // even if HtmlVareliste then refuses it.
    return WriteBlank(mappe) && WriteFramePage(mappe) && WriteRegisterPage(mappe) && WriteLogo(mappe)
           && HtmlVareliste(varer, mappe);
}
