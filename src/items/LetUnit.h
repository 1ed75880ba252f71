#pragma once
#include <QDialog>
#include <QString>
#include <QStringList>
#include <vector>

class QCheckBox;
class QEvent;
class QKeyEvent;
class QLineEdit;
class QPushButton;
class QShowEvent;
class Table;

// The last search, shared by every window that searches for the whole run.
struct LetTilstand {
    static constexpr int kMaxText = 255;
    QString text;      // upper case, at most kMaxText characters
    bool fast = false; // set by a caller to offer "&Hurtigsøk"; afterwards whether it was ticked
};

LetTilstand& LetState();
void ResetLetState();

// "Let etter .....": asks for the search text and the kind of search.
class TLetForm : public QDialog {
    Q_OBJECT
public:
    enum Svar : int { Avbrutt = 0, Neste = 1, FinnForste = 2 };

    explicit TLetForm(QWidget* owner = nullptr);

    QLineEdit* LetEdit;
    QCheckBox* Speed;
    QPushButton* FinnForsteKnapp;
    QPushButton* NesteKnapp;
    QPushButton* AvbrytKnapp;
    int Answer = Avbrutt;

    void FinnForsteKnappClick();
    void NesteKnappClick();
    void AvbrytKnappClick();

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void finish(int answer);
};

// Shows the search dialog with the last search text, the check box
// "&Hurtigsøk" only when LetState().fast is set, and stores what the dialog
// held. Answers 0 (cancelled), 1 ("&Neste ...") or 2 ("&Finn første ..").
// The dialog is centred on owner, the active window when none is given.
int LetEtter(QWidget* owner = nullptr);

// The text search of the item windows: the first record of the view (after
// the current one, or from the start) where one of the texts, in upper case
// as QString::toUpper makes it (æøå, and ß as SS), holds wanted. A text is a
// field, or several fields joined by a space; an empty field is an empty
// text. The database finds it; the table then stands on it. Nothing found
// leaves the cursor where it was; failed says whether the search could not
// be read (the table's error says why).
bool GaaTilFoersteTreff(Table& table, bool afterCurrent, const std::vector<QStringList>& texts, const QString& wanted,
                        bool* failed = nullptr);
