/*
 * Reads the command line into a BenchOptions and holds the usage text. Each argument is either the
 * lone flag --sizes or a name from one list, which takes the argument after it as its value.
 */
#include "BenchOptions.h"

const char* const kBenchUsage =
    "usage: uttak-bench [--pg database@host:port [--pg-user name]]\n"
    "                   [--mysql database@host:port [--mysql-user name] [--mysql-password text]]\n"
    "                   [--only REGEX] [--sizes]\n"
    "  --only   the cases whose name (sqlite.book, pg.summer) the expression finds, or the groups it names\n"
    "           (engine, module, register, main, history, editor, csvxml, html, mysql, startup, load)\n"
    "  --sizes  the engine and module cases over 100,000, 1,000,000 and 10,000,000 lines, with a table of the growth\n";

bool ParseBenchOptions(const QStringList& arguments, BenchOptions* out, QString* error)
{
    // The MySQL arguments are read where the conversion runs.
    const QStringList withValue{QStringLiteral("--pg"), QStringLiteral("--pg-user"), QStringLiteral("--only"),
                                QStringLiteral("--mysql"), QStringLiteral("--mysql-user"), QStringLiteral("--mysql-password")};
    // Starts at 1, as the first argument is the program's own name.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (a == QLatin1String("--sizes")) {
            out->sizes = true;
            continue;
        }
        // A new option with a value must be in this list as well as in the chain below. On a false
        // return, out keeps what was read before the error.
        if (!withValue.contains(a)) {
            *error = QStringLiteral("unknown argument ") + a;
            return false;
        }
        if (i + 1 >= arguments.size()) {
            *error = a + QStringLiteral(" needs a value");
            return false;
        }
        // The value is taken unchecked, even if it looks like an option: --only --sizes searches
        // for the text --sizes. A repeated option keeps its last value, and the MySQL ones pass
        // through without being stored.
        const QString& v = arguments[++i];
        if (a == QLatin1String("--pg"))
            out->pgServer = v;
        else if (a == QLatin1String("--pg-user"))
            out->pgUser = v;
        else if (a == QLatin1String("--only"))
            out->only = v;
    }
    return true;
}
