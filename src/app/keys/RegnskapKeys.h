/*
 * Ties C++ names to the key texts of the ledger and invoice settings, so that callers share one
 * spelling of each key. The constants are inline, one object for the whole program, and hold which
 * setting is meant, not its value. Renaming a constant affects only the code, but changing its
 * text points it at another stored key.
 */
#pragma once
#include "app/Setting.h"

// Accounts, rates and invoicing of the suite's ledger and invoices.
namespace ini {
inline const Setting PosteringKontoFaktura = StandardKey(QStringLiteral("PosteringKontoFaktura"));
inline const Setting PosteringKontoFordring = StandardKey(QStringLiteral("PosteringKontoFordring"));
inline const Setting PosteringKontoBank = StandardKey(QStringLiteral("PosteringKontoBank"));
inline const Setting PosteringKontoMva = StandardKey(QStringLiteral("PosteringKontoMVA"));
// The texts of the three rates have an underscore after "Satser", unlike the other keys here,
// which are written in one piece.
inline const Setting SatserMva = StandardKey(QStringLiteral("Satser_MVA"));
inline const Setting SatserMva12 = StandardKey(QStringLiteral("Satser_MVA12"));
inline const Setting SatserInvavg = StandardKey(QStringLiteral("Satser_INVAVG"));
inline const Setting FakturaDager = StandardKey(QStringLiteral("FakturaDager"));
inline const Setting FakturaGebyr = StandardKey(QStringLiteral("FakturaGebyr"));
inline const Setting FakturaGebyrUnder = StandardKey(QStringLiteral("FakturaGebyrUnder"));
inline const Setting PurreGebyr = StandardKey(QStringLiteral("PurreGebyr"));
inline const Setting FakturaTekst1 = StandardKey(QStringLiteral("FakturaTekst1"));
inline const Setting FakturaTekst2 = StandardKey(QStringLiteral("FakturaTekst2"));
inline const Setting PurreTekst1 = StandardKey(QStringLiteral("PurreTekst1"));
inline const Setting PurreTekst2 = StandardKey(QStringLiteral("PurreTekst2"));
inline const Setting RentenotaProsent = StandardKey(QStringLiteral("RentenotaProsent"));
// The text keeps the "ø" that the C++ name writes as "oe".
inline const Setting SpoerEtterGebyr = StandardKey(QStringLiteral("SpørEtterGebyr"));
inline const Setting BrukListeFaktura = StandardKey(QStringLiteral("BrukListeFaktura"));
inline const Setting KroneAvrunding = StandardKey(QStringLiteral("KroneAvrunding"));
} // namespace ini
