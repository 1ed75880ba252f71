#include "app/core/Dato.h"

namespace dato {

// QDate's own formatting and reading are the C locale's: digits and
// separators stay as written, whatever the user's locale.
QString tekst(const QDate& d)
{
    return d.toString(kFormat);
}

QString tekstMedTid(const QDateTime& dt)
{
    QString text = tekst(dt.date());
    if (dt.time().msecsSinceStartOfDay() != 0)
        text += QLatin1Char(' ') + dt.time().toString(kTid);
    return text;
}

QDate les(const QString& text)
{
    const QString t = text.trimmed();
    const QDate d = QDate::fromString(t, kFormat);
    return d.isValid() ? d : QDate::fromString(t, QStringLiteral("d.M.yyyy"));
}

} // namespace dato
