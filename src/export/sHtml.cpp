/*
 * Builds a small web site of the item register in a folder: a frame page, links to the registers,
 * a list page, a page per item and the pictures as JPEG. The public writers make a Katalog, which
 * clears the state of the last run, then go through steps that stop at the first failure, and end
 * in Finish. Files are written through Write, which asks EgneFiler whether the name may be used
 * and records what was committed. The item numbers gathered with the item pages decide which
 * pictures are written or removed. Counts and skipped names outlive the run for HtmlSisteKjoring
 * and HtmlUrorteFiler.
 */
#include "export/sHtml.h"

#include "app/IniStore.h"
#include "app/WindowSystem.h"
#include "app/dialogs/FeilBox.h"
#include "app/dialogs/Fremdrift.h"
#include "app/dialogs/MsgForm.h"
#include "app/keys/DatabaseKeys.h"
#include "app/keys/FirmaKeys.h"
#include "app/kt_reg.h"
#include "app/textfil.h"
#include "data/engine/Backend.h"
#include "data/engine/Engine.h"
#include "data/engine/FieldFormat.h"
#include "data/engine/SqlConnection.h"
#include "data/engine/Table.h"
#include "data/tabell/Tableuni.h"
#include "export/EgneFiler.h"
#include "export/ExportFile.h"
#include "export/HtmlTekst.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QSet>
#include <functional>
#include <optional>

namespace {

const QString kTitle = QStringLiteral("Tindravik");
const QString kDoctype = QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2//EN\"><HTML><HEAD>");
// The browser decodes the pages by this charset, so the bytes that HtmlLine yields must be in it.
const QString kCharset = QStringLiteral("<META HTTP-EQUIV=\"CONTENT-TYPE\" CONTENT=\"text/html; charset=windows-1252\">");
const QString kGenerator = QStringLiteral("<META NAME=\"GENERATOR\" CONTENT=\"Tindravik\">");
// Closes a paragraph, cell, row and table as well as the page. The list and item pages therefore
// leave their last table open for this line to end; closing it in their bodies too would close it
// twice.
const QString kClosing = QStringLiteral("</P></TD></TR></TABLE><P><BR><BR></P></BODY></HTML>");
const QString kPictures = QStringLiteral("Varer2");
// How many of the files left alone are named.
const int kShown = 8;

using Body = std::function<bool(ExportFile&)>;

// Stops at the first line that fails, so a true result means that all were written.
bool Lines(ExportFile& f, std::initializer_list<QString> lines)
{
    for (const QString& line : lines)
        if (!f.write(HtmlLine(line)))
            return false;
    return true;
}

QString PathIn(const QString& folder, const QString& file)
{
    return QDir(folder).filePath(file);
}

// The result is false in every case, so that a caller can show the error and give up in one return
// statement.
bool ReadFailed(const QString& table, const QString& reason)
{
    TableError(0, QStringLiteral("Feil under lesing av tabellen"), table, reason);
    return false;
}

// The files the last run left alone.
QStringList& Urorte()
{
    // One list for the whole process, emptied when a Katalog is made. Two runs at the same time
    // would mix their names.
    static QStringList names;
    return names;
}

// With 11 names and shown 8, the text is the first eight, then " og 3 til".
QString Opplisting(const QStringList& names, int shown)
{
    if (names.size() <= shown)
        return names.join(QStringLiteral(", "));
    return names.mid(0, shown).join(QStringLiteral(", ")) + QStringLiteral(" og ")
           + QString::number(names.size() - shown) + QStringLiteral(" til");
}

const QString kUrorte = QStringLiteral("Disse filene er ikke laget av programmet og er ikke skrevet over:");

// The counts of the latest run, a failed or stopped one included, kept until the next Katalog
// resets them.
HtmlKjoring& Kjoring()
{
    static HtmlKjoring last;
    return last;
}

// One run over the catalogue folder: what the program has written there.
struct Katalog {
    Katalog(const QString& folder, Fremdrift* progress) : mappe(folder), filer(folder), fremdrift(progress)
    {
        Urorte().clear();
        Kjoring() = {};
    }
    QString mappe;
    EgneFiler filer;
    Fremdrift* fremdrift;

