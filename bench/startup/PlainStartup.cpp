// The plainest Qt program showing the rows of a query: a QTableView over a
// QSqlQueryModel, as the start-up case starts the program itself.
//   uttak-plainstart --driver D --database DB [--host H --port P --user U] [--count SELECT] --sql SELECT --size WxH
#include "plain/PlainSource.h"
#include "plain/PlainTable.h"

#include <QApplication>
#include <QSqlDatabase>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    auto value = [&](const char* name) {
        const qsizetype at = args.indexOf(QLatin1String(name));
        return at >= 0 && at + 1 < args.size() ? args[at + 1] : QString();
    };
    const PlainSource source = PlainSource::fromArguments(args);
    const QStringList size = value("--size").split(QLatin1Char('x'));
    QString error;
    int code = 1;
    if (!source.open(QStringLiteral("plain"), &error)) {
        std::fprintf(stderr, "uttak-plainstart: %s\n", qPrintable(error));
    } else {
        PlainTable window;
        window.setObjectName(QStringLiteral("PlainStart"));
        if (size.size() == 2)
            window.resize(size[0].toInt(), size[1].toInt());
        if (window.load(QSqlDatabase::database(QStringLiteral("plain")), {value("--count"), value("--sql")}, &error)) {
            window.show();
            code = app.exec();
        } else {
            std::fprintf(stderr, "uttak-plainstart: %s\n", qPrintable(error));
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("plain"));
    return code;
}
