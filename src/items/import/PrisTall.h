#pragma once
#include <QStringView>
#include <optional>

// Numbers as a supplier's price file writes them. The form is chosen once
// per mapping, since "1.234" means a thousand in one and one in the other.
namespace prisfil {

enum class Tallform {
    Komma,   // "1 234,50", "1.234,50"
    Punktum, // "1234.50", "1,234.50"
};

// Spaces (also the non-breaking ones) and the other form's decimal sign group
// thousands, in whole groups of three, so a number of the wrong form is
// refused rather than read a thousand times off. Read as a typed number is
// (tall::les), with the mapping's signs.
std::optional<double> lesTall(QStringView tekst, Tallform form);

} // namespace prisfil
