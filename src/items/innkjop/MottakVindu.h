#pragma once
#include "items/innkjop/Bestillinger.h"

#include <QDialog>
#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;
class SkanneFilter;
class Table;

namespace innkjop {

// "Varemottak": goods that came, against an open order or none. A scan (a
// burst of keys ending in Enter, as in the register window's scan mode)
// receives the quantity in "Antall" of the item at once; a typed code is
// received with "Motta" or Enter. Each line is saved on its own; more than the
// order's rest is asked about first.
class TVaremottak : public QDialog {
    Q_OBJECT
public:
    TVaremottak(Table& items, int nr, QWidget* parent = nullptr);
    ~TVaremottak() override;

    QComboBox* Bestillinger;
    QTableWidget* Linjer;
    QLineEdit* Kode;
    QLineEdit* Antall;
    QPushButton* MottaKnapp;
    QLabel* Status;
    QListWidget* Mottatt;

    // Receives the code with the quantity typed; the status line says how it went.
    bool Motta(const QString& kode);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fyllBestillinger(int velg);
    void velg();
    void visLinjer();
    void melding(const QString& tekst, bool lagret);

    Table& items_;
    std::optional<Bestilling> b_;
    std::unique_ptr<SkanneFilter> skanner_;
};

// The window over order nr (0: the first open one is not chosen, none is).
void VisVaremottak(QWidget* parent, Table& items, int nr);

} // namespace innkjop
