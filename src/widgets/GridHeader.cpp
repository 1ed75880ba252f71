#include "widgets/GridHeader.h"

QSize GridHeader::sizeHint() const
{
    // As Qt's: the size of one section, across the header and along it.
    if (orientation() == Qt::Vertical && minimumWidth() == maximumWidth())
        return {minimumWidth(), defaultSectionSize()};
    if (orientation() == Qt::Horizontal && minimumHeight() == maximumHeight())
        return {defaultSectionSize(), minimumHeight()};
    return QHeaderView::sizeHint();
}
