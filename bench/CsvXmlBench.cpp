/*
 * Times the program's CSV and XML price lists against hand-written loops that build the whole file
 * in memory from the database's text and write it in one go. RunCsvXmlCases first makes the
 * register and the weights ready, even when neither case is wanted, since the filter is asked
 * afterwards. Each case then goes through compare, which reports its figure, and only after that
 * are the two files read back and compared, so a difference shows on stderr beside a figure
 * already given. Case carries the plain side: base hands over rows as text, and the append
 * functions turn each field into the file's notation.
 */
#include "CsvXmlBench.h"

#include "BenchRun.h"
#include "BenchSupport.h"
#include "ExportSides.h"
#include "app/core/cp1252.h"
#include "data/datafile.h"
#include "data/engine/Table.h"
#include "data/tabell/Tableuni.h"
#include "export/data_csv.h"
#include "export/xmlvare.h"

#include <QFile>
#include <QHash>
#include <QLocale>
#include <QTemporaryDir>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace bench;

namespace {

// The database's text of a number, whatever the C library's locale.
double number(const QByteArray& text)
{
    // Text that holds no number, such as the empty text a NULL arrives as, leaves v at 0.
    double v = 0;
    std::from_chars(text.constData(), text.constData() + text.size(), v);
    return v;
}

// The plain side of both cases. It owns the scratch folder, so the files of both sides vanish with
// it and must be compared before it goes.
struct Case {
    const char* name;
    Base& base;
    QByteArray items, items2;
    QTemporaryDir dir;
    // One byte is enough, as the CSV is written in a single-byte code page.
    char decimal = QLocale::system().decimalPoint().at(0).toLatin1();

    QString path(const char* file) const { return dir.filePath(QLatin1String(file)); }
    // The register's order as the engine asks for it: empty numbers first.
    QByteArray order() const
    {
        // PostgreSQL sorts NULL last by default and SQLite first, hence the extra words for the
        // server. The row key settles ties, so that equal numbers come in the same order on both
        // sides.
        return name[0] == 'p' ? " ORDER BY \"Varenr\" NULLS FIRST, \"_rowkey\"" : " ORDER BY \"Varenr\", \"_rowkey\"";
    }

    // The number as the database gave it, in general form with the locale's decimal sign.
    void appendNumber(QByteArray& out, const QByteArray& text) const
    {
        // A NULL leaves the field empty, while a stored 0 is written as 0.
        if (text.isEmpty())
            return;
        char buf[40];
        // Fifteen significant digits hide binary noise: 0.30000000000000004 comes out as 0.3, or
        // 0,3 with a decimal comma. Nothing terminates the text, so the loop stops at the returned
        // end.
        const char* end = std::to_chars(buf, buf + sizeof buf, number(text), std::chars_format::general, 15).ptr;
        for (const char* p = buf; p < end; ++p)
            out += *p == '.' ? decimal : *p;
    }

    static void appendCsvText(QByteArray& out, const QByteArray& utf8)
    {
        const QByteArray text = cp1252::encode(QString::fromUtf8(utf8));
        // Only text with a separator, a quote or a line break is quoted, with inner quotes
        // doubled: 1/2"; black becomes "1/2""; black".
        if (!text.contains(';') && !text.contains('"') && !text.contains('\n') && !text.contains('\r')) {
            out += text;
            return;
        }
        out += '"';
        out += QByteArray(text).replace("\"", "\"\"");
        out += '"';
    }

    // " 1.25000000000000E+0002"
    static void appendXmlNumber(QByteArray& out, double v)
    {
        char buf[40];
        *std::to_chars(buf, buf + sizeof buf - 1, v < 0 ? -v : v, std::chars_format::scientific, 14).ptr = 0;
        // For 125 the buffer holds 1.25000000000000e+02. The part before the e is kept and the
        // exponent, 2, is written anew with a sign and at least four digits, E+0002. Both strchr
        // and atoi need the terminating zero set above.
        char* e = std::strchr(buf, 'e');
        const int exponent = std::atoi(e + 1);
        out += v < 0 ? '-' : ' ';
        out.append(buf, e - buf);
        char tail[16];
        std::snprintf(tail, sizeof tail, "E%c%04d", exponent < 0 ? '-' : '+', exponent < 0 ? -exponent : exponent);
        out += tail;
    }

    static void appendXmlText(QByteArray& out, const QByteArray& utf8)
    {
        // Going byte by byte is sound in UTF-8: every byte of a multi-byte character is above the
        // ASCII range and falls through to default.
        for (char c : utf8) {
            switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&apos;"; break;
            // An XML reader turns a raw carriage return into a line feed; the reference preserves
            // it.
            case '\r': out += "&#13;"; break;
            case '\n': out += "&#10;"; break;
            case '\t': out += "&#9;"; break;
            default: out += c;
            }
        }
    }

