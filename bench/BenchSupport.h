#pragma once
#include <QByteArray>
#include <functional>
#include <vector>

class Table;

// What every benchmark case shares: timing, reporting, and the plain SQL side.
namespace bench {

double elapsedMs(const std::function<void()>& work);
// The median of several runs after one warm-up, in milliseconds; of at
// most three when the warm-up took seconds.
double medianMs(const std::function<void()>& work, int runs = 7);
// The same, each run after an untimed preparation.
double medianPreparedMs(const std::function<void()>& prepare, const std::function<void()>& work, int runs);
void report(const char* backend, const char* name, double ours, double base, const char* extra = "");
// The median of ours and then of the plain side, each over runs after a
// warm-up and divided by the operations one run does, reported. Ours goes
// first: what it makes on first use (an index) is there for both.
void compare(const char* backend, const char* name, const std::function<void()>& ours, const std::function<void()>& base,
             const char* extra = "", int runs = 7, int operations = 1);
// The same with the two sides taking turns, each run after its own untimed
// preparation, for two sides that differ in how the database is set up: a
// machine that slows down halfway slows both alike.
struct Side {
    std::function<void()> prepare, work;
};
void compareInTurn(const char* backend, const char* name, const Side& ours, const Side& base, const char* extra, int runs,
                   int operations);
// Every figure reported so far, with the number of withdrawal lines it was
// measured over (the one set last).
struct Result {
    QByteArray backend, name;
    qint64 lines;
    double ours, base;
};
const std::vector<Result>& Results();
void SetLines(qint64 lines);
double rssMb();
// Reads every field of the table's current record, so nothing is optimised away.
void readAll(Table& t);
extern volatile double sink;

// The plain SQL side, one small interface over both C APIs. A statement that
// fails is false, with the database's reason on stderr.
struct Base {
    // A result row as the database's text, NULL as an empty one.
    using Row = std::vector<QByteArray>;
    virtual ~Base() = default;
    // Runs the statement and reads every column of every row. A null
    // parameter (QByteArray()) is SQL NULL, any other one its text.
    virtual bool run(const QByteArray& sql, const std::vector<QByteArray>& params) = 0;
    // Runs the statement and hands each row to take.
    virtual bool rows(const QByteArray& sql, const std::vector<QByteArray>& params,
                      const std::function<void(const Row&)>& take) = 0;
    // The n-th parameter in the database's own syntax.
    virtual QByteArray placeholder(int n) const = 0;
    virtual QByteArray falseText() const = 0;
    virtual QByteArray beginText() const = 0; // a transaction that writes
};

} // namespace bench
