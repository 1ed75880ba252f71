#pragma once
#include <QString>
#include <QStringList>
#include <vector>

// A price file's text as records of fields: one record a line, fields
// between separators, quoted as RFC 4180 has it (a quoted field may hold the
// separator, a line break and doubled quotes).
namespace prisfil {

struct Post {
    int linje = 0;    // the file's line on which the record starts, from 1
    QStringList felt; // empty with grunn set: the record could not be read
    QString grunn;
};

// The longest record read; a longer one is refused whole, and reading goes
// on at the next line.
inline constexpr qsizetype kMaksPostLengde = 10000;

// The records, blank lines left out.
std::vector<Post> delOpp(const QString& tekst, QChar skilletegn, qsizetype maksLengde = kMaksPostLengde);

// Of ";", tab and ",", the one that splits the first lines into the same
// number of fields, more than one; ";" when none does.
QChar finnSkilletegn(const QString& tekst);
// Whether the first record names its columns: none of its fields is a
// number, while the next record has a number where it has text.
bool harOverskrift(const std::vector<Post>& poster);
QString skilletegnNavn(QChar c); // ";", "tabulator", ","

} // namespace prisfil
