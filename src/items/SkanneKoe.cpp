#include "items/SkanneKoe.h"

void SkanneKoe::add(const QString& kode)
{
    koe_.push_back(kode);
    if (working_)
        return; // the call under way takes it when its turn comes
    working_ = true;
    while (!koe_.empty()) {
        const QString next = koe_.front();
        koe_.pop_front();
        work_(next);
    }
    working_ = false;
}
