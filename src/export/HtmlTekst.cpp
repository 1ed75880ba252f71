#include "export/HtmlTekst.h"

#include "app/core/cp1252.h"

#include <QStringList>

namespace {

// What Windows refuses in a file name, the escape itself, and a leading "."
// (a hidden file, or ".." out of the folder).
bool Escaped(QChar c, bool first)
{
    static const QString refused = QStringLiteral("<>:\"/\\|?*%");
    return c.unicode() < 0x20 || refused.contains(c) || (c == QLatin1Char('.') && first);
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
    // Windows also takes "CON .htm" for the device.
    const qsizetype dot = base.indexOf(QLatin1Char('.'));
    QStringView head = QStringView(base).left(dot < 0 ? base.size() : dot);
    while (head.endsWith(QLatin1Char(' ')))
        head.chop(1);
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

QByteArray HtmlLine(const QString& text)
{
    QByteArray out = cp1252::encode(text);
    if (out.contains('?')) {
        // Character by character, so a "?" of the text stays one.
        out.clear();
        for (const char32_t c : text.toUcs4()) {
            const QByteArray one = cp1252::encode(QString::fromUcs4(&c, 1));
            out += one == "?" && c != U'?' ? "&#" + QByteArray::number(uint(c)) + ';' : one;
        }
    }
    return out + "\r\n";
}

QString HtmlFileBase(const QString& name)
{
    if (name.isEmpty())
        return QStringLiteral("%");
    QString out;
    out.reserve(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        if (Escaped(c, i == 0))
            AppendEscaped(out, uchar(c.unicode()));
        else
            out += c;
    }
    if (Reserved(out)) { // starts with a kept letter
        QString first;
        AppendEscaped(first, uchar(out.at(0).toLatin1()));
        out.replace(0, 1, first);
    }
    return out;
}

QString HtmlHref(const QString& fileName)
{
    QString href;
    href.reserve(fileName.size());
    for (const QChar c : fileName) {
        if (c == QLatin1Char('%') || c == QLatin1Char('#') || c == QLatin1Char('&') || c == QLatin1Char(' '))
            AppendEscaped(href, uchar(c.unicode()));
        else
            href += c;
    }
    return href;
}
