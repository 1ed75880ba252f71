#pragma once
#include <QString>
#include <functional>

class Fremdrift;
class QWidget;

// A menu's export of one file: run writes it with a progress the user may
// stop. A stopped export has written nothing, and the box says that the file
// is as it was, or that there is none. True when the file was written.
bool EksportMedFremdrift(QWidget* parent, const QString& fileName, const std::function<bool(Fremdrift*)>& run);