    // The list page's rows, then the item pages: two steps per item.
    bool spor(qint64 gjort)
    {
        // With 50 items the total is 100: the list page reports 1 to 50 and the item pages go on
        // from 50. Kjoring().varer must therefore be set before the first report.
        if (!fremdrift || fremdrift->spor(gjort, 2 * Kjoring().varer))
            return true;
        // This mark tells a stop by the user from an error, since both come back as false.
        Kjoring().avbrutt = true;
        return false;
    }
};

// A file of the catalogue, written whole by body when the program may. A file
// of that name that the program did not write is left alone and, when said,
// named at the end of the run. *written (when given) tells which it was.
bool Write(Katalog& k, const QString& name, const Body& body, bool said = true, bool* written = nullptr)
{
    if (!k.filer.ledig(name)) {
        if (said)
            Urorte() << name;
        // A name that may not be used counts as success, so the run goes on with the next file.
        // *written is not touched then, so the caller must start it at false.
        return true;
    }
    ExportFile f;
    // The order matters: the commit is reached only when body has written everything.
    if (!f.create(PathIn(k.mappe, name)) || !body(f) || !f.commit())
        return false;
    // Recorded only after the commit, with the digest of the content, so the list never names a
    // file that was not completed.
    k.filer.skrevet(name, f.digest());
    if (written)
        *written = true;
    return true;
}

// Every page but the frame page: this head, body and the closing line.
bool WritePage(Katalog& k, const QString& name, const QString& title, const Body& body, bool said = true,
               bool* written = nullptr)
{
    // The body's text stands between the head and the closing line; a body that writes nothing
    // still gives a valid success and an otherwise empty page.
    return Write(k, name, [&](ExportFile& f) {
        return Lines(f, {kDoctype, kCharset, QStringLiteral("<TITLE>") + HtmlText(title) + QStringLiteral("</TITLE>"),
                         kGenerator, QStringLiteral("</HEAD><BODY>")})
               && body(f) && Lines(f, {kClosing});
    }, said, written);
}

// The end of every run, a failed one too: the list holds what was written,
// and the files left alone are said.
bool Finish(Katalog& k, bool done)
{
    // Saved before done is looked at, since files from a run that failed halfway are also the
    // program's own. Without the entry, a later run could not know them as such.
    const bool listed = k.filer.lagre();
    const QStringList& left = Urorte();
    if (!left.isEmpty()) {
        WriteLog(QStringLiteral("ADVARSEL: ") + HtmlUrorteFiler() + QStringLiteral(" (") + QDir::toNativeSeparators(k.mappe)
                 + QLatin1Char(')'));
        MsgDialog(kUrorte, Opplisting(left, kShown),
                  QStringLiteral("Flytt dem ut av ") + QDir::toNativeSeparators(k.mappe)
                      + QStringLiteral(" om programmet skal lage dem."),
                  MsgInformation);
    }
    // A run whose list could not be saved is reported as failed, even when its pages were all
    // written.
    return done && listed;
}

// Indexes into the table's definition, -1 for a field that was not found. The definition is
// borrowed from the table, so the struct must not be kept beyond it.
struct Fields {
    const TableDef* def = nullptr;
    int nr = -1, tekst = -1, utpris = -1, notat = -1;
};

std::optional<Fields> RegisterFields(Table& varer)
{
    Fields f;
    // The definition is assigned within the condition, so a closed table or one without a
    // definition goes straight to the message below.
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

// Text copies that stay valid after the scan has left the row. They are not yet HTML: number, text
// and note go through HtmlText as they are written into a page.
struct Item {
    QString nr, tekst, utpris, notat;
};

// value(i): the record's value of field i. The price as its shortest text
// of up to 15 digits with the locale's decimal sign.
template <class Get>
Item ItemOf(const Fields& f, Get value)
{
    // Get hides where the record comes from: the scans hand over the row at hand, while
    // HtmlVareside hands over the record at the cursor.
    auto text = [&](int i) { return fieldformat::plainText(f.def->fields[size_t(i)], value(i)); };
    return {text(f.nr), text(f.tekst), text(f.utpris), text(f.notat)};
}

bool WriteItemPage(Katalog& k, const Item& v)
{
    // The same base name serves the page, its picture, the link in ListRows and the files in
    // WritePictures. A change in how it is made must be made in all of them, or links and pictures
    // miss their files.
    const QString name = HtmlFileBase(v.nr);
    bool written = false;
    const bool ok = WritePage(k, name + QStringLiteral(".htm"), v.nr, [&](ExportFile& f) {
        return Lines(f, {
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
        });
    }, true, &written);
    // Only a page that was really written is counted; one left alone also gives ok but leaves
    // written false.
    if (written)
        ++Kjoring().varesider;
    return ok;
}

bool ListRows(Katalog& k, ExportFile& page, Table& varer, const Fields& f)
{
    if (!Lines(page, {QStringLiteral("<table border=\"0\" cellpadding=\"4\" cellspacing=\"0\" width=\"100%\""),
                      QStringLiteral("style=\"page-break-before: always\">")}))
        return false;
    bool written = true;
    qint64 row = 0;
    // The note is not among the fields asked for, as the list does not show it. ItemOf still reads
    // its place in the row, so v.notat must not be relied on here.
    const bool read = varer.scan(false, [&](const Table::Row& r) {
        const Item v = ItemOf(f, [&](int i) -> const Value& { return r.values[size_t(i)]; });
        // The first row is white, the second grey, and so on. The increment also turns row into
        // the number of rows done, which is what spor is told below.
        const QString colour = row++ % 2 == 0 ? QStringLiteral("#FFFFFF") : QStringLiteral("#E6E6E6");
        // Begins with the quote that ends the width attribute: "15% followed by this gives a
        // complete width and then the colour.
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
        return written && k.spor(row);
    }, {f.nr, f.tekst, f.utpris});
    // A failed write or a stop by the user is sorted out first, so that neither is shown as a
    // reading error.
    if (!written || Kjoring().avbrutt)
        return false;
    return read || ReadFailed(varer.tableName, varer.lastError());
}

bool WriteListPage(Katalog& k, Table& varer, const Fields& f)
{
    // The page is named after the database, and the links in WriteRegisterPage after the alias by
    // the same rule. A link finds its list when the two names are equal.
    return WritePage(k, HtmlFileBase(varer.databaseName) + QStringLiteral(".htm"), QStringLiteral("Tindravik Vareliste"),
                     [&](ExportFile& page) { return ListRows(k, page, varer, f); });
}

// numbers: the items written, for their pictures. The four fields of the
// view are read first in one statement and the pages written after it: a
// server bounds the time of a statement, and 100,000 pages on disk one by
// one outlast it.
bool WriteItemPages(Katalog& k, Table& varer, const Fields& f, QSet<QString>& numbers)
{
    // Holds the whole view in memory, notes included, so its size grows with the register.
    std::vector<Item> all;
    if (!varer.scan(false, [&](const Table::Row& r) {
            all.push_back(ItemOf(f, [&](int i) -> const Value& { return r.values[size_t(i)]; }));
            return true;
        }, {f.nr, f.tekst, f.utpris, f.notat}))
        return ReadFailed(varer.tableName, varer.lastError());
    const qint64 n = qint64(all.size());
    // Set to the number actually read. The earlier count was taken before the list page, and only
    // when there was progress to show.
    Kjoring().varer = n;
    for (qint64 i = 0; i < n; ++i) {
        const Item& v = all[size_t(i)];
        numbers.insert(v.nr);
        // Asked before the page is written, so a stop leaves the current item unwritten. With
        // three items the steps told are 3, 4 and 5 of 6.
        if (!k.spor(n + i) || !WriteItemPage(k, v))
            return false;
    }
    return true;
}

// The stored picture (PNG from the editor, or any format Qt reads) as JPEG.
bool Jpeg(ExportFile& f, const QString& nr, const QByteArray& stored)
{
    QImage image;
    // Qt finds the format from the bytes themselves. A picture it cannot read fails the step, and
    // with it the run.
    if (!image.loadFromData(stored)) {
        TableError(0, QStringLiteral("Bildet til varenr ") + nr + QStringLiteral(" kan ikke leses"), kPictures);
        return false;
    }
    if (image.hasAlphaChannel()) {
        // JPEG has no transparency: the picture stands on the page's white.
        QImage flat(image.size(), QImage::Format_RGB32);
        flat.fill(Qt::white);
        QPainter painter(&flat);
        painter.drawImage(0, 0, image);
        // Painting must end before flat is shared with image, or the copy would be taken from a
        // picture still being painted on.
        painter.end();
        image = flat;
    }
    // Encoded in memory first, so nothing reaches the file unless the whole JPEG could be made.
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "JPG")) {
        const QString text = QStringLiteral("Bildet til varenr ") + nr + QStringLiteral(" kan ikke lagres som JPEG");
        WriteLog(text);
        ShowFeilBox(text);
        return false;
    }
    return f.write(jpeg);
}

