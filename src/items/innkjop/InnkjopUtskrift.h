#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace innkjop {

struct Bestilling;

// The prints of the buying loop through the page engine: drawn for the
// preview ("Forhåndsvisning") or once onto the printer (a PDF file under
// export/pdf where no printer is installed).

// A table of columns: its heading, then rows, then sum lines, under the
// firm's head and a title; a row that would reach the bottom margin runs on
// to a new page under the head and the column titles again.
struct Liste {
    QString tittel;
    QStringList undertitler; // lines under the head (the supplier, the day)
    struct Kolonne {
        QString tittel;
        int mm = 20;      // its width
        bool hoeyre = false; // numbers stand to the right
    };
    std::vector<Kolonne> kolonner;
    std::vector<QStringList> rader; // a row with one cell only is a bold line of its own
    QStringList summer;
};
void ListeDraw(const Liste& liste);

// An order as it goes to the supplier: the firm's head, the supplier, the
// lines with the supplier's numbers and units, and the total.
Liste BestillingListe(const Bestilling& b);

// The document shown, or printed: false when the print dialog was cancelled
// or the printer failed (which has been reported).
void ForhaandsvisListe(const Liste& liste);
bool SkrivUtListe(const Liste& liste);

} // namespace innkjop
