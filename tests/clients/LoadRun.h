#pragma once
#include <QString>
#include <QStringList>
#include <vector>

// Several booking clients (uttak-bookclient) at once on a few items, as a
// storeroom full of machines is: how many bookings they made and how long each took.
struct LoadPlan {
    QString client;      // the uttak-bookclient program
    QString appData;     // the clients' APPDATA (its settings name the database)
    QString workFolder;
    int clients = 20;
    int seconds = 60;
    QStringList items;
    QStringList startOptions; // "--user NAME"
};

struct LoadResult {
    int failedClients = 0;
    QString failures;                 // what the failed clients said
    std::vector<qint64> microseconds; // each booking's time, in no order
    double seconds = 0;               // each client's time of booking

    qint64 bookings() const { return qint64(microseconds.size()); }
    double perSecond() const { return seconds > 0 ? double(bookings()) / seconds : 0; }
    // The booking time that p of every hundred stay within, in milliseconds.
    double percentileMs(double p) const;
};

LoadResult RunLoad(const LoadPlan& plan);
