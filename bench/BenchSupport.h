#pragma once
#include <QByteArray>
#include <functional>
#include <vector>

class Table;

// What every benchmark case shares: timing, reporting, and the plain SQL side.
namespace bench {

// The median of several runs after one warm-up, in milliseconds.
double medianMs(const std::function<void()>& work, int runs = 7);
void report(const char* backend, const char* name, double ours, double base, const char* extra = "");
double rssMb();
// Reads every field of the table's current record, so nothing is optimised away.
void readAll(Table& t);
extern volatile double sink;

// The plain SQL side, one small interface over both C APIs.
struct Base {
    virtual ~Base() = default;
    // Runs the statement and reads every column of every row.
    virtual void run(const QByteArray& sql, const std::vector<QByteArray>& params) = 0;
    // The n-th parameter in the database's own syntax.
    virtual QByteArray placeholder(int n) const = 0;
    virtual QByteArray falseText() const = 0;
    virtual QByteArray beginText() const = 0; // a transaction that writes
};

} // namespace bench
