/*
 * Carries values between the settings store, folders or text files and the dialog's controls, one
 * binding at a time, with the binding's type choosing the route. A round starts with LesBinding,
 * after which VistVerdi gives the text to keep as the last shown state. When saving, SkalSkrives
 * compares the control with that text, and SkrivBinding stores what has changed. The casts to
 * control classes are mostly unchecked, so each binding's type has to fit the widget it points to.
 */
#include "settings/OppsettBinding.h"

#include "app/IniStore.h"
#include "app/WindowSystem.h"
#include "app/kt_reg.h"
#include "app/platform/Secrets.h"
#include "print/PrinterPort.h"
#include "settings/OppsettTekstfil.h"
#include "settings/PrinterCombo.h"
#include "settings/RadioGroup.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>

namespace {

constexpr int kMaxText = 255;
constexpr int kJaItem = 1;

// Tries the control classes in turn and takes whatever is left to be a QPlainTextEdit without
// checking it, so a new kind of text control needs its own branch here and in SetTextOf. The row
// matters only for a grid, where column 0 is read.
QString TextOf(QWidget* control, int row)
{
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        return edit->text();
    if (auto* combo = qobject_cast<QComboBox*>(control))
        return combo->currentText();
    if (auto* grid = qobject_cast<QTableWidget*>(control)) {
        // A grid cell that was never filled has no item, and counts as empty text.
        const QTableWidgetItem* item = grid->item(row, 0);
        return item ? item->text() : QString();
    }
    return static_cast<QPlainTextEdit*>(control)->toPlainText();
}

void SetTextOf(QWidget* control, int row, const QString& text)
{
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        edit->setText(text);
    } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
        // In an editable combo box this puts in any text; in one that is not editable it only
        // selects an entry with that text, and leaves the selection alone when there is none.
        combo->setCurrentText(text);
    } else if (auto* grid = qobject_cast<QTableWidget*>(control)) {
        // An existing item is reused; an empty cell gets a new one, which the grid then owns.
        if (QTableWidgetItem* item = grid->item(row, 0))
            item->setText(text);
        else
            grid->setItem(row, 0, new QTableWidgetItem(text));
    } else {
        static_cast<QPlainTextEdit*>(control)->setPlainText(text);
    }
}

QLineEdit* Edit(const OppsettBinding& b)
{
    return static_cast<QLineEdit*>(b.control);
}

QAbstractButton* Box(const OppsettBinding& b)
{
    return static_cast<QAbstractButton*>(b.control);
}

// The file name is joined straight onto the folder, so EtcFolder() has to end with a separator.
QString TextFilePath(const OppsettBinding& b)
{
    return b.type == OppsettType::StandardText ? StdTextFileName() : EtcFolder() + b.place;
}

void ShowStandardTextError()
{
    // Without a window system nobody could close the box, and exec() would wait for that.
    if (!HaveWindowSystem())
        return;
    QMessageBox box(QMessageBox::Critical, kStandardTextErrorCaption, kStandardTextError);
    box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.exec();
}

// A text that could not be read is shown empty and cannot be edited, so that
// saving never puts an empty text in place of one that is there.
void LesTekst(const OppsettBinding& b)
{
    auto* memo = static_cast<QPlainTextEdit*>(b.control);
    QString text;
    const TekstfilLest result = LesTekstfil(TextFilePath(b), text);
    memo->setPlainText(text);
    // Set on every load, so a text locked by a failed read can be edited again once a later read
    // succeeds.
    memo->setReadOnly(result == TekstfilLest::Feil);
    if (result == TekstfilLest::Feil && b.type == OppsettType::StandardText)
        ShowStandardTextError();
}

bool SkrivTekst(const OppsettBinding& b)
{
    return SkrivTekstfil(TextFilePath(b), static_cast<QPlainTextEdit*>(b.control)->toPlainText());
}

QString ReadSecret(const Setting& setting)
{
    const QString stored = ReadIniString(setting);
    return IsProtectedSecret(stored) ? UnprotectSecret(stored) : stored;
}

