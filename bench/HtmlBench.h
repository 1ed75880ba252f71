#pragma once
#include <QByteArray>

namespace bench {
struct Base;
}

// The HTML catalogue of the register over its 100,000 items (the list page
// and every item page) against a plain loop that writes the same files from
// one query. Needs the data module with the register on the benchmark's
// alias; items and items2 are the base's names of Varer and Varer2.
void RunHtmlCases(const char* name, bench::Base& base, const QByteArray& items, const QByteArray& items2);
