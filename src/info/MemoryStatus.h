#pragma once
#include <QString>

// The machine's memory as the system information window shows it.
struct MemoryStatus {
    qint64 totalKb = 0;     // physical memory
    qint64 availableKb = 0; // what programs can still have without swapping
    bool valid() const { return totalKb > 0; }
    // Per cent of the total in use; 0 when the total is unknown.
    int loadPercent() const;
};

// The figures of a /proc/meminfo text; invalid when it has no total.
MemoryStatus MemoryFromMeminfo(const QString& text);
// This machine's, read now.
MemoryStatus ReadMemoryStatus();

// "24 680 648 KB" with the locale's thousands separator; empty when unknown.
QString MemoryTotalText(const MemoryStatus& m);
// "19 %"; empty when unknown.
QString MemoryLoadText(const MemoryStatus& m);
