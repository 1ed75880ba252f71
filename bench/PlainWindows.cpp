/*
 * Times a plain table being loaded, shown and grabbed, and fills a plain form of line edits from a
 * prepared select. The form's constructor goes over the boxes once and adds an edit and a column
 * in the same step, so a column's index is also its edit's index. Filling depends on that order
 * and on the select having been prepared.
 */
#include "PlainWindows.h"

#include "BenchSupport.h"
#include "plain/PlainTable.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QSqlDatabase>
#include <memory>

namespace bench {

double PlainTableMs(const QSqlDatabase& db, const GridQuery& query, QSize size, bool madeEachRun, int runs, int* failed)
{
    std::unique_ptr<PlainTable> kept;
    auto once = [&](PlainTable& t) {
        QString error;
        // A failed load is counted and the table is painted all the same, so the caller starts the
        // counter at 0 and reads it along with the time.
        if (!t.load(db, query, &error))
            ++*failed;
        t.show();
        t.grab(); // the first rows, painted
        t.hide();
    };
    return medianMs([&] {
        if (madeEachRun) {
            PlainTable t;
            t.resize(size);
            once(t);
            return;
        }
        if (!kept) {
            kept = std::make_unique<PlainTable>();
            kept->resize(size);
        }
        once(*kept);
    }, runs);
}

PlainEditor::PlainEditor(const std::vector<Box>& boxes, const QByteArray& items, const QByteArray& items2,
                         const QSqlDatabase& db)
    : query_(db)
{
    auto* form = new QFormLayout(this);
    QByteArrayList columns;
    bool join = false;
    for (const Box& b : boxes) {
        auto* edit = new QLineEdit(this);
        form->addRow(b.label, edit);
        edits_.push_back(edit);
        columns << QByteArray(b.varer2 ? "w.\"" : "v.\"") + b.field.toUtf8() + '"';
        join = join || b.varer2;
    }
    QByteArray sql = "SELECT " + columns.join(", ") + " FROM " + items + " v";
    // A left join, so an item without an additional record is still found, with those edits left
    // empty.
    if (join)
        sql += " LEFT JOIN " + items2 + " w ON w.\"Varenr\" = v.\"Varenr\"";
    prepared_ = query_.prepare(QString::fromUtf8(sql + " WHERE v.\"Varenr\" = ?"));
}

bool PlainEditor::fill(const QString& varenr)
{
    if (!prepared_)
        return false;
    query_.bindValue(0, varenr);
    if (!query_.exec() || !query_.next())
        return false;
    for (int i = 0; i < int(edits_.size()); ++i)
        edits_[size_t(i)]->setText(query_.value(i).toString());
    // Lets go of the result set; the prepared select stays ready for the next item.
    query_.finish();
    return true;
}

} // namespace bench
