#pragma once
#include <QString>
#include <QtGlobal>

// Tells a barcode scanner from a person at the keyboard by speed: a scanner
// types its code and Enter with gaps of a few milliseconds, a person far
// slower. Keys that may begin a scan are held back until the burst ends, in
// Enter (a scan: the keys are the code and go nowhere) or in a gap longer
// than the limit (typing: the keys go on as they came).
class Skanner {
public:
    enum class Tast {
        Tegn,        // types one printable character
        Enter,       // Return or the keypad's Enter
        Modifikator, // Shift and the like on their own: a scanner presses Shift for capitals
        Annet,       // anything else ends a burst as typing
    };
    enum class Svar {
        Hold,        // may be part of a scan: keep it back
        Slipp,       // typing: what was held goes on first, then this key
        SlippOgHold, // what was held was typing; this key begins a new burst
        Skann,       // Enter ending a scan: what was held is dropped
    };
    struct Utfall {
        Svar svar;
        QString kode; // with Skann
    };

    // Fewer characters before a fast Enter are a person's key roll, not a code.
    static constexpr int kMinsteKode = 3;
    static constexpr int kStandardPause = 30;

    explicit Skanner(qint64 maksPauseMs) : maks_(maksPauseMs) {}
    qint64 maksPause() const { return maks_; }

    // A key pressed at timeMs (any clock that counts milliseconds).
    Utfall tast(Tast tast, const QString& tekst, qint64 timeMs);
    bool holder() const { return !kode_.isEmpty(); }
    // The burst held back is typing: it goes on and is forgotten here.
    void slipp() { kode_.clear(); }

private:
    qint64 maks_;
    QString kode_;
    qint64 siste_ = 0;
};

// The longest gap between keys that still counts as a scan, from the setting
// "Skanner_MaksTastePause" (milliseconds), within sensible bounds.
qint64 SkannerMaksPause();
