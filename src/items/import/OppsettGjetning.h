#pragma once
#include "items/import/PrisfilCsv.h"
#include "items/import/Prisoppsett.h"

// A first mapping for a file no saved mapping fits: columns by their
// titles where the file has them, else the first column as the item
// number, the first column of numbers as the price and the first other
// column of text as the text; the number form from the price column.
namespace prisfil {

Prisoppsett gjettOppsett(const std::vector<Post>& poster, bool overskrift);
// The form the price column's numbers are written in.
Tallform gjettTallform(const std::vector<Post>& poster, bool overskrift, int kolonne);

} // namespace prisfil
