/*
 * Follows long work by its own count and lets the user stop it. The clock started in the
 * constructor decides when spor makes the window; from then on each step let through moves the
 * bar, runs pending events and reads the cancel state into avbrutt_, which stays set.
 */
#include "app/dialogs/Fremdrift.h"

#include "app/WindowSystem.h"

#include <QCoreApplication>
#include <QProgressDialog>
#include <algorithm>
#include <limits>

Fremdrift::Fremdrift(QWidget* parent, const QString& tekst, const QString& tittel)
    : parent_(parent), tekst_(tekst), tittel_(tittel)
{
    klokke_.start();
}

Fremdrift::~Fremdrift() = default;

int& Fremdrift::VisesEtterMs()
{
    static int ms = 1000;
    return ms;
}

bool Fremdrift::vist() const
{
    return vindu_ && vindu_->isVisible();
}

bool Fremdrift::spor(qint64 gjort, qint64 alle)
{
    // With sett_ at 200, a count of 299 returns early and 300 goes on; the last one, gjort equal
    // to alle, is let through whatever the step.
    if (avbrutt_ || (gjort - sett_ < kSteg && gjort != alle))
        return !avbrutt_;
    sett_ = gjort;
    if (!vindu_) {
        if (!HaveWindowSystem() || klokke_.elapsed() < VisesEtterMs())
            return true;
        vindu_ = std::make_unique<QProgressDialog>(tekst_, QStringLiteral("&Avbryt"), 0, 0, parent_);
        vindu_->setWindowTitle(tittel_);
        vindu_->setWindowModality(Qt::WindowModal);
        // Shown here, by the clock of the work, never by Qt's own guess.
        vindu_->setMinimumDuration(std::numeric_limits<int>::max());
        vindu_->setAutoClose(false);
        vindu_->setAutoReset(false);
        vindu_->show();
    }
    // The bar counts in int, so larger totals are capped; alle 0 gives the range 0 to 0, a busy
    // bar.
    const int max = int(std::min<qint64>(alle, std::numeric_limits<int>::max()));
    if (vindu_->maximum() != max)
        vindu_->setMaximum(max);
    vindu_->setValue(int(std::min<qint64>(gjort, max)));
    QCoreApplication::processEvents();
    avbrutt_ = vindu_->wasCanceled();
    return !avbrutt_;
}
