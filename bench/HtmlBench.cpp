/*
 * Times the program's HTML catalogue against one built here from plain queries, then compares the
 * two byte by byte. RunHtmlCases readies the register, lets HtmlVareliste and Case::plain write in
 * turn to two folders of one temporary directory, and reports the median of each side. Later
 * rounds write over the files of earlier ones, so the comparison sees the last round. A change to
 * the export's page text has to be made here as well, or the two no longer match.
 */
#include "HtmlBench.h"

#include "BenchRun.h"
#include "BenchSupport.h"
#include "ExportSides.h"
#include "app/core/cp1252.h"
#include "data/datafile.h"
#include "data/engine/Table.h"
#include "data/tabell/Tableuni.h"
#include "export/sHtml.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <algorithm>
#include <charconv>
#include <cstdio>

using namespace bench;

namespace {

// A page is put together as kHead, title, kHeadEnd, content and kClosing. The head declares
// windows-1252, which is why html() brings the texts into that code page.
const QByteArray kHead = "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2//EN\"><HTML><HEAD>\r\n"
                         "<META HTTP-EQUIV=\"CONTENT-TYPE\" CONTENT=\"text/html; charset=windows-1252\">\r\n<TITLE>";
const QByteArray kHeadEnd = "</TITLE>\r\n<META NAME=\"GENERATOR\" CONTENT=\"Tindravik\">\r\n</HEAD><BODY>\r\n";
const QByteArray kClosing = "</P></TD></TR></TABLE><P><BR><BR></P></BODY></HTML>\r\n";

// A database text as escaped page text in the Windows code page.
QByteArray html(const QByteArray& utf8)
{
    // Encoded first and escaped afterwards: the loop can then go byte by byte, as each character
    // is a single byte.
    const QByteArray text = cp1252::encode(QString::fromUtf8(utf8));
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '\r':
            // Takes the two bytes of a Windows line end as one. "a\r\nb", "a\rb" and "a\nb" all
            // come out with a single "\r\n"; without the skip the first would get two.
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            out += "\r\n";
            break;
        case '\n': out += "\r\n"; break;
        default: out += c;
        }
    }
    return out;
}

// The benchmark's item numbers: the characters Windows refuses, "%" and a
// leading "." written %XX, the rest as it is.
QByteArray fileBase(const QByteArray& nr)
{
    // No other number can end up with this name, because a "%" in a number is itself written as
    // "%25".
    if (nr.isEmpty())
        return "%";
    QByteArray out;
    for (qsizetype i = 0; i < nr.size(); ++i) {
        const char c = nr[i];
        // "A/1" becomes "A%2F1" and ".5" becomes "%2E5", while "1.5" stays as it is. A tab gives
        // "%09", padded to two digits. The cast matters where char is signed: the UTF-8 bytes of a
        // letter such as "ø" would be negative there and count as control characters.
        if (uchar(c) < 0x20 || QByteArray("<>:\"/\\|?*%").contains(c) || (c == '.' && i == 0))
            out += '%' + QByteArray::number(uchar(c), 16).toUpper().rightJustified(2, '0');
        else
            out += c;
    }
    return out;
}

// Filled by position in RunHtmlCases, so the order of the fields counts. The temporary directory
// goes with the object, and both sides' files with it.
struct Case {
    const char* name;
    Base& base;
    QByteArray items, items2, alias;
    QTemporaryDir dir;
    // Prices are written with the system's decimal sign, so the pages depend on the locale of the
    // machine.
    char decimal = QLocale::system().decimalPoint().at(0).toLatin1();

    // Goes from text to number and back, which drops closing zeros: "12.50" becomes "12.5", or
    // "12,5" where the sign is a comma. An empty price stays empty and does not turn into 0.
    QByteArray price(const QByteArray& text) const
    {
        if (text.isEmpty())
            return {};
        double v = 0;
        std::from_chars(text.constData(), text.constData() + text.size(), v);
        // The longest result of "%.15g" is 22 characters, as in "-1.23456789012345e-308", so it is
        // never cut short.
        char buf[40];
        const int n = std::snprintf(buf, sizeof buf, "%.15g", v);
        QByteArray out(buf, n);
        return out.replace('.', decimal);
    }

