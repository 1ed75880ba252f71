#pragma once
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <vector>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <utility>

// The text of a PDF file laid out as on the page (pdftotext of poppler-utils);
// empty when the tool is missing.
inline bool HavePdfToText()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
}

inline QStringList PdfLines(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(30000))
        return {};
    // The font draws "ff", "fi" and "fl" as one glyph, which comes back as a ligature character.
    QString text = QString::fromUtf8(p.readAllStandardOutput());
    const std::pair<char16_t, const char*> ligatures[] = {
        {u'\uFB00', "ff"}, {u'\uFB01', "fi"}, {u'\uFB02', "fl"}, {u'\uFB03', "ffi"}, {u'\uFB04', "ffl"}};
    for (const auto& [glyph, letters] : ligatures)
        text.replace(QChar(glyph), QLatin1String(letters));
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& l : lines)
        l = l.trimmed();
    lines.removeAll(QString());
    return lines;
}

// Lines of the PDF whose words are these, in order, whatever the spacing between them.
inline bool PdfHasLine(const QStringList& lines, const QString& words)
{
    const QStringList wanted = words.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString& l : lines)
        if (l.split(QLatin1Char(' '), Qt::SkipEmptyParts) == wanted)
            return true;
    return false;
}

// The words of a PDF's pages with their boxes in points (pdftotext -bbox),
// and each page's size.
struct PdfWord {
    QString text;
    QRectF box;
};
struct PdfPage {
    double width = 0, height = 0;
    std::vector<PdfWord> words;
};

// Pages first to last (0: to the end).
inline std::vector<PdfPage> PdfPages(const QString& pdf, int first = 1, int last = 0)
{
    QStringList args{QStringLiteral("-bbox"), QStringLiteral("-f"), QString::number(first)};
    if (last > 0)
        args << QStringLiteral("-l") << QString::number(last);
    QProcess p;
    p.start(QStringLiteral("pdftotext"), args << pdf << QStringLiteral("-"));
    if (!p.waitForFinished(30000))
        return {};
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    std::vector<PdfPage> pages;
    const QRegularExpression tag(QStringLiteral(
        R"re(<page width="([0-9.]+)" height="([0-9.]+)"|<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re"));
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (!m.captured(1).isEmpty())
            pages.push_back({m.captured(1).toDouble(), m.captured(2).toDouble(), {}});
        else if (!pages.empty())
            pages.back().words.push_back(
                {m.captured(7), QRectF(QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()),
                                       QPointF(m.captured(5).toDouble(), m.captured(6).toDouble()))});
    }
    return pages;
}

inline PdfPage PdfFirstPage(const QString& pdf)
{
    std::vector<PdfPage> pages = PdfPages(pdf, 1, 1);
    return pages.empty() ? PdfPage{} : std::move(pages.front());
}
