/*
 * Compares the register's stock with its history and shows the outcome as an error, a message that
 * all agree, or a table of the items that differ. The comparison itself is done by the
 * lagerbevegelse function; the code here sorts out its three outcomes and presents them.
 */
#include "items/LagerbevegelserKontroll.h"

#include "app/core/Tall.h"
#include "app/dialogs/MsgForm.h"
#include "app/WindowSystem.h"
#include "data/Lagerbeholdning.h"
#include "data/tabell/Tableuni.h"
#include "data/engine/Table.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

// The result tells whether the check was made, not whether the stock agreed: a list of differences
// returns true as well.
bool VisLagerkontroll(QWidget* parent, Table& items)
{
    QString err;
    // No value means the check failed, an empty list that no item differs. The two must be told
    // apart before the list is read.
    std::optional<std::vector<lagerbevegelse::Avvik>> avvik;
    {
        // The block ends the busy cursor before a message or the list waits for the user.
        BusyCursor busy;
        avvik = lagerbevegelse::KontrollerLagerbeholdning(items, &err);
    }
    if (!avvik) {
        TableError(0, QStringLiteral("Kan ikke kontrollere lagerbeholdningen"), items.tableName, err);
        return false;
    }
    if (avvik->empty()) {
        MsgDialog(QStringLiteral("Lagerbeholdningen stemmer"),
                  QStringLiteral("Alle varer har samme beholdning som summen av sine lagerbevegelser"), QString(), MsgInformation);
        return true;
    }
    QDialog d(parent);
    d.setObjectName(QStringLiteral("Lagerkontroll"));
    d.setWindowTitle(QStringLiteral("Kontroller lagerbeholdning"));
    d.resize(640, 400);
    auto* layout = new QVBoxLayout(&d);
    layout->addWidget(new QLabel(QString::number(avvik->size())
                                     + QStringLiteral(" varer har en annen beholdning enn summen av lagerbevegelsene."
                                                      " Lageret er endret uten at det ble registrert."),
                                 &d));
    auto* liste = new QTableWidget(int(avvik->size()), 5, &d);
    liste->setObjectName(QStringLiteral("Avvik"));
    liste->setHorizontalHeaderLabels({QStringLiteral("Varenr."), QStringLiteral("Tekst"), QStringLiteral("På lager"),
                                      QStringLiteral("Sum bevegelser"), QStringLiteral("Avvik")});
    liste->setEditTriggers(QAbstractItemView::NoEditTriggers);
    liste->verticalHeader()->hide();
    for (int r = 0; r < int(avvik->size()); ++r) {
        const lagerbevegelse::Avvik& a = (*avvik)[size_t(r)];
        // The last figure is stock less history: 12 in stock against a history of 10 gives 2, and
        // a negative figure means that less is in stock than the history adds up to.
        const QString cells[] = {a.varenr, a.tekst, tall::tekst(a.paaLager, 'f', 2, tall::Grupper::Ja),
                                 tall::tekst(a.historikk, 'f', 2, tall::Grupper::Ja),
                                 tall::tekst(a.paaLager - a.historikk, 'f', 2, tall::Grupper::Ja)};
        for (int c = 0; c < 5; ++c) {
            auto* cell = new QTableWidgetItem(cells[c]);
            // Columns 2 to 4 hold the figures; right alignment puts their decimals under each
            // other.
            if (c >= 2)
                cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The table takes ownership of the cell, so it is not deleted here.
            liste->setItem(r, c, cell);
        }
    }
    liste->resizeColumnsToContents();
    layout->addWidget(liste, 1);
    auto* knapper = new QDialogButtonBox(QDialogButtonBox::Ok, &d);
    QObject::connect(knapper, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    layout->addWidget(knapper);
    d.exec();
    return true;
}
