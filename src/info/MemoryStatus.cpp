/*
 * Turns the text of /proc/meminfo into a total and an available figure, and those into display
 * texts. ReadMemoryStatus fetches the text and MemoryFromMeminfo parses it, so parsing works on
 * any text without the file. A file that cannot be opened or a missing total leaves totalKb at 0,
 * which valid() reports and the text functions answer with an empty string.
 */
#include "info/MemoryStatus.h"

#include "app/core/Tall.h"
#include <QFile>
#include <QStringList>

namespace {

// "MemTotal:       24680648 kB" -> 24680648; -1 when the line is not of that name.
qint64 KbOfLine(const QString& line, QLatin1String name)
{
    // The colon must follow at once, so a longer field name that merely begins with name is not
    // taken. The size test comes first to keep the index in range.
    if (!line.startsWith(name) || line.size() <= name.size() || line[name.size()] != QLatin1Char(':'))
        return -1;
    // The kernel gives these in kB whatever the machine.
    bool ok = false;
    const qint64 value = line.mid(name.size() + 1).simplified().section(QLatin1Char(' '), 0, 0).toLongLong(&ok);
    return ok && value >= 0 ? value : -1;
}

} // namespace

int MemoryStatus::loadPercent() const
{
    if (!valid())
        return 0;
    // Clamped to 0..totalKb, so an available figure above the total gives 0 per cent and not a
    // negative load.
    const qint64 used = qBound<qint64>(0, totalKb - availableKb, totalKb);
    // Multiplied before dividing, and rounded down: 8000 kB in total with 3000 available is 500000
    // / 8000 = 62.
    return int(used * 100 / totalKb);
}

MemoryStatus MemoryFromMeminfo(const QString& text)
{
    MemoryStatus m;
    // -1 marks a line not found, so a real figure of 0 is still accepted.
    qint64 freeKb = -1, available = -1;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        if (qint64 v = KbOfLine(line, QLatin1String("MemTotal")); v >= 0)
            m.totalKb = v;
        else if (qint64 v = KbOfLine(line, QLatin1String("MemAvailable")); v >= 0)
            available = v;
        else if (qint64 v = KbOfLine(line, QLatin1String("MemFree")); v >= 0)
            freeKb = v;
    }
    // Kernels before 3.14 have no estimate of their own; the free memory is the nearest.
    m.availableKb = available >= 0 ? available : qMax<qint64>(freeKb, 0);
    return m;
}

MemoryStatus ReadMemoryStatus()
{
    QFile file(QStringLiteral("/proc/meminfo"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return MemoryFromMeminfo(QString::fromLatin1(file.readAll()));
}

QString MemoryTotalText(const MemoryStatus& m)
{
    if (!m.valid())
        return {};
    return tall::heltall(m.totalKb) + QStringLiteral(" KB");
}

QString MemoryLoadText(const MemoryStatus& m)
{
    if (!m.valid())
        return {};
    return QString::asprintf("%d %%", m.loadPercent());
}
