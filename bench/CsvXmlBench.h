#pragma once
#include <QByteArray>

namespace bench {
struct Base;
}

// The CSV price list and the XML price list over the 100,000 items of the
// register, each against a plain loop that writes the same bytes from the
// same query. Needs the data module with the register on the benchmark's
// alias; items and items2 are the base's names of Varer and Varer2.
void RunCsvXmlCases(const char* name, bench::Base& base, const QByteArray& items, const QByteArray& items2);
