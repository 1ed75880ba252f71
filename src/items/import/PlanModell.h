#pragma once
#include "items/import/PrisPlan.h"

#include <QAbstractTableModel>

// One list of the preview over a plan: the new, the changed or the
// unchanged items, or the lines that could not be read. The changed are
// coloured where the price moves more than the warning limit.
class PlanModell : public QAbstractTableModel {
    Q_OBJECT
public:
    enum class Liste { Nye, Endrede, Uendrede, Avviste };
    explicit PlanModell(Liste liste, QObject* parent = nullptr) : QAbstractTableModel(parent), liste_(liste) {}

    void setPlan(const prisfil::Plan* plan);
    void setVarselProsent(double prosent);
    // Whether a change stands out: more than the limit either way, or a price
    // where there was none.
    static bool overGrensen(const prisfil::Endring& e, double grense);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

private:
    const std::vector<prisfil::Endring>* endringer() const;

    Liste liste_;
    const prisfil::Plan* plan_ = nullptr;
    double varsel_ = 20;
};
