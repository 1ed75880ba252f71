/*
 * Words a line count with English digit grouping, whatever the system's locale.
 */
#include "BenchRun.h"

#include <QLocale>

namespace bench {

QByteArray Run::overLines() const
{
    return " (" + QLocale(QLocale::English).toString(lineCount).toUtf8() + " lines)";
}

} // namespace bench
