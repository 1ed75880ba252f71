#pragma once
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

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
    QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'));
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
