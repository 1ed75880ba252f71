/*
 * Cuts the remembered texts to fixed lengths and resets the record.
 */
#include "data/SisteVerdier.h"

void SisteVerdier::setFirmaNavn(const QString& s)
{
    firmaNavn_ = s.left(63);
}

void SisteVerdier::setInitialer(const QString& s)
{
    initialer_ = s.left(6);
}

void SisteVerdier::setFraTid(const QString& s)
{
    fraTid_ = s.left(5);
}

void SisteVerdier::setTilTid(const QString& s)
{
    tilTid_ = s.left(5);
}

void SisteVerdier::Reset()
{
    // Living scopes still count down when they end, so a zeroed count would go negative.
    const int beholdes = beholdes_; // scopes alive stay so
    *this = SisteVerdier();
    beholdes_ = beholdes;
}
