#pragma once
#include <QSqlQueryModel>
#include <QString>
#include <QTableView>

class QSqlDatabase;

// What a plain program reads to show a query in a grid: the first rows the
// grid shows, and a count that stops where they end (for the scroll bar). A
// program that loaded the whole result would be no limit: Qt's PostgreSQL
// driver reads every row before the first one shows.
struct GridQuery {
    QString count; // empty: none
    QString rows;
};

// The plainest Qt window over rows: a QTableView on a QSqlQueryModel, as a
// program written without the engine shows the rows of a query.
class PlainTable : public QTableView {
public:
    explicit PlainTable(QWidget* parent = nullptr);
    // Runs the count and the query into the model, afresh each time; false
    // with the database's reason.
    bool load(const QSqlDatabase& db, const GridQuery& query, QString* error);

private:
    QSqlQueryModel model_;
};
