#pragma once
#include "widgets/FieldLink.h"

#include <QString>
#include <QWidget>

class DataSource;
class Field;

// What every data-aware control offers: the data source and field it shows,
// through its FieldLink. A control derives from its Qt widget and from this.
class FieldBound {
public:
    void setDataSource(DataSource* source) { link_->setDataSource(source); }
    DataSource* dataSource() const { return link_->dataSource(); }
    void setDataField(const QString& name) { link_->setFieldName(name); } // case-insensitive
    QString dataField() const { return link_->fieldName(); }
    Field* field() const { return link_->field(); }
    FieldLink* link() const { return link_; }

protected:
    explicit FieldBound(QWidget* control) : control_(control), link_(new FieldLink(control)) {}
    // The link is the control's child and outlives this part of it by a moment: it must not call back.
    ~FieldBound()
    {
        link_->writePending = nullptr;
        QObject::disconnect(link_, nullptr, control_, nullptr);
    }
    FieldBound(const FieldBound&) = delete;
    FieldBound& operator=(const FieldBound&) = delete;

    QWidget* control_;
    FieldLink* link_;
};