// The pictures of the items from the register's additional records, beside
// their pages. The picture file of an item that has none (any more) goes
// when the program wrote it; one the firm put there stays.
bool WritePictures(Katalog& k, Table& varer, const QSet<QString>& numbers)
{
    Backend* backend = varer.engine().backend();
    SqlConnection* c = varer.connection();
    QString err;
    // Three outcomes: the table is there, it is not, or the question failed. Without a backend or
    // a connection nothing is asked and err stays empty, so the table's own last error is used
    // below.
    const std::optional<bool> stored =
        backend && c ? backend->tableExists(varer.databaseName, kPictures, &err) : std::nullopt;
    if (!stored)
        return ReadFailed(kPictures, err.isEmpty() ? varer.lastError() : err);
    QSet<QString> with;
    // Without the picture table, or without items, the queries are skipped and the set stays
    // empty. The last loop then treats each item as one without a picture.
    if (*stored && !numbers.isEmpty()) {
        const auto name = [&](const char* column) { return backend->dialect().quoteIdentifier(QLatin1String(column)); };
        const QString table = varer.sqlNameOf(kPictures);
        // Which have one first: only those pictures are read, one at a time.
        QString sql = QStringLiteral("SELECT ") + name("Varenr") + QStringLiteral(" FROM ") + table + QStringLiteral(" WHERE ")
                      + name("Bilde") + QStringLiteral(" IS NOT NULL");
        std::vector<Value> params;
        // For a single item the server does the filtering, instead of listing every picture in the
        // register. For more, the list is filtered here against numbers.
        if (numbers.size() == 1) {
            sql += QStringLiteral(" AND ") + name("Varenr") + QStringLiteral(" = ?");
            params.push_back(Value::text(*numbers.begin()));
        }
        if (!c->query(sql, params, [&](const RowReader& r) {
                // The table covers the whole register, while numbers holds only the items of the
                // view; the others are passed over.
                if (const QString nr = r.text(0); numbers.contains(nr))
                    with.insert(nr);
                return true;
            }, &err))
            return ReadFailed(kPictures, err);
        const QString one = QStringLiteral("SELECT ") + name("Bilde") + QStringLiteral(" FROM ") + table
                            + QStringLiteral(" WHERE ") + name("Varenr") + QStringLiteral(" = ?");
        for (auto it = with.begin(); it != with.end();) {
            const QString nr = *it;
            QByteArray picture;
            if (!c->query(one, {Value::text(nr)}, [&](const RowReader& r) {
                    picture = r.bytes(0);
                    // True asks for the next row, so the reading ends at the first picture that
                    // has any bytes.
                    return picture.isEmpty();
                }, &err))
                return ReadFailed(kPictures, err);
            // A picture that is not NULL can still be empty, or be gone since the first query.
            // Taking the number out of the set lets the loop below remove an old file, and erase
            // gives the iterator to go on with.
            if (picture.isEmpty()) {
                it = with.erase(it);
                continue;
            }
            if (!Write(k, HtmlFileBase(nr) + QStringLiteral(".jpg"), [&](ExportFile& f) { return Jpeg(f, nr, picture); }))
                return false;
            ++it;
        }
    }
    // Runs after the set is final, since an item counted as having a picture by mistake would keep
    // an outdated file.
    for (const QString& nr : numbers)
        if (!with.contains(nr) && !k.filer.slett(HtmlFileBase(nr) + QStringLiteral(".jpg")))
            return false;
    return true;
}

