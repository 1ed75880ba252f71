#pragma once
#include <QElapsedTimer>
#include <QString>
#include <memory>

class QProgressDialog;
class QWidget;

// The progress of long work the user may stop: a window with a bar and
// "&Avbryt" that comes up only once the work has run for VisesEtterMs()
// (a second), so short work looks as it always did. Asking costs next to
// nothing until the work has moved on a step; only then is the clock read.
class Fremdrift {
public:
    // How far the work must move on between two looks at the clock.
    static constexpr qint64 kSteg = 100;

    Fremdrift(QWidget* parent, const QString& tekst, const QString& tittel);
    ~Fremdrift();
    Fremdrift(const Fremdrift&) = delete;
    Fremdrift& operator=(const Fremdrift&) = delete;

    // gjort of alle (alle 0 when not known); false once "&Avbryt" is pressed.
    bool spor(qint64 gjort, qint64 alle);
    bool avbrutt() const { return avbrutt_; }
    bool vist() const;

    // Milliseconds of work before the window comes up (tests set it).
    static int& VisesEtterMs();

private:
    QWidget* parent_;
    QString tekst_, tittel_;
    std::unique_ptr<QProgressDialog> vindu_;
    QElapsedTimer klokke_;
    qint64 sett_ = 0;
    bool avbrutt_ = false;
};
