#include "items/import/PrisTall.h"

#include <QString>
#include <cmath>

namespace prisfil {

std::optional<double> lesTall(QStringView tekst, Tallform form)
{
    const QChar desimal = form == Tallform::Komma ? QLatin1Char(',') : QLatin1Char('.');
    const QChar gruppe = form == Tallform::Komma ? QLatin1Char('.') : QLatin1Char(',');
    QString tall;
    tall.reserve(tekst.size());
    int sifreIGruppe = -1; // digits since the last grouping sign; -1: none seen
    bool harDesimal = false, harSiffer = false;
    const QStringView t = tekst.trimmed();
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        // isDigit also accepts the digits of other scripts, hence the limit to ASCII.
        if (c.isDigit() && c.unicode() < 128) {
            tall += c;
            harSiffer = true;
            if (sifreIGruppe >= 0 && !harDesimal)
                ++sifreIGruppe;
        } else if (c == QLatin1Char(' ') || c == QChar(0x00A0) || c == QChar(0x202F)) {
            if (harDesimal)
                return std::nullopt;
        } else if (c == gruppe) {
            // A group needs digits before it, and the previous group must be complete with three.
            if (harDesimal || !harSiffer || (sifreIGruppe >= 0 && sifreIGruppe != 3))
                return std::nullopt;
            sifreIGruppe = 0;
        } else if (c == desimal) {
            if (harDesimal || (sifreIGruppe >= 0 && sifreIGruppe != 3))
                return std::nullopt;
            harDesimal = true;
            // The last group is settled here, so the check after the loop must not look at it
            // again.
            sifreIGruppe = -1;
            tall += QLatin1Char('.');
        } else if ((c == QLatin1Char('-') || c == QChar(0x2212)) && i == 0) {
            // Allowed only first in the trimmed text; the typographic minus is stored as the ASCII
            // one.
            tall += QLatin1Char('-');
        } else {
            return std::nullopt;
        }
    }
    // The last group has no sign after it to trigger the check, so "1.23" with Komma is caught
    // here.
    if (!harSiffer || (sifreIGruppe >= 0 && sifreIGruppe != 3))
        return std::nullopt;
    bool ok = false;
    const double v = tall.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

} // namespace prisfil