// The frame page loads this page into both the list frame and the detail frame until a link is
// followed.
bool WriteBlank(Katalog& k)
{
    return WritePage(k, QStringLiteral("blank.htm"), kTitle, [](ExportFile&) { return true; });
}

bool WriteFramePage(Katalog& k)
{
    // Goes past WritePage because a frameset stands in place of the body that WritePage opens. The
    // frame names liste and detalj are the targets of the links in WriteRegisterPage and ListRows,
    // so they must be changed together.
    return Write(k, QStringLiteral("index.html"), [](ExportFile& f) {
        return Lines(f, {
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
            kClosing,
        });
    });
}

// The item registers the settings name; unset ones are left out.
bool WriteRegisterPage(Katalog& k)
{
    return WritePage(k, QStringLiteral("alias.htm"), QStringLiteral("Tindravik Databaser"), [](ExportFile& f) {
        if (!Lines(f, {QStringLiteral("<p><font size=\"4\"><strong>Produkter:</strong></font></p>")}))
            return false;
        // Reads 25 settings, 0 to 24. An empty one is skipped without ending the loop, so gaps
        // between them do no harm.
        for (int n = 0; n <= 24; ++n) {
            const QString alias = ReadIniString(ini::VarerDatabaseTekst(n));
            if (alias.isEmpty())
                continue;
            // The link is written whether or not that register's list exists. A run makes the list
            // of only the register it is given; the others come from runs of their own.
            if (!Lines(f, {QStringLiteral("<p><a href=\"") + HtmlHref(HtmlFileBase(alias) + QStringLiteral(".htm"))
                               + QStringLiteral("\" target=\"liste\"><font color=\"#004080\" size=\"3\">"),
                           QStringLiteral("<strong>") + HtmlText(alias)
                               + QStringLiteral("</strong></font></a><font color=\"#004080\" size=\"3\">"),
                           QStringLiteral("<br></strong></font>")}))
                return false;
        }
        return true;
    });
}

