#pragma once
#include "items/import/PrisImport.h"

#include <QStringList>

// The summary of an import as the window shows it and the list printer
// prints it: the counts, then the new items, the changed prices and the
// refused lines.
namespace prisfil {

QString sammendragTekst(const Resultat& r);
QStringList sammendragLinjer(const Resultat& r, const Plan& plan, const QString& fil);
// On the list printer, with the print dialog; nothing when it is cancelled.
void skrivUtSammendrag(const Resultat& r, const Plan& plan, const QString& fil, const QString& registerNavn);

} // namespace prisfil
