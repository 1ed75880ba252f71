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