// The strip at the top of the frame page: the company's name, where the
// firm has not put a logo page of its own (which then is no news).
bool WriteLogo(Katalog& k)
{
    return WritePage(k, QStringLiteral("logo.htm"), kTitle, [](ExportFile& f) {
        return Lines(f, {QStringLiteral("<p><font size=\"5\"><strong>") + HtmlText(ReadIniString(ini::FirmaNavn))
                         + QStringLiteral("</strong></font></p>")});
    }, false);
}

bool RegisterList(Katalog& k, Table& varer)
{
    const std::optional<Fields> f = RegisterFields(varer);
    if (!f)
        return false;
    // The count must be known before the list page, whose first row already reports progress
    // against twice this number.
    if (k.fremdrift) {
        const std::optional<qint64> count = varer.countRecords();
        if (!count)
            return ReadFailed(varer.tableName, varer.lastError());
        Kjoring().varer = *count;
    }
    QSet<QString> numbers;
    // The order is fixed: WriteItemPages fills numbers, which WritePictures needs. When the pages
    // fail or the user stops, no picture is touched.
    return WriteListPage(k, varer, *f) && WriteItemPages(k, varer, *f, numbers) && WritePictures(k, varer, numbers);
}

} // namespace

QString HtmlVareMappe()
{
    return skarvonapath(QStringLiteral("export\\html\\varer"));
}

bool HtmlVareside(Table& varer, const QString& mappe)
{
    // Tested before the Katalog is made, so a table that does not fit leaves the results of the
    // last run in place.
    const std::optional<Fields> f = RegisterFields(varer);
    if (!f)
        return false;
    // No record is no error: nothing is written, and the last run's results stay here too.
    if (varer.isEmpty())
        return true;
    BusyCursor busy;
    Katalog k(mappe, nullptr);
    const Item v = ItemOf(*f, [&](int i) -> const Value& { return varer.currentValue(i); });
    // A set of one number makes WritePictures ask for that item alone. No list page is written, so
    // an existing one may still show the item's former text or price.
    return Finish(k, WriteItemPage(k, v) && WritePictures(k, varer, {v.nr}));
}

bool HtmlVareliste(Table& varer, const QString& mappe, Fremdrift* fremdrift)
{
    BusyCursor busy;
    Katalog k(mappe, fremdrift);
    // RegisterList has run to its end or its failure before Finish is entered, so the list of
    // files is saved in either case.
    return Finish(k, RegisterList(k, varer));
}

bool HtmlIndex(Table& varer, const QString& mappe, Fremdrift* fremdrift)
{
    BusyCursor busy;
    Katalog k(mappe, fremdrift);
    // The fixed pages come first. When the register turns out to be unusable, they are already
    // written, and Finish records them although the result is false.
    return Finish(k, WriteBlank(k) && WriteFramePage(k) && WriteRegisterPage(k) && WriteLogo(k) && RegisterList(k, varer));
}

QString HtmlUrorteFiler()
{
    // Gives the same sentence and the same shortened list as the dialog, or an empty text when no
    // file was left alone.
    return Urorte().isEmpty() ? QString() : kUrorte + QLatin1Char(' ') + Opplisting(Urorte(), kShown);
}

HtmlKjoring HtmlSisteKjoring()
{
    // Returned by value, so the caller's counts do not change when the next run resets them.
    return Kjoring();
}
