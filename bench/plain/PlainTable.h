#pragma once
#include <QSqlQueryModel>
#include <QTableView>

class QSqlDatabase;

// The plainest Qt window over rows: a QTableView on a QSqlQueryModel, as a
// program written without the engine shows the rows of a query.
class PlainTable : public QTableView {
public:
    explicit PlainTable(QWidget* parent = nullptr);
    // Runs the query into the model, afresh each time; false with the database's reason.
    bool load(const QSqlDatabase& db, const QString& sql, QString* error);

private:
    QSqlQueryModel model_;
};