// An empty value does not count as readable, so a password that was never set does not cause a
// write on every save.
bool LiesReadable(const Setting& setting)
{
    const QString stored = ReadIniString(setting);
    return !stored.isEmpty() && !IsProtectedSecret(stored);
}

bool WriteSecret(const OppsettBinding& b)
{
    // The limit applies to the password as typed; the sealed form is stored at whatever length it
    // gets, since cutting it would spoil it.
    const QString plain = Edit(b)->text().left(kMaxText);
    const QString sealed = ProtectSecret(plain);
    if (!plain.isEmpty() && sealed.isEmpty())
        return false; // the key could not be had; it has said why, and the stored value stays
    WriteIniString(b.setting, sealed);
    return true;
}

// "C:\intranett\index.htm": the folder with its separator, and the file name.
std::pair<QString, QString> SplitPath(const QString& path)
{
    // In the example the last separator is at 12, so the folder is the first 13 characters and the
    // name starts at 13. With no separator the index is -1, which gives an empty folder and the
    // whole text as the name.
    const qsizetype sep = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return {path.left(sep + 1), path.mid(sep + 1)};
}

} // namespace

// The mask's ":" stays in the text when nothing is typed, so isEmpty() would not do. One digit is
// enough to count as a time: a half-typed "7:" is stored as it stands.
bool TimeIsEmpty(const QString& maskedText)
{
    return std::none_of(maskedText.begin(), maskedText.end(), [](QChar c) { return c.isDigit(); });
}

void LesBinding(const OppsettBinding& b)
{
    switch (b.type) {
    case OppsettType::Text:
        SetTextOf(b.control, b.row, b.shown ? b.shown() : ReadIniString(b.setting));
        break;
    case OppsettType::Time:
        Edit(b)->setText(ReadIniString(b.setting));
        break;
    case OppsettType::Integer:
        // The spin box forces the value into its range. A stored value outside it is shown as the
        // nearest limit but stays in the store until the user changes the field.
        static_cast<QSpinBox*>(b.control)->setValue(ReadIniInteger(b.setting));
        break;
    case OppsettType::Bool:
        Box(b)->setChecked(ReadIniBool(b.setting));
        break;
    case OppsettType::Flag:
        // Any other number, such as 2, shows as unchecked.
        Box(b)->setChecked(ReadIniInteger(b.setting) == 1);
        break;
    case OppsettType::JaOnly:
        Box(b)->setChecked(ReadIniIsJa(b.setting));
        break;
    case OppsettType::AllButNei:
        Box(b)->setChecked(ReadIniNotNei(b.setting));
        break;
    case OppsettType::JaNeiRadio:
        // The comparison is exact: "Ja" or an empty value selects the first item, just as "NEI"
        // does.
        static_cast<RadioGroup*>(b.control)->setItemIndex(ReadIniString(b.setting) == QLatin1String("JA") ? kJaItem : 0);
        break;
    case OppsettType::IntegerText:
        Edit(b)->setText(QString::number(ReadIniInteger(b.setting)));
        break;
    case OppsettType::Printer: {
        auto* combo = static_cast<PrinterCombo*>(b.control);
        combo->setPrinters(Printer().printers());
        combo->setPrinterIndex(ReadIniInteger(b.setting));
        break;
    }
    // Shown as the program finds the folder, neither made nor recorded here.
    case OppsettType::Folder:
        Edit(b)->setText(FolderOfKind(b.place));
        break;
    case OppsettType::FolderAndFile:
        // Needs extra to be set, as does the write. SplitPath takes the joined path apart again
        // when it is saved.
        Edit(b)->setText(FolderOfKind(b.place) + ReadIniString(*b.extra));
        break;
    case OppsettType::Secret:
        Edit(b)->setText(ReadSecret(b.setting));
        break;
    case OppsettType::StandardText:
    case OppsettType::TextFile:
        LesTekst(b);
        break;
    }
}

