/*
 * Turns the main window's saved settings into one line of text and back: seven fields with '|'
 * between them, the version first. Writing escapes the two free texts so that the separator cannot
 * occur inside them. Reading splits first and unescapes afterwards, and gives nothing at all
 * unless the fields pass their checks.
 */
#include "withdrawal/VareutakOppsett.h"

#include <QStringList>
#include <QUrl>

namespace {

const QString kVersjon = QStringLiteral("v1");
constexpr QChar kSkille = u'|';

// The separator inside a text is written as %7C, and so % itself as %25.
QString inn(const QString& tekst)
{
    // The % must go first: "5%|a" becomes "5%25|a" and then "5%25%7Ca". In the other order the %
    // of %7C would be escaped again.
    return QString(tekst).replace(QLatin1Char('%'), QStringLiteral("%25")).replace(kSkille, QStringLiteral("%7C"));
}

QString ut(const QString& tekst)
{
    return QUrl::fromPercentEncoding(tekst.toUtf8());
}

QString flagg(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

std::optional<bool> lesFlagg(const QString& s)
{
    if (s == QLatin1String("1"))
        return true;
    if (s == QLatin1String("0"))
        return false;
    return std::nullopt;
}

} // namespace

QString VareVinduOppsettTekst(const VareVinduOppsett& o)
{
    return QStringList{kVersjon, flagg(o.knapperad), flagg(o.sumPanel), QString::number(int(o.knapp)), flagg(o.filtrert),
                       inn(o.filter), inn(o.tittel)}
        .join(kSkille);
}

std::optional<VareVinduOppsett> LesVareVinduOppsett(const QString& tekst)
{
    const QStringList f = tekst.split(kSkille);
    // An empty text splits into one empty field and so fails on the count.
    if (f.size() != 7 || f[0] != kVersjon)
        return std::nullopt;
    const auto rad = lesFlagg(f[1]), sum = lesFlagg(f[2]), filtrert = lesFlagg(f[4]);
    bool tall = false;
    const int knapp = f[3].toInt(&tall);
    // The range must hold before the cast to FilterKnapp below, which checks nothing itself.
    if (!rad || !sum || !filtrert || !tall || knapp < 0 || knapp >= kFilterKnapper)
        return std::nullopt;
    VareVinduOppsett o;
    o.knapperad = *rad;
    o.sumPanel = *sum;
    o.knapp = FilterKnapp(knapp);
    o.filtrert = *filtrert;
    o.filter = ut(f[5]);
    o.tittel = ut(f[6]);
    // A filter without its text, or a title without words, is not one this program wrote.
    if ((o.filtrert && o.filter.isEmpty()) || o.tittel.trimmed().isEmpty())
        return std::nullopt;
    return o;
}
