#pragma once
#include "data/Lagerbeholdning.h"
#include "data/engine/DataSource.h"
#include "data/engine/Table.h"

#include <QDialog>
#include <QString>

class DbGrid;
class QDateEdit;
class QLabel;

// "Lagerbevegelser": the stock history of the register's current item, newest
// first, over a range of days, with the sum of the changes in the range and
// the stock at the end of its last day. Ctrl+P prints it as the table print
// does, under the item and the range and over the two sums; it exports as CSV
// and checks the whole register's stock against its history. It reads the history through a cursor of its own and leaves the
// register's alone.
class TLagerbevegelser : public QDialog {
    Q_OBJECT
public:
    TLagerbevegelser(Table& items, QWidget* parent = nullptr);

    // False when the history could not be read (the error has been shown).
    bool aapen() const { return bevegelser_.isOpen(); }
    Table& bevegelser() { return bevegelser_; }
    const QString& varenr() const { return varenr_; }

    // The range as the two dates stand: the view, its sum and the stock.
    void Oppdater();
    void SkrivUt();
    // "Eksporter til regneark, csv": a save dialog, then the list.
    void EksporterTilRegneark();
    // "Kontroller lagerbeholdning": the items whose stock differs from their history.
    void KontrollerLagerbeholdning();

    QDateEdit* FraDato;
    QDateEdit* TilDato;
    DbGrid* Grid;
    QLabel* SumLabel;
    QLabel* BeholdningLabel;

private:
    // The view of the range; false when it could not be read (said).
    bool visUtvalg();
    void visSummer(const std::optional<lagerbevegelse::Utsnitt>& u, const QString& err);

    Table& items_;
    QString varenr_, tittel_;
    Table bevegelser_;
    DataSource kilde_;
};

// Shows the window modally over the register's current item.
void VisLagerbevegelser(QWidget* parent, Table& items);