    // Writes the whole catalogue in one pass: each record gives a row of the list and a page of
    // its own. After a failed write, ok keeps the remaining records from writing anything, though
    // the query still runs to its end.
    bool plain(const QString& folder)
    {
        const QByteArray root = QDir(folder).absolutePath().toLocal8Bit() + '/';
        PlainFile list(root + fileBase(alias) + ".htm");
        bool ok = list.write(kHead + "Tindravik Vareliste" + kHeadEnd
                             + "<table border=\"0\" cellpadding=\"4\" cellspacing=\"0\" width=\"100%\"\r\n"
                               "style=\"page-break-before: always\">\r\n");
        qint64 row = 0;
        // Items with the same number share a page file, and the later one replaces the earlier.
        // The row key settles their order, so that the same item is left standing each time.
        ok = ok && base.rows("SELECT \"Varenr\", \"Tekst\", \"Utpris\", \"Notat\" FROM " + items
                                 + " ORDER BY \"Varenr\", \"_rowkey\"",
                             {}, [&](const Base::Row& r) {
                                 const QByteArray nr = html(r[0]), tekst = html(r[1]), pris = price(r[2]);
                                 // Made from the raw number and not from the escaped one, which
                                 // would put "&amp;" into a file name.
                                 const QByteArray file = fileBase(r[0]);
                                 // Begins with the quote that closes the width attribute in the
                                 // text before it. Even rows are white and odd ones grey, counted
                                 // from 0.
                                 const QByteArray cell =
                                     row++ % 2 == 0 ? "\" bgcolor=\"#FFFFFF\">\r\n" : "\" bgcolor=\"#E6E6E6\">\r\n";
                                 // A browser decodes the link once, so the "%" of the file name is
                                 // escaped again. Item "A/1" lies in "A%2F1.htm", and its link
                                 // says "A%252F1.htm".
                                 ok = ok
                                      && list.write("<tr>\r\n<th valign=\"bottom\" width=\"15%" + cell
                                                    + "<p align=\"left\"><a href=\"" + QByteArray(file).replace("%", "%25")
                                                    + ".htm\" target=\"detalj\"><font color=\"#000000\">" + nr
                                                    + "</font></p></th>\r\n<th valign=\"top\" width=\"70%" + cell
                                                    + "<p align=\"left\"><font color=\"#000000\">" + tekst
                                                    + "</font></p></th>\r\n<th valign=\"bottom\" width=\"15%" + cell
                                                    + "<p align=\"right\"><font color=\"#000000\">" + pris
                                                    + "</font></p></th>\r\n</tr>\r\n");
                                 // Each page is synced to disk and renamed on its own, as
                                 // writeWhole does it, so the cost of the disk is paid once for
                                 // each item.
                                 ok = ok
                                      && writeWhole(root + file + ".htm",
                                                    kHead + nr + kHeadEnd
                                                        + "<TABLE WIDTH=100% BORDER=0 CELLPADDING=0 CELLSPACING=0 STYLE=\"page-break-before: always\">\r\n"
                                                          "<COL WIDTH=128*><COL WIDTH=128*><TR VALIGN=TOP>\r\n"
                                                          "<TD WIDTH=70% BGCOLOR=\"#99ccff\">\r\n"
                                                          "<P><FONT FACE=\"Arial, sans-serif\"><FONT SIZE=4>\r\n"
                                                          "<SPAN STYLE=\"font-weight: medium\">"
                                                        + nr + "</SPAN><B>\r\n" + tekst
                                                        + "</B></FONT></FONT></P></TD>\r\n"
                                                          "<TD WIDTH=30% BGCOLOR=\"#99ccff\">\r\n"
                                                          "<P ALIGN=RIGHT><FONT FACE=\"Arial, sans-serif\"><FONT SIZE=4>\r\n"
                                                          "<B>kr "
                                                        + pris
                                                        + "</B></FONT></FONT></P>\r\n"
                                                          "</TD></TR></TABLE><P><BR><BR></P>\r\n"
                                                          "<TABLE WIDTH=100% BORDER=0 CELLPADDING=0 CELLSPACING=0> \r\n"
                                                          "<TR> <TD WIDTH=48% VALIGN=TOP> \r\n"
                                                          "<P ALIGN=CENTER> <IMG SRC=\""
                                                        + QByteArray(file).replace("%", "%25")
                                                        + ".jpg\" NAME=\"Graphic1\" \r\n"
                                                          "ALIGN=BOTTOM WIDTH=100% BORDER=0> </P> </TD> \r\n"
                                                          "<TD WIDTH=4%> </TD>\r\n"
                                                          "<TD WIDTH=48% VALIGN=TOP><P> \r\n"
                                                        + html(r[3]) + "\r\n" + kClosing);
                             });
        // Which items have a picture: none in the benchmark's data.
        ok = ok && base.rows("SELECT \"Varenr\" FROM " + items2 + " WHERE \"Bilde\" IS NOT NULL", {},
                             [&](const Base::Row&) { ok = false; });
        // The list page takes its final name only when everything before has gone well, the check
        // for pictures included. After a failed round the list of the round before is still there.
        return ok && list.write(kClosing) && list.commit();
    }