// The switch has no default, so a compiler that warns about unhandled enumerators points out a new
// type missing here. The types that only break are compared by their control's text.
QString VistVerdi(const OppsettBinding& b)
{
    switch (b.type) {
    case OppsettType::Integer:
        return QString::number(static_cast<QSpinBox*>(b.control)->value());
    case OppsettType::Bool:
    case OppsettType::Flag:
    case OppsettType::JaOnly:
    case OppsettType::AllButNei:
        return Box(b)->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    case OppsettType::JaNeiRadio:
        return QString::number(static_cast<RadioGroup*>(b.control)->itemIndex());
    case OppsettType::Printer:
        return QString::number(static_cast<PrinterCombo*>(b.control)->printerIndex());
    case OppsettType::Text:
    case OppsettType::Time:
    case OppsettType::IntegerText:
    case OppsettType::Folder:
    case OppsettType::FolderAndFile:
    case OppsettType::Secret:
    case OppsettType::StandardText:
    case OppsettType::TextFile:
        break;
    }
    return TextOf(b.control, b.row);
}

// Compares states, not edits: a spin box loaded as 15, set to 20 and then back to 15 is not
// written.
bool SkalSkrives(const OppsettBinding& b, const QString& lastVist)
{
    return VistVerdi(b) != lastVist || (b.type == OppsettType::Secret && LiesReadable(b.setting));
}

bool SkrivBinding(const OppsettBinding& b)
{
    switch (b.type) {
    case OppsettType::Text:
        // Loading never reads saveTo. The Standard field, for one, is loaded through NetAlias and
        // saved under DatabaseSistBrukt.
        WriteIniString(b.saveTo.value_or(b.setting), TextOf(b.control, b.row).left(kMaxText));
        return true;
    case OppsettType::Time: {
        const QString text = Edit(b)->text();
        WriteIniString(b.setting, TimeIsEmpty(text) ? QString() : text);
        return true;
    }
    case OppsettType::Integer:
        WriteIniInteger(b.setting, static_cast<QSpinBox*>(b.control)->value());
        return true;
    case OppsettType::Bool:
        WriteIniBool(b.setting, Box(b)->isChecked());
        return true;
    case OppsettType::Flag:
        WriteIniInteger(b.setting, Box(b)->isChecked() ? 1 : 0);
        return true;
    case OppsettType::JaOnly:
    case OppsettType::AllButNei:
        // The two types are written alike and differ only in how they load a value that is neither
        // "Ja" nor "Nei".
        WriteIniString(b.setting, Box(b)->isChecked() ? kIniJa : kIniNei);
        return true;
    case OppsettType::JaNeiRadio:
        WriteIniString(b.setting, static_cast<RadioGroup*>(b.control)->itemIndex() == kJaItem ? QStringLiteral("JA")
                                                                                           : QStringLiteral("NEI"));
        return true;
    case OppsettType::IntegerText:
        // With a fallback of -4, "abc" is stored as -4, while the field goes on showing "abc"
        // until it is loaded again.
        WriteIniInteger(b.setting, IniTextToInteger(Edit(b)->text()).value_or(b.fallback));
        return true;
    case OppsettType::Printer:
        WriteIniInteger(b.setting, static_cast<PrinterCombo*>(b.control)->printerIndex());
        return true;
    case OppsettType::Folder:
        // The folder gets the whole text; only the copy under the extra key is cut to 255
        // characters.
        SetFolderPath(b.place, Edit(b)->text());
        if (b.extra)
            WriteIniString(*b.extra, Edit(b)->text().left(kMaxText));
        return true;
    case OppsettType::FolderAndFile: {
        const auto [folder, file] = SplitPath(Edit(b)->text());
        SetFolderPath(b.place, folder);
        WriteIniString(*b.extra, file.left(kMaxText));
        return true;
    }
    case OppsettType::Secret:
        return WriteSecret(b);
    case OppsettType::StandardText:
    case OppsettType::TextFile:
        return SkrivTekst(b);
    }
    return true;
}
