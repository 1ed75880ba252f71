#pragma once
#include <QString>

class Table;

// The two lists of the item register, over the register table as its window
// shows it (selection and order), straight to the printer. Both ask first
// whether items without stock are to be included, and leave the table at its end.

// "Varelager med kostpris" (also the tool-bar print button).
void VarelagerMedKostpris(Table& varer);
// "Varelager plukkliste": one line per item with room to note what was taken.
void VarelagerPlukkliste(Table& varer);

// The printed lines of one item and the value it adds to the stock list's total.
QString VarelagerLinje(Table& varer);
QString PlukklisteLinje(Table& varer);
double VarelagerVerdi(Table& varer);
