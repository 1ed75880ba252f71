#pragma once
#include "items/Skanner.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

class QKeyEvent;

// The key events of a window through a Skanner: a scan is taken whole and
// handed on as its code; typing reaches the control it was typed into
// unchanged, only held back for as long as it could still be a scan.
class SkanneFilter : public QObject {
    Q_OBJECT
public:
    using Klokke = std::function<qint64()>; // milliseconds
    SkanneFilter(qint64 maksPauseMs, std::function<void(const QString&)> skannet, QObject* parent = nullptr);
    ~SkanneFilter() override;

    // A key press or release bound for receiver; true when it is taken (held,
    // or part of a scan), false when it goes on now.
    bool tast(QObject* receiver, QKeyEvent* event);
    // Held keys go on as typing once the burst has stopped; the timer calls it.
    void sjekkPause();
    // What is held goes on at once (scanning turned off).
    void slipp();
    bool holder() const { return !holdt_.empty(); }

    // The time of a key is its own time stamp when it has one, else this clock.
    void setKlokke(Klokke klokke) { klokke_ = std::move(klokke); }

private:
    struct Holdt {
        QPointer<QObject> receiver;
        std::unique_ptr<QKeyEvent> event;
    };
    void hold(QObject* receiver, QKeyEvent* event);

    Skanner skanner_;
    std::function<void(const QString&)> skannet_;
    Klokke klokke_;
    std::vector<Holdt> holdt_;
    QTimer pause_;
    qint64 ankomst_ = 0; // by the clock, when the last key was held
    bool sender_ = false; // held keys on their way: they pass
};
