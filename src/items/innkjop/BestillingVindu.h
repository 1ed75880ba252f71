#pragma once
#include "items/innkjop/Bestillinger.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class Table;

// "Bestilling": one order with its lines. While it is new, lines are added
// by item number and quantity, removed and their quantities typed over, each
// change saved at once; it is printed (preview, printer or PDF), written as
// CSV, and sent. Once sent its goods are received, or its rest cancelled.
namespace innkjop {

class TBestilling : public QDialog {
    Q_OBJECT
public:
    TBestilling(Table& items, Bestilling b, QWidget* parent = nullptr);

    QLabel* Hode;
    QTableWidget* Linjer;
    QLineEdit* NyVarenr;
    QLineEdit* NyAntall;
    QPushButton* LeggTilKnapp;
    QPushButton* FjernKnapp;
    QPushButton* SendKnapp;
    QPushButton* ForhaandsvisKnapp;
    QPushButton* SkrivUtKnapp;
    QPushButton* CsvKnapp;
    QPushButton* MottakKnapp;
    QPushButton* AvsluttKnapp;
    QPushButton* SlettKnapp;

    const Bestilling& bestilling() const { return b_; }
    void LeggTil();
    void Fjern();
    void Send();
    void AvsluttResten();

private:
    void vis();
    void antallEndret(int row, int column);
    bool lagre(Bestilling ny);
    void lesPaaNytt();

    Table& items_;
    Bestilling b_;
    bool fyller_ = false;
};

// Opens order nr; a message when it cannot be read.
void VisBestilling(QWidget* parent, Table& items, int nr);

} // namespace innkjop
