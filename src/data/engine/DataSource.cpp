/*
 * Ties bound controls to one table at a time and lets them write their pending text before a save.
 * The tie is kept on both sides, in table_ and in the table's sources_ list, so setDataSet changes
 * both before it signals.
 */
#include "data/engine/DataSource.h"

#include "data/engine/Table.h"

#include <algorithm>

DataSource::~DataSource()
{
    setDataSet(nullptr);
}

void DataSource::setDataSet(Table* table)
{
    if (table_ == table)
        return;
    if (table_) {
        auto& list = table_->sources_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
    table_ = table;
    if (table_)
        table_->sources_.push_back(this);
    emit stateChanged();
    emit recordChanged();
}

void DataSource::setUpdater(QObject* owner, std::function<bool()> update)
{
    removeUpdater(owner);
    updaters_.emplace_back(owner, std::move(update));
}

// Entries whose owner has been destroyed go too, as their QPointer is null by then.
void DataSource::removeUpdater(QObject* owner)
{
    std::erase_if(updaters_, [owner](const auto& u) { return u.first.isNull() || u.first == owner; });
}

// The first updater that refuses ends the round; with no updaters the answer is true.
bool DataSource::updateRecord()
{
    // A copy: an updater may bind or unbind controls while it runs.
    const auto updaters = updaters_;
    for (const auto& [owner, update] : updaters)
        if (owner && !update())
            return false;
    return true;
}
