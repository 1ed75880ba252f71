/*
 * Reduces a title to letters, digits and a few marks in one pass, then collapses doubled dashes,
 * trims the ends and cuts the length.
 */
#include "print/FilnavnAvTittel.h"

namespace {

bool safe(QChar c)
{
    static const QString marks = QStringLiteral(" -_.,()=");
    return c.isLetterOrNumber() || marks.contains(c);
}

// The marks a name neither starts nor ends with.
bool edge(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('.') || c == QLatin1Char('-') || c == QLatin1Char('_');
}

QString trimmedEdges(QString name)
{
    qsizetype begin = 0;
    qsizetype end = name.size();
    while (begin < end && edge(name[begin]))
        ++begin;
    while (end > begin && edge(name[end - 1]))
        --end;
    return name.mid(begin, end - begin);
}

} // namespace

QString FilnavnAvTittel(const QString& title)
{
    const QString t = title.simplified();
    QString name;
    for (qsizetype i = 0; i < t.size();) {
        if (safe(t[i])) {
            name += t[i++];
            continue;
        }
        const qsizetype from = i;
        while (i < t.size() && !safe(t[i]))
            ++i;
        // "A: B" becomes "A - B" because the colon touches a space, while "A/B" becomes "A_B".
        const bool spaced = from == 0 || t[from - 1] == QLatin1Char(' ') || i == t.size() || t[i] == QLatin1Char(' ');
        name += spaced ? QStringLiteral(" - ") : QStringLiteral("_");
    }
    name = name.simplified();
    // One pass is not enough: "A - - - B" first becomes "A - - B", and then "A - B".
    while (name.contains(QStringLiteral(" - - ")))
        name.replace(QStringLiteral(" - - "), QStringLiteral(" - "));
    // Trimmed before the cut so that edge marks do not use up the 80 characters, and after it
    // because the cut can leave a space or dot at the end.
    name = trimmedEdges(trimmedEdges(name).left(80));
    return name.isEmpty() ? QStringLiteral("utskrift") : name;
}
