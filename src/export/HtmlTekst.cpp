/*
 * Turns stored texts into page content, file names and links for HTML pages. A name becomes a file
 * base through HtmlFileBase, and the file name built on it must pass through HtmlHref before a
 * page links to it, since a browser decodes % sequences in a URL.
 */
#include "export/HtmlTekst.h"

#include <QStringList>

namespace {

// "%" itself is not kept, which keeps names apart: the text "%41" becomes "%2541". Escaping a
// leading "." turns ".." into "%2E.", so it no longer means the parent folder.
bool KeptByte(char c, bool first)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_'
           || (c == '.' && !first);
}

void AppendEscaped(QString& out, uchar byte)
{
    static const char hex[] = "0123456789ABCDEF";
    out += QLatin1Char('%');
    out += QLatin1Char(hex[byte >> 4]);
    out += QLatin1Char(hex[byte & 0xF]);
}

// The catalogue's own pages (an item "blank" must not replace blank.htm) and
// the names Windows keeps for devices whatever follows the first ".".
bool Reserved(const QString& base)
{
    static const QStringList names = [] {
        QStringList n{QStringLiteral("alias"), QStringLiteral("blank"), QStringLiteral("logo"), QStringLiteral("con"),
                      QStringLiteral("prn"),   QStringLiteral("aux"),   QStringLiteral("nul")};
        for (int i = 1; i <= 9; ++i)
            n << QStringLiteral("com%1").arg(i) << QStringLiteral("lpt%1").arg(i);
        return n;
    }();
    const qsizetype dot = base.indexOf(QLatin1Char('.'));
    const QStringView head = QStringView(base).left(dot < 0 ? base.size() : dot);
    // The names listed above have 3 to 5 characters; a shorter or longer one added there needs
    // this range widened.
    if (head.size() < 3 || head.size() > 5)
        return false;
    for (const QString& n : names)
        if (head.compare(n, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

QString HtmlText(const QString& text)
{
    QString out;
    out.reserve(text.size() + 16);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        switch (c.unicode()) {
        case '&': out += QStringLiteral("&amp;"); break;
        case '<': out += QStringLiteral("&lt;"); break;
        case '>': out += QStringLiteral("&gt;"); break;
        // CR LF is taken as one break, not two; a lone CR or a lone LF also becomes CR LF.
        case '\r':
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            out += QStringLiteral("\r\n");
            break;
        case '\n': out += QStringLiteral("\r\n"); break;
        default: out += c;
        }
    }
    return out;
}

QString HtmlFileBase(const QString& name)
{
    // A bare "%" cannot clash with another base, where each "%" is followed by two hex digits.
    if (name.isEmpty())
        return QStringLiteral("%");
    const QByteArray bytes = name.toUtf8();
    QString out;
    out.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes.at(i);
        if (KeptByte(c, i == 0))
            out += QLatin1Char(c);
        else
            AppendEscaped(out, uchar(c));
    }
    // "con" becomes "%63on". No other name gives that, because a leading "c" is otherwise kept as
    // it is.
    if (Reserved(out)) { // starts with a kept letter
        QString first;
        AppendEscaped(first, uchar(out.at(0).toLatin1()));
        out.replace(0, 1, first);
    }
    return out;
}

QString HtmlHref(const QString& fileName)
{
    QString href = fileName;
    // "%63on.htm" becomes "%2563on.htm", which the browser decodes back to the name on disk.
    return href.replace(QLatin1Char('%'), QStringLiteral("%25"));
}
