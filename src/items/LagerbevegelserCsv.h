#pragma once
#include <QString>

class Table;

// The stock history as the window shows it (its item, range and order) as a
// ";"-separated list for a spreadsheet, like the register's CSV lists:
// Windows Western code page, CR LF, numbers in the user's locale. Written
// whole or not at all; false after the message, and the file that was there stays.
bool LagerbevegelserCsv(Table& bevegelser, const QString& fileName);
