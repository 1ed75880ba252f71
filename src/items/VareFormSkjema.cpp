/*
 * Builds the shared layout pieces of the editor's tabs: page adds a tab, pageGrid gives it a grid,
 * and numberColumn fills that grid through row and label. The grid must already be installed on
 * its page, since row takes the label's parent from it.
 */
#include "items/VareFormSkjema.h"

#include "widgets/DbEdit.h"

#include <QGridLayout>
#include <QLabel>
#include <QPalette>
#include <QTabWidget>

namespace vareskjema {

QLabel* label(const QString& text, QWidget* buddy, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setBuddy(buddy);
    return l;
}

void row(QGridLayout* grid, int r, int column, const QString& text, QWidget* box)
{
    grid->addWidget(label(text, box, grid->parentWidget()), r, column);
    grid->addWidget(box, r, column + 1);
}

int numberColumn(QGridLayout* grid, int column, std::initializer_list<std::pair<const char*, DbEdit*>> boxes)
{
    // Rows count from 0, so five boxes return 5, which is also the next free row.
    int r = 0;
    for (const auto& [text, box] : boxes) {
        box->setFixedWidth(kNumberWidth);
        row(grid, r++, column, QString::fromUtf8(text), box);
    }
    return r;
}

void computed(DbEdit* e)
{
    e->setReadOnly(true);
    // Keeps Tab and clicks from stopping at a box that takes no input.
    e->setFocusPolicy(Qt::NoFocus);
    QPalette p = e->palette();
    p.setColor(QPalette::Base, p.color(QPalette::Window));
    e->setPalette(p);
}

QWidget* page(QTabWidget* tabs, const QString& title, const char* name)
{
    auto* p = new QWidget(tabs);
    p->setObjectName(QLatin1String(name));
    tabs->addTab(p, title);
    return p;
}

QGridLayout* pageGrid(QWidget* p)
{
    auto* grid = new QGridLayout(p);
    grid->setContentsMargins(12, 12, 12, 12);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(6);
    return grid;
}

} // namespace vareskjema
