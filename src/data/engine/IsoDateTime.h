#pragma once
#include "data/engine/Value.h"

#include <QDateTime>
#include <QString>
#include <optional>

// The stored form of a date and time, "yyyy-MM-dd HH:mm:ss.zzz" (a "T" or a
// space between date and time), read and written by hand: the general Qt
// parser costs more than the rest of a record together.
namespace isodatetime {

QString format(const LocalDateTime& dt, QChar separator);
// nullopt when the text is no such date.
std::optional<LocalDateTime> parse(const char* text, qsizetype size);

} // namespace isodatetime
