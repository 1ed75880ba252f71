#pragma once
#include "data/engine/ChangeWatch.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <set>
#include <vector>

class DbGridModel;
class QWidget;
class Table;

// Other machines' commits shown in a window's grids without "Frisk opp": the
// rows shown are read again and the current record stays. A grid whose record
// is being edited waits until it is saved or cancelled (the edit wins), and so
// does one whose table is inside a unit of work. The embedded engine is asked
// only while the window is active.
class LiveRefresh : public QObject {
    Q_OBJECT
public:
    // The setting ini::OppdaterAutomatisk: on unless it is 0.
    static bool enabled();

    LiveRefresh(QWidget* window, std::vector<DbGridModel*> grids);

private:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reloadDue();

    QPointer<QWidget> window_;
    std::vector<QPointer<DbGridModel>> grids_;
    ChangeWatch watch_;
    std::set<Table*> due_; // only compared with the grids' tables
    QTimer soon_;
};
