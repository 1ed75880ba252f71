#pragma once
#include <QByteArray>

namespace bench {
struct Base;
}

// The item editor over the register: opening it on an item in the middle and
// stepping on with both price updates. Needs the data module with the
// register on the benchmark's alias; items and items2 are the base's names of
// Varer and Varer2.
void RunEditorCases(const char* name, bench::Base& base, const QByteArray& items, const QByteArray& items2);
