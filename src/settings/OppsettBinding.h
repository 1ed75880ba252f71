#pragma once
#include "app/Setting.h"

#include <QString>
#include <optional>

class QWidget;

// How one control of the settings dialog is kept: the dialog's whole binding
// is a table of these, and loading and saving are loops over it.
enum class OppsettType {
    Text,          // string of at most 255 characters (edit, editable combo box, grid row)
    Time,          // string "hh:mm" in a masked edit; an edit with no digit typed is stored empty
    Integer,       // integer in a spin box
    Bool,          // the store's boolean form
    Flag,          // integer 1 or 0; checked only for 1
    JaOnly,        // "Ja" or "Nei"; checked only for "Ja" (ReadIniIsJa)
    AllButNei,     // "Ja" or "Nei"; checked for every value but "Nei" (ReadIniNotNei)
    JaNeiRadio,    // "JA" or "NEI" in a radio group of two: the second item stands for "JA"
    IntegerText,   // integer shown as text; text that is no whole number is stored as the fallback
    Printer,       // printer index, -1 for the system's default printer
    Folder,        // folder kind: the resolved folder is shown, the text written under the kind
    FolderAndFile, // folder kind and a file-name key, shown as one path
    Secret,        // sealed when written; a readable stored value still loads
    StandardText,  // the standard texts (StdTextFileName); a failed read is shown
    TextFile,      // a whole text file in the etc folder; a failed read is not shown
};

struct OppsettBinding {
    OppsettType type;
    Setting setting = {}; // the key it is loaded from and written to
    QWidget* control = nullptr;
    int fallback = 0;              // IntegerText: the value of a text that is no number
    std::optional<Setting> saveTo = {}; // Text: the key it is written to, when not setting
    QString (*shown)() = nullptr;  // Text: the value the program reads the key as, when not the stored text
    QString place = {};            // Folder, FolderAndFile: the folder kind; TextFile: the file's name
    std::optional<Setting> extra = {};  // Folder: a text setting also written; FolderAndFile: the file-name key
    int row = -1;                  // the row of a grid control
};

// The message and caption of a standard-text file that cannot be read.
inline const QString kStandardTextError = QStringLiteral("Feil under åpning av filen med standardtekster.");
inline const QString kStandardTextErrorCaption = QStringLiteral("Feil");

void LesBinding(const OppsettBinding& binding);
// What the control now holds, in a form that tells two of its states apart.
QString VistVerdi(const OppsettBinding& binding);
// Whether saving writes the binding: only a control the user changed from
// what loading showed, so that a key, folder or text file nobody touched
// stays as it is on disk (also missing); and a password found readable in
// the file, to seal it.
bool SkalSkrives(const OppsettBinding& binding, const QString& lastVist);
// False when the value did not reach its place (a text file that could not be
// written, a password that could not be sealed); the failure has been shown.
bool SkrivBinding(const OppsettBinding& binding);

// An edit with the time mask holds nothing while no digit is typed.
bool TimeIsEmpty(const QString& maskedText);