    bool plainCsv(const QString& file)
    {
        // The heading is already in the code page of the rows, so its å is the single byte E5.
        QByteArray out = "Varenummer;Tekst;Utpris;P\xe5lager;Enhet\r\n";
        const bool ok = base.rows("SELECT \"Varenr\", \"Tekst\", \"Utpris\", \"PaaLager\", \"Enhet\" FROM " + items + order(),
                                  {}, [&](const Base::Row& r) {
                                      appendCsvText(out, r[0]);
                                      out += ';';
                                      appendCsvText(out, r[1]);
                                      out += ';';
                                      appendNumber(out, r[2]);
                                      out += ';';
                                      appendNumber(out, r[3]);
                                      out += ';';
                                      appendCsvText(out, r[4]);
                                      out += "\r\n";
                                  });
        // After a failed query nothing is written, so a partial list never replaces the file.
        return ok && writeWhole(file.toLocal8Bit(), out);
    }

    bool plainXml(const QString& file)
    {
        // The weights are read in one pass beforehand, which spares a query per item.
        QHash<QByteArray, double> weights;
        bool ok = base.rows("SELECT \"Varenr\", \"Vekt\" FROM " + items2, {}, [&](const Base::Row& r) {
            // An item number that occurs twice keeps the weight read first.
            if (!weights.contains(r[0]))
                weights.insert(r[0], number(r[1]));
        });
        QByteArray out = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\r\n<varer>\r\n";
        ok = ok && base.rows("SELECT \"Varenr\", \"Tekst\", \"Interntekst\", \"Utpris\" FROM " + items + order(),
                             {}, [&](const Base::Row& r) {
                                 out += "\t<vare>\r\n\t\t<varenr>";
                                 appendXmlText(out, r[0]);
                                 out += "</varenr>\r\n\t\t<tekst>";
                                 appendXmlText(out, r[1]);
                                 out += "</tekst>\r\n\t\t<tekst2>";
                                 appendXmlText(out, r[2]);
                                 out += "</tekst2>\r\n\t\t<utpris>";
                                 appendXmlNumber(out, number(r[3]));
                                 out += "</utpris>\r\n\t\t<vekt>";
                                 // An item without an additional record gets weight 0, written as
                                 // " 0.00000000000000E+0000".
                                 appendXmlNumber(out, weights.value(r[0], 0.0));
                                 out += "</vekt>\r\n\t</vare>\r\n";
                             });
        out += "</varer>\r\n";
        return ok && writeWhole(file.toLocal8Bit(), out);
    }

    // Both sides write the same bytes: a figure of a wrong file means nothing.
    void same(const char* what, const QString& ours, const QString& plain)
    {
        // A file that cannot be opened counts as a difference too.
        QFile a(ours), b(plain);
        if (!a.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly) || a.readAll() != b.readAll())
            std::fprintf(stderr, "%s.%s: the files differ\n", name, what);
    }

    // Two items in three get a weight, unless the editor's cases gave them one.
    bool prepare()
    {
        bool empty = false;
        // Filling only an empty table avoids second records for the same items. Row key 25 gets
        // 0.5 + 5 = 5.5, while 24, divisible by 3, gets none.
        return base.rows("SELECT COUNT(*) FROM " + items2, {}, [&](const Base::Row& r) { empty = r[0] == "0"; })
               && (!empty
                   || base.run("INSERT INTO " + items2 + " (\"Varenr\", \"Vekt\") SELECT \"Varenr\", 0.5 + \"_rowkey\" % 20 FROM "
                                   + items + " WHERE \"_rowkey\" % 3 <> 0",
                               {}));
    }
};

} // namespace

void RunCsvXmlCases(const Run& run)
{
    const char* name = run.name;
    Base& base = run.base;
    const QByteArray items = run.items(), items2 = run.items2();
    Table& t = *DataFiler()->table(QStringLiteral("VareRegister"));
    Table& t2 = *DataFiler()->table(QStringLiteral("VareTable2"));
    // The last braces create the scratch folder in place; decimal keeps its default from the
    // locale.
    Case c{name, base, items, items2, {}};
    // The weights go in once their table is there; the register reads them afresh.
    if (!c.dir.isValid() || !ReadyRegister(t, t2) || !c.prepare() || !t.refresh()) {
        std::fprintf(stderr, "%s: the register cannot be made ready\n", name);
        return;
    }
    if (run.wants("csv")) {
        const QString ours = c.path("varer.csv"), plain = c.path("plain.csv");
        compare(name, "csv", [&] {
            if (!PrislisteCsv(t, ours, QStringLiteral(";")))
                std::fprintf(stderr, "%s.csv: not written\n", name);
        }, [&] {
            if (!c.plainCsv(plain))
                std::fprintf(stderr, "%s.csv: the plain side failed\n", name);
        }, " (100,000 items)", 5);
        c.same("csv", ours, plain);
    }
    if (!run.wants("xml"))
        return;

    const QString oursXml = c.path("varer.xml"), plainXml = c.path("plain.xml");
    compare(name, "xml", [&] {
        if (!XmlVarePrisliste(t, oursXml))
            std::fprintf(stderr, "%s.xml: not written\n", name);
    }, [&] {
        if (!c.plainXml(plainXml))
            std::fprintf(stderr, "%s.xml: the plain side failed\n", name);
    }, " (100,000 items, two in three with a weight)", 5);
    c.same("xml", oursXml, plainXml);
}
