#pragma once
#include <QDateTime>
#include <QString>

// The values one saved record hands on to the next new one. One record per
// data module for the whole run; nothing stores it.
struct SisteVerdier {
    // Withdrawal lines.
    double ProsjektNr = 0;
    double SystemNr = 0; // order or project part
    double UtstyrNr = 0;
    double UtstyrDel = 0;
    qint16 Avdeling = 0;

    // Used by the suite's time-sheet, document, posting and mileage rules.
    double FirmaNr = 0;
    double JobbNr = 0;
    QDateTime TimeDato; // the last time entry; invalid stands for 0
    bool NesteDag = false;
    bool Avlest = false;
    bool Rutine = false;
    int Type = 0;
    bool KunKalender = false;
    bool Ferdig = true;
    bool Prioritet = false;
    bool Borte = true;

    QString firmaNavn() const { return firmaNavn_; }
    QString initialer() const { return initialer_; }
    QString fraTid() const { return fraTid_; }
    QString tilTid() const { return tilTid_; }
    // The texts keep as many characters as their fields hold.
    void setFirmaNavn(const QString& s);
    void setInitialer(const QString& s);
    void setFraTid(const QString& s);
    void setTilTid(const QString& s);

    void Reset(); // the values of a fresh start

    // While one lives, a saved withdrawal line hands nothing on: a line that
    // the user neither booked nor typed (an old one marked read, or given the
    // register's cost price) leaves the next booking where the last one went.
    class Behold {
    public:
        explicit Behold(SisteVerdier& s) : s_(s) { ++s_.beholdes_; }
        ~Behold() { --s_.beholdes_; }
        Behold(const Behold&) = delete;
        Behold& operator=(const Behold&) = delete;

    private:
        SisteVerdier& s_;
    };
    bool beholdes() const { return beholdes_ > 0; }

private:
    int beholdes_ = 0; // Behold scopes alive
    QString firmaNavn_;
    QString initialer_;
    QString fraTid_ = QStringLiteral("08:00");
    QString tilTid_ = QStringLiteral("16:00");
};
