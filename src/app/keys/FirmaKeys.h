#pragma once
#include "app/Setting.h"

// The firm as the suite's prints and pages show it.
namespace ini {
inline const Setting FirmaNavn = StandardKey(QStringLiteral("Firma_Navn"));
inline const Setting FirmaPostAdresse = StandardKey(QStringLiteral("Firma_PostAdresse"));
inline const Setting FirmaGateAdresse = StandardKey(QStringLiteral("Firma_GateAdresse"));
inline const Setting FirmaPostNr = StandardKey(QStringLiteral("Firma_PostNr"));
inline const Setting FirmaPostSted = StandardKey(QStringLiteral("Firma_PostSted"));
inline const Setting FirmaEpost = StandardKey(QStringLiteral("Firma_Epost"));
inline const Setting FirmaTelefon = StandardKey(QStringLiteral("Firma_Telefon"));
inline const Setting FirmaTelefax = StandardKey(QStringLiteral("Firma_Telefax"));
inline const Setting FirmaMobil = StandardKey(QStringLiteral("Firma_Mobil"));
inline const Setting FirmaOrgNr = StandardKey(QStringLiteral("Firma_OrgNr"));
inline const Setting FirmaKontoNr = StandardKey(QStringLiteral("Firma_KontoNr"));
// The firm's own fields "FirmaDef1" to "FirmaDef4" (n from 1).
inline Setting FirmaDef(int n)
{
    return StandardKey(QStringLiteral("FirmaDef%1").arg(n));
}
} // namespace ini
