#pragma once
#include <QString>

// A title ("Varelager: Tindravik") as the start of a file name that every
// system can hold and a user can read ("Varelager - Tindravik"): a run of
// characters a file name cannot hold becomes " - " where it stands beside a
// space or at an end, else "_"; no leading dot, at most 80 characters, and
// "utskrift" when nothing is left.
QString FilnavnAvTittel(const QString& title);
