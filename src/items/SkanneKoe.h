#pragma once
#include <QString>
#include <deque>
#include <functional>

// Scanned codes worked off one at a time in the order they came: a code that
// arrives while another is being booked (a message box, a slow save) waits
// its turn, so none is lost and none is booked twice.
class SkanneKoe {
public:
    explicit SkanneKoe(std::function<void(const QString&)> work) : work_(std::move(work)) {}
    void add(const QString& kode);
    size_t waiting() const { return koe_.size(); }
    bool working() const { return working_; }

private:
    std::function<void(const QString&)> work_;
    std::deque<QString> koe_;
    bool working_ = false;
};
