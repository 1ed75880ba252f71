/*
 * Turns a user name into one upper-case file-name part: "ola/x" gives "OLA_X".
 */
#include "app/UserFileName.h"

QString UserFileName(const QString& user)
{
    QString name = user.toUpper();
    for (QChar& c : name)
        if (!c.isLetterOrNumber() && c != QLatin1Char('-') && c != QLatin1Char('_') && c != QLatin1Char('.'))
            c = QLatin1Char('_');
    // An empty name also passes this test and becomes "_"; ".." becomes "___".
    if (name.count(QLatin1Char('.')) == name.size())
        name.replace(QLatin1Char('.'), QLatin1Char('_')).prepend(QLatin1Char('_'));
    return name;
}
