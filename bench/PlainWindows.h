#pragma once
#include "plain/PlainTable.h"

#include <QByteArray>
#include <QDialog>
#include <QSize>
#include <QSqlQuery>
#include <QString>
#include <vector>

class QLineEdit;
class QSqlDatabase;

// The plain Qt sides of the window cases, read through Qt SQL on the same
// data as the program's windows.
namespace bench {

// A PlainTable over the query, of the size of the program's grid, loaded,
// shown and painted each run as the window is, then hidden; made once, or
// made anew each run where the program's window is. The median in ms; failed
// counts the runs whose query failed.
double PlainTableMs(const QSqlDatabase& db, const GridQuery& query, QSize size, bool madeEachRun, int runs, int* failed);

// The item editor's plain twin: a QDialog with a QLineEdit and its label for
// each box that the editor shows, filled from one select of the item with its
// additional record.
class PlainEditor : public QDialog {
public:
    struct Box {
        bool varer2; // a field of the additional record
        QString field, label;
    };
    PlainEditor(const std::vector<Box>& boxes, const QByteArray& items, const QByteArray& items2, const QSqlDatabase& db);
    // Shows the item; false when the select fails or finds no such item.
    bool fill(const QString& varenr);

private:
    std::vector<QLineEdit*> edits_;
    QSqlQuery query_;
    bool prepared_ = false;
};

} // namespace bench
