#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>

// The program's own form of dates and times, whatever the system's locale:
// dd.MM.yyyy and HH:mm:ss, on screen, in filters, prints and the log alike.
// A locale's short date ("M/d/yy", "d MMM yyyy") would lose the century or
// could not stand in a filter text.
namespace dato {

inline const QString kFormat = QStringLiteral("dd.MM.yyyy");
inline const QString kTid = QStringLiteral("HH:mm:ss");

QString tekst(const QDate& d);
// The date, and the time of day after it unless it is midnight.
QString tekstMedTid(const QDateTime& dt);
// Also with one-digit day and month (1.3.2011); invalid when it is no date.
QDate les(const QString& text);

} // namespace dato
