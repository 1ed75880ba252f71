/*
 * Gathers fast characters into a code and answers, key by key, whether the caller holds, releases
 * or takes them.
 */
#include "items/Skanner.h"

#include "app/IniStore.h"
#include "app/keys/SkannerKeys.h"

#include <algorithm>
#include <utility>

Skanner::Utfall Skanner::tast(Tast tast, const QString& tekst, qint64 timeMs)
{
    if (tast == Tast::Modifikator)
        return {holder() ? Svar::Hold : Svar::Slipp, {}};
    // A gap over the limit: what came before it was typed by hand.
    const bool brutt = holder() && timeMs - siste_ > maks_;
    if (brutt)
        kode_.clear();
    if (tast == Tast::Enter) {
        QString kode = std::exchange(kode_, QString());
        // With kMinsteKode at 3, "AB" and Enter are released as typing while "ABC" is a scan;
        // after too long a gap the code is already empty here.
        if (kode.size() >= kMinsteKode)
            return {Svar::Skann, kode};
        return {Svar::Slipp, {}};
    }
    if (tast == Tast::Tegn) {
        kode_ += tekst;
        siste_ = timeMs;
        return {brutt ? Svar::SlippOgHold : Svar::Hold, {}};
    }
    kode_.clear();
    return {Svar::Slipp, {}};
}

qint64 SkannerMaksPause()
{
    // 5000 is cut to 1000; 0 or less gives 30.
    const qint32 ms = ReadIniInteger(ini::SkannerMaksTastePause);
    return ms > 0 ? std::min(ms, 1000) : Skanner::kStandardPause;
}
