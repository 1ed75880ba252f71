#pragma once
#include "items/import/PrisTall.h"

#include <QString>
#include <QStringList>
#include <array>

// Which column of a supplier's price file goes to which field of the item
// register, and how its numbers are written.
namespace prisfil {

// The register fields a price file can give, by their names in the register.
enum class Felt { Varenr, LeverVarenr, Tekst, LeverInnpris, Innpris, Rabatt, Enhet, LeverEnhet, Variabel, Gruppe, Levernr };
inline constexpr int kAntallFelt = 11;
QString feltNavn(Felt f);

struct Prisoppsett {
    QString navn;
    Felt noekkel = Felt::Varenr; // Varenr or LeverVarenr
    // The file's column (from 0) of each field; -1: not in the file.
    std::array<int, kAntallFelt> kolonne;
    Tallform tallform = Tallform::Komma;

    Prisoppsett() { kolonne.fill(-1); }
    int& operator[](Felt f) { return kolonne[size_t(f)]; }
    int operator[](Felt f) const { return kolonne[size_t(f)]; }
    // The purchase price's field: LeverInnpris or Innpris, whichever is mapped.
    Felt prisfelt() const { return (*this)[Felt::LeverInnpris] >= 0 ? Felt::LeverInnpris : Felt::Innpris; }
    // Why the mapping cannot be used; empty when it can.
    QString mangel() const;
    // The fields a line must reach to give every mapped field.
    int feltTrengs() const;
};

// A name's section in the user's settings: its letters and digits only,
// under a prefix of its own, so no name reaches another setting.
QString oppsettSeksjon(const QString& navn);

// The mappings saved in the user's settings, by name.
QStringList lagredeOppsett();
bool lesOppsett(const QString& navn, Prisoppsett* ut);
// False (after its message) when the name is empty or the settings cannot be written.
bool lagreOppsett(const Prisoppsett& o, QString* feil);
// The mapping used last, offered first next time.
QString sistBrukteOppsett();
// False when the settings cannot be written.
bool merkBruktOppsett(const QString& navn);

} // namespace prisfil
