#pragma once
#include "data/engine/ChangeHandlers.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <vector>

class SqlConnection;
class Table;

// Tells when other connections have committed to the tables it watches: the
// server tells at once, the embedded engine's file is asked on a short timer
// while polling is on (its window is active). A table is watched whenever it
// is open, on whichever database it opens. A server link that listened and
// went is made anew by itself, after a pause that doubles while it fails.
class ChangeWatch : public QObject {
    Q_OBJECT
public:
    static constexpr int kPollMs = 500;
    static constexpr int kFirstPauseMs = 500;
    static constexpr int kLongestPauseMs = 30000;

    explicit ChangeWatch(QObject* parent = nullptr);
    void watch(Table& table);
    void setPolling(bool on) { polling_ = on; }

signals:
    void changed(Table* table);

private:
    struct Watched {
        QPointer<Table> table;
        SqlConnection* conn = nullptr; // only compared: the table's own says whether it lives
        ChangeHandlers::Subscription heard;
    };
    // The subscriptions follow the tables' connections.
    void follow();
    void listenAgain();
    void tick();

    std::vector<Watched> tables_;
    QTimer timer_;
    bool polling_ = false;
};