    // Both sides write the same files: a figure of wrong files means nothing.
    void same(const QString& ours, const QString& plain)
    {
        QStringList a = QDir(ours).entryList(QDir::Files), b = QDir(plain).entryList(QDir::Files);
        a.sort();
        b.sort();
        // The list page and 100,000 item pages. Without the number, two empty folders would pass
        // as equal.
        bool equal = a == b && a.size() == 100001;
        // Stops at the first file that differs, so at most one is described.
        for (qsizetype i = 0; equal && i < a.size(); ++i) {
            QFile x(QDir(ours).filePath(a[i])), y(QDir(plain).filePath(b[i]));
            const bool read = x.open(QIODevice::ReadOnly) && y.open(QIODevice::ReadOnly);
            const QByteArray mine = read ? x.readAll() : QByteArray(), theirs = read ? y.readAll() : QByteArray();
            equal = read && mine == theirs;
            if (!equal) {
                // Where they part, so that a wrong figure can be traced.
                qsizetype at = 0;
                // Ends at the first byte that differs, or at the length of the shorter file when
                // that one is the beginning of the other. The message shows 120 bytes from 40
                // before this point, or from the start if it comes sooner.
                while (at < mine.size() && at < theirs.size() && mine[at] == theirs[at])
                    ++at;
                std::fprintf(stderr, "%s.html: %s differs at byte %lld: ours \"%s\", plain \"%s\"\n", name, qPrintable(a[i]),
                             qlonglong(at), mine.mid(std::max<qsizetype>(0, at - 40), 120).constData(),
                             theirs.mid(std::max<qsizetype>(0, at - 40), 120).constData());
            }
        }
        if (!equal && a != b)
            std::fprintf(stderr, "%s.html: the catalogues differ (%lld and %lld files)\n", name, qlonglong(a.size()),
                         qlonglong(b.size()));
    }
};

} // namespace

void RunHtmlCases(const Run& run)
{
    const char* name = run.name;
    Base& base = run.base;
    const QByteArray items = run.items(), items2 = run.items2();
    Table& t = *DataFiler()->table(QStringLiteral("VareRegister"));
    Table& t2 = *DataFiler()->table(QStringLiteral("VareTable2"));
    Case c{name, base, items, items2, t.databaseName.toUtf8(), {}};
    const QString ours = c.dir.filePath(QStringLiteral("ours")), plain = c.dir.filePath(QStringLiteral("plain"));
    // The register is touched only once both folders exist. Making it ready takes off the filter
    // and index that an earlier case may have left on the shared table.
    if (!c.dir.isValid() || !QDir().mkpath(ours) || !QDir().mkpath(plain) || !ReadyRegister(t, t2)) {
        std::fprintf(stderr, "%s: the register cannot be made ready\n", name);
        return;
    }
    // A run takes a minute or more of disk; the sides take turns, so a disk
    // that others make busier or quieter meanwhile weighs on both alike.
    std::vector<double> oursMs, plainMs;
    // Within the loop "run" is the round and hides the parameter, which is why the name and tables
    // are fetched above.
    for (int run = 0; run <= 3; ++run) { // the first pair warms up
        const double a = elapsedMs([&] {
            if (!HtmlVareliste(t, ours))
                std::fprintf(stderr, "%s.html: not written\n", name);
        });
        const double b = elapsedMs([&] {
            if (!c.plain(plain))
                std::fprintf(stderr, "%s.html: the plain side failed\n", name);
        });
        if (run > 0) {
            oursMs.push_back(a);
            plainMs.push_back(b);
        }
    }
    std::sort(oursMs.begin(), oursMs.end());
    std::sort(plainMs.begin(), plainMs.end());
    // Three sorted times remain on each side, so index 3 / 2 = 1 is the middle one.
    report(name, "html", oursMs[oursMs.size() / 2], plainMs[plainMs.size() / 2], " (the list page and 100,000 item pages)");
    // Reads all the files of both folders, so it is kept out of the timed part.
    c.same(ours, plain);
}
