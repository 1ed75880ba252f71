/*
 * Keeps two parallel lists, the combo's entries and rows_ with the picked values of each, so an
 * index must mean the same record in both. readList replaces both together, reload selects the
 * text stored in the field, and onActivated writes a choice to the field and then emits picked.
 */
#include "widgets/DbLookupCombo.h"

#include "app/dialogs/MsgForm.h"
#include "data/engine/Field.h"
#include "data/engine/Table.h"
#include "widgets/FieldLink.h"

#include <QSignalBlocker>
#include <algorithm>

DbLookupCombo::DbLookupCombo(QWidget* parent) : QComboBox(parent), FieldBound(this)
{
    setEditable(false);
    link_->writePending = [this](Field& f) { return f.setAsString(currentText()); };
    connect(link_, &FieldLink::reload, this, &DbLookupCombo::reload);
    connect(link_, &FieldLink::modeChanged, this, &DbLookupCombo::reload);
    connect(this, &QComboBox::activated, this, &DbLookupCombo::onActivated);
    reload();
}

void DbLookupCombo::setList(Engine* engine, const QString& database, const QString& table, const QString& shownField,
                            const QStringList& pickedFields)
{
    engine_ = engine;
    database_ = database;
    table_ = table;
    shown_ = shownField;
    pickedFields_ = pickedFields;
}

bool DbLookupCombo::readList(QString* error)
{
    if (!engine_) {
        *error = QStringLiteral("Ingen liste å velge fra");
        return false;
    }
    Table list(*engine_);
    list.databaseName = database_;
    list.tableName = table_;
    if (!list.open()) {
        *error = list.lastError();
        return false;
    }
    const int shown = list.def()->fieldIndex(shown_);
    std::vector<int> picked;
    for (const QString& name : pickedFields_)
        picked.push_back(list.def()->fieldIndex(name));
    // An unknown name gives index -1, which must be caught here before it is used to index the
    // records below.
    if (shown < 0 || std::find(picked.begin(), picked.end(), -1) != picked.end()) {
        *error = QStringLiteral("Ukjent felt i listen over ") + table_;
        return false;
    }
    QStringList names;
    std::vector<std::vector<Value>> rows;
    if (!list.forEach([&](const std::vector<Value>& r) {
            names << r[size_t(shown)].toText();
            std::vector<Value> values;
            for (int i : picked)
                values.push_back(r[size_t(i)]);
            rows.push_back(std::move(values));
            return true;
        })) {
        *error = list.lastError();
        return false;
    }
    // The old entries are replaced only after the whole table was read, so a failed read leaves
    // them in place.
    loading_ = true;
    {
        const QSignalBlocker quiet(this);
        clear();
        addItems(names);
        rows_ = std::move(rows);
    }
    loading_ = false;
    reload();
    return true;
}

void DbLookupCombo::showPopup()
{
    QString why;
    // After a failure the drop-down still opens, with the entries it had.
    if (!readList(&why))
        MsgDialog(QStringLiteral("Kan ikke lese listen over ") + table_, why, QString(), MsgError);
    QComboBox::showPopup();
}

void DbLookupCombo::reload()
{
    const Field* f = field();
    // A choice not yet written is kept; selecting the stored text here would undo it.
    if (!link_->modified()) {
        const QSignalBlocker quiet(this);
        const QString stored = f ? f->asString() : QString();
        int at = findText(stored);
        // A stored name that the list does not hold (yet) is still shown.
        if (at < 0 && !stored.isEmpty()) {
            insertItem(0, stored);
            // An empty row keeps rows_ in step with the entries. onActivated sees that it is empty
            // and emits no picked for it.
            rows_.insert(rows_.begin(), std::vector<Value>());
            at = 0;
        }
        setCurrentIndex(at);
    }
    setEnabled(f && link_->canModify() && link_->hasRecord());
}

void DbLookupCombo::onActivated(int index)
{
    if (loading_ || index < 0 || !link_->beginChange())
        return;
    {
        // beginChange can change the mode and so run reload, which selects the stored text again;
        // the choice is therefore set once more before updateRecord writes currentText.
        const QSignalBlocker quiet(this);
        setCurrentIndex(index); // the choice is what goes to the field, however it was made
    }
    // picked comes only after the field took the text, so a listener copies nothing from a choice
    // that was refused.
    if (!link_->updateRecord())
        return;
    if (size_t(index) < rows_.size() && !rows_[size_t(index)].empty())
        emit picked(rows_[size_t(index)]);
}
