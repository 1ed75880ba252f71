#pragma once
#include "data/SisteVerdier.h"
#include "data/engine/DataSource.h"
#include "data/engine/Engine.h"
#include "data/engine/Table.h"

#include <QDate>
#include <QObject>
#include <QTimer>
#include <map>
#include <memory>

enum class FinnResultat { Funnet, IkkeFunnet, Feil };

// The shared data module: every table component and data source of the suite
// for the whole run, the connection to the database server, and the opening
// and closing of the table groups that the settings enable.
class TDataFiler : public QObject {
    Q_OBJECT
public:
    explicit TDataFiler(Engine& engine, QObject* parent = nullptr);
    ~TDataFiler() override; // DataFilerDestroy

    // The table component and data source of each declared table, by name
    // ("VareTable", "VareSource"); nullptr for an unknown name.
    Table* table(const QString& componentName) const;
    Table* tableNamed(const QString& tableName) const; // by table name ("VAREUTAK")
    DataSource* source(const QString& dataSourceName) const;

    Engine& VestkorrEngine;
    Session Serversession;
    QTimer FileTimer;

    bool OpeningAll = false;  // table open failures go to the log only
    bool StopOpening = false; // the user chose to end: nothing opens any more
    QDate startDate;
    int pauseLength[4] = {0, 0, 0, 0};
    QString pauseTime[4];
    QString workDayEnd;
    double nextPostingNumber = 1; // the last posting's REGNR + 1

    // Connects (after the login decision) and opens the groups; may end the
    // program: see Program().
    void DataFilerCreate();
    void OpenAllFiles();
    // keepEdits: a table whose record is being edited stays open (the idle timer).
    void CloseAllFiles(bool keepEdits = false);
    void SjekkAutoTimer();
    void FileTimerTimer();

    // The last-used values that carry from a saved withdrawal line to the next new one.
    SisteVerdier Siste;

    // Item lookup, stock and the withdrawal list's views; the rules behind
    // them live in VareRegler.cpp and SuiteRegler.cpp.
    // True when an item with exactly that number exists; the register then stands on it.
    bool FinnVareNr(const QString& varenr);
    // The same search, telling a failed search (shown as an error) from a missing item.
    FinnResultat SokVareNr(const QString& varenr);
    // Takes quantity out of the register's current item. False when the
    // stock could not be changed (the error has been shown).
    bool TrekkFraLager(double quantity);
    // Takes quantity of the register's current item and writes its withdrawal
    // line, in one transaction: both are saved or neither. False when nothing
    // was booked (the error has been shown).
    bool BokfoerUttak(double quantity);
    // The last booking's answer from the server was lost, and whether the
    // server took it could not be found out (the error has said so).
    bool UttakUvisst() const { return uttakUvisst_; }
    // The register's cost price on the current line; false when the line could
    // not be edited or saved (the error has been shown).
    bool OppdaterKostPris();
    bool FinnVare(const QString& varenr);
    // Puts the item register, and the items' additional records with it, on
    // another alias and opens them there, keeping the register's order (an
    // order the register lacks is made). False when it could not open (said).
    bool VelgVareregister(const QString& alias);
    // Takes the stock that bookings cut off between two database files still
    // owe (run when the tables open); logs what it did.
    void GjoerOppLagerjournal();
    void SetVareListeUtstyr();
    void SetVareListeProsjekt();
    int HentNesteSalgNummer(Table& documents);

private:
    std::map<QString, std::unique_ptr<Table>> tables_;       // by upper-case component name
    std::map<QString, std::unique_ptr<DataSource>> sources_; // by upper-case data source name
    bool uttakUvisst_ = false;
};

// The data module of the run; nullptr before it is created and after it is gone.
TDataFiler* DataFiler();
void SetDataFiler(TDataFiler* module);
