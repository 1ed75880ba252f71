/*
 * Presents one list of a price plan as table rows with Norwegian headings. The list is fixed when
 * the model is made, and the plan comes later through setPlan; until then there are no rows. The
 * three lists of changes share their columns and are reached through endringer(), while the
 * rejected lines have two columns of their own and are handled before that call.
 */
#include "items/import/PlanModell.h"

#include <QBrush>
#include <QColor>
#include "app/core/Tall.h"

#include <cmath>

using namespace prisfil;

namespace {

const char* const kEndringKolonner[] = {"Linje", "Varenr", "Tekst", "Gammel innpris", "Ny innpris", "Endring", "Kostpris",
                                        "Utpris"};
const char* const kAvvistKolonner[] = {"Linje", "Hvorfor"};

QString belop(const Value& v)
{
    return v.isNull() ? QString() : tall::tekst(v.toFloat(), 'f', 2, tall::Grupper::Ja);
}

} // namespace

void PlanModell::setPlan(const Plan* plan)
{
    // Only the pointer is kept, so the plan must outlive its use here. The reset makes views drop
    // indexes into the former plan's rows.
    beginResetModel();
    plan_ = plan;
    endResetModel();
}

void PlanModell::setVarselProsent(double prosent)
{
    varsel_ = prosent;
    // Only the changed items are coloured, so the other lists need no repaint. With no rows there
    // is no last index to name.
    if (liste_ == Liste::Endrede && rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::BackgroundRole});
}

// A change without a percentage (NaN) counts as over the limit. The limit itself does not: with
// 20, a move of -20 % passes and -20.1 % stands out.
bool PlanModell::overGrensen(const Endring& e, double grense)
{
    const double p = e.prosent();
    return std::isnan(p) || std::abs(p) > grense;
}

const std::vector<Endring>* PlanModell::endringer() const
{
    if (!plan_)
        return nullptr;
    switch (liste_) {
    case Liste::Nye: return &plan_->nye;
    case Liste::Endrede: return &plan_->endrede;
    case Liste::Uendrede: return &plan_->uendrede;
    // The rejected lines are not of type Endring; rowCount and data must branch off for them
    // before they dereference the answer.
    case Liste::Avviste: return nullptr;
    }
    return nullptr;
}

int PlanModell::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() || !plan_)
        return 0;
    if (liste_ == Liste::Avviste)
        return int(plan_->avviste.size());
    return int(endringer()->size());
}

int PlanModell::columnCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    return liste_ == Liste::Avviste ? 2 : int(std::size(kEndringKolonner));
}

QVariant PlanModell::headerData(int section, Qt::Orientation o, int role) const
{
    if (o != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, o, role);
    return QString::fromUtf8(liste_ == Liste::Avviste ? kAvvistKolonner[section] : kEndringKolonner[section]);
}

QVariant PlanModell::data(const QModelIndex& index, int role) const
{
    if (!plan_ || !index.isValid())
        return {};
    const int c = index.column();
    if (liste_ == Liste::Avviste) {
        const Avvist& a = plan_->avviste[size_t(index.row())];
        if (role == Qt::DisplayRole)
            return c == 0 ? QVariant(a.linje) : QVariant(a.grunn);
        if (role == Qt::TextAlignmentRole && c == 0)
            return QVariant(Qt::AlignRight | Qt::AlignVCenter); // as the line numbers of the other lists
        return {};
    }
    const Endring& e = (*endringer())[size_t(index.row())];
    if (role == Qt::BackgroundRole)
        return liste_ == Liste::Endrede && overGrensen(e, varsel_) ? QBrush(QColor(255, 196, 160)) : QVariant();
    // The line number and everything from the old price onwards are figures and go to the right.
    if (role == Qt::TextAlignmentRole)
        return c >= 3 || c == 0 ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
    if (role != Qt::DisplayRole)
        return {};
    const bool ny = liste_ == Liste::Nye;
    switch (c) {
    case 0: return e.linje;
    case 1: return e.etter[KVarenr].toText();
    case 2: return e.etter[KTekst].toText();
    // prisfelt says which price column the change concerns, so the old and the new price are read
    // from the same field.
    case 3: return ny ? QString() : belop(e.foer[size_t(e.prisfelt)]);
    case 4: return belop(e.etter[size_t(e.prisfelt)]);
    case 5: {
        if (ny)
            return QString();
        const double p = e.prosent();
        // There is no percentage to show for NaN, so the cell gets words instead.
        return std::isnan(p) ? QStringLiteral("ny pris") : tall::tekst(p, 'f', 1) + QStringLiteral(" %");
    }
    case 6: return belop(e.etter[KKostpris]);
    case 7: return belop(e.etter[KUtpris]);
    }
    return {};
}
