/*
 * Splits a file's text into records and guesses how it is laid out. A single scanner reads one
 * record at a time and moves a shared position and line counter forward; the splitter calls it
 * until the text is used up. The separator guess runs that same splitter on the first lines with
 * each candidate, so quoted separators are treated just as in the real reading. The header guess
 * works on records already split.
 */
#include "items/import/PrisfilCsv.h"

#include <QRegularExpression>
#include <algorithm>
#include <map>

namespace prisfil {
namespace {

// The position after the next LF, or the end of the text when there is none.
qsizetype linjeslutt(const QString& t, qsizetype fra)
{
    const qsizetype n = t.indexOf(QLatin1Char('\n'), fra);
    return n < 0 ? t.size() : n + 1;
}

// One record from pos; pos moves past its line end. False with grunn set
// when it cannot be read; pos then stands at the line after the one it began on.
bool lesPost(const QString& t, qsizetype& pos, QChar sep, qsizetype maks, int& linje, Post& post)
{
    const qsizetype start = pos;
    const int startLinje = linje;
    QString felt;
    bool sitert = false, varSitert = false;
    post.linje = startLinje;
    // Drops what was gathered and goes back to the start of the record, so an unclosed quote costs
    // one line and not the rest of the file. The new position is always past start, which keeps
    // delOpp's loop moving.
    auto avvis = [&](const QString& grunn) {
        post.felt.clear();
        post.grunn = grunn;
        pos = linjeslutt(t, start);
        linje = startLinje + 1;
        return false;
    };
    while (pos < t.size()) {
        if (pos - start > maks)
            return avvis(QStringLiteral("linjen er for lang (over ") + QString::number(maks) + QStringLiteral(" tegn)"));
        const QChar c = t[pos];
        if (sitert) {
            if (c == QLatin1Char('"')) {
                // A doubled quote stands for one: "a""b" in quotes gives a"b. Both characters are
                // passed at once, or the second would close the field.
                if (pos + 1 < t.size() && t[pos + 1] == QLatin1Char('"')) {
                    felt += c;
                    pos += 2;
                    continue;
                }
                sitert = false;
            } else {
                if (c == QLatin1Char('\n'))
                    ++linje;
                felt += c;
            }
            ++pos;
            continue;
        }
        // A quote opens a quoted field only as the first character, and once per field. Text after
        // the closing quote is added to the field: "ab"c gives abc.
        if (c == QLatin1Char('"') && felt.isEmpty() && !varSitert) {
            sitert = varSitert = true;
        } else if (c == sep) {
            post.felt << felt;
            felt.clear();
            varSitert = false;
        } else if (c == QLatin1Char('\n')) {
            ++pos;
            ++linje;
            break;
        } else if (c == QLatin1Char('\r')) {
            // a line end CR LF, or a lone CR as the old Mac files have it
            if (pos + 1 >= t.size() || t[pos + 1] != QLatin1Char('\n')) {
                ++pos;
                ++linje;
                break;
            }
        } else {
            // The rest of a plain field at once: a quote inside it is a
            // character like any other.
            qsizetype slutt = pos + 1;
            // Bounds the run, so a huge line without separators is scanned only just past the
            // limit before the length check above refuses it.
            const qsizetype grense = std::min(t.size(), start + maks + 1);
            while (slutt < grense && t[slutt] != sep && t[slutt] != QLatin1Char('\n') && t[slutt] != QLatin1Char('\r'))
                ++slutt;
            felt += QStringView(t).sliced(pos, slutt - pos);
            pos = slutt;
            continue;
        }
        ++pos;
    }
    if (sitert)
        return avvis(QStringLiteral("et felt i anførselstegn slutter aldri"));
    // The last field has no separator after it, so it is added here, also when the text ends
    // without a line end.
    post.felt << felt;
    return true;
}

// A refused record is kept, so that its reason can be shown. A line with only separators, such as
// ";;", has three fields and is kept too.
bool tomPost(const Post& p)
{
    return p.grunn.isEmpty() && p.felt.size() == 1 && p.felt.front().trimmed().isEmpty();
}

bool tall(const QString& s)
{
    // A loose test of looks alone: "1.234,50" and "-5" pass, "4 mm" and an empty field do not.
    // Either decimal sign passes, as no number form is chosen yet.
    static const QRegularExpression re(QStringLiteral("^\\s*-?[0-9][0-9 .,\\x{00A0}]*\\s*$"));
    return re.match(s).hasMatch();
}

} // namespace

std::vector<Post> delOpp(const QString& tekst, QChar skilletegn, qsizetype maksLengde)
{
    std::vector<Post> poster;
    qsizetype pos = 0;
    int linje = 1;
    while (pos < tekst.size()) {
        Post p;
        lesPost(tekst, pos, skilletegn, maksLengde, linje, p);
        if (!tomPost(p))
            poster.push_back(std::move(p));
    }
    return poster;
}

QChar finnSkilletegn(const QString& tekst)
{
    // The first few lines suffice, and keep a huge file's guess cheap.
    qsizetype slutt = 0;
    for (int i = 0; i < 20 && slutt < tekst.size(); ++i)
        slutt = linjeslutt(tekst, slutt);
    const QString start = tekst.left(slutt);
    QChar best = QLatin1Char(';');
    int bestAntall = 0;
    for (const QChar sep : {QLatin1Char(';'), QLatin1Char('\t'), QLatin1Char(',')}) {
        const std::vector<Post> poster = delOpp(start, sep);
        if (poster.empty())
            continue;
        // How many records have each field count. Refused ones are left out here but still count
        // in poster.size(), so they weigh against the separator.
        std::map<qsizetype, int> antall;
        for (const Post& p : poster)
            if (p.grunn.isEmpty())
                ++antall[p.felt.size()];
        // The field count most lines share, if more than one field.
        qsizetype felt = 0;
        int linjer = 0;
        for (const auto& [n, k] : antall)
            if (k > linjer || (k == linjer && n > felt)) {
                felt = n;
                linjer = k;
            }
        // More than half of the records must agree, and the score is records times fields. Twenty
        // lines like "a;1,50;b" give ";" 20 * 3 = 60 and "," 20 * 2 = 40, so ";" wins. On a tie
        // the one tried first stays.
        if (felt > 1 && linjer * 2 > int(poster.size()) && linjer * int(felt) > bestAntall) {
            best = sep;
            bestAntall = linjer * int(felt);
        }
    }
    return best;
}

bool harOverskrift(const std::vector<Post>& poster)
{
    if (poster.size() < 2 || !poster[0].grunn.isEmpty() || !poster[1].grunn.isEmpty())
        return false;
    const QStringList& a = poster[0].felt;
    const QStringList& b = poster[1].felt;
    bool tekstOverTall = false;
    // One number in the first record settles it as data. An empty title above a number proves
    // nothing, so it does not count.
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (tall(a[i]))
            return false;
        if (i < b.size() && !a[i].trimmed().isEmpty() && tall(b[i]))
            tekstOverTall = true;
    }
    return tekstOverTall;
}

QString skilletegnNavn(QChar c)
{
    return c == QLatin1Char('\t') ? QStringLiteral("tabulator") : QString(c);
}

} // namespace prisfil
