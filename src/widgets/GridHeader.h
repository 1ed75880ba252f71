#pragma once
#include <QHeaderView>

// A grid's header whose thickness the grid may fix (the row indicator's
// width, the titles' height). While it is fixed, its size hint is that
// thickness: Qt would otherwise measure the text of up to 200 sections at
// every new view, only to have the result clamped to the fixed size.
class GridHeader : public QHeaderView {
public:
    explicit GridHeader(Qt::Orientation orientation, QWidget* parent = nullptr) : QHeaderView(orientation, parent) {}

    QSize sizeHint() const override;
};
