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

QString TextOf(QWidget* control, int row)
{
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        return edit->text();
    if (auto* combo = qobject_cast<QComboBox*>(control))
        return combo->currentText();
    if (auto* grid = qobject_cast<QTableWidget*>(control)) {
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
        combo->setCurrentText(text);
    } else if (auto* grid = qobject_cast<QTableWidget*>(control)) {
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

QString TextFilePath(const OppsettBinding& b)
{
    return b.type == OppsettType::StandardText ? StdTextFileName() : EtcFolder() + b.key;
}

void ShowStandardTextError()
{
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
    memo->setReadOnly(result == TekstfilLest::Feil);
    if (result == TekstfilLest::Feil && b.type == OppsettType::StandardText)
        ShowStandardTextError();
}

bool SkrivTekst(const OppsettBinding& b)
{
    return SkrivTekstfil(TextFilePath(b), static_cast<QPlainTextEdit*>(b.control)->toPlainText());
}

QString ReadSecret(const QString& key)
{
    const QString stored = ReadIniString(key);
    return IsProtectedSecret(stored) ? UnprotectSecret(stored) : stored;
}

bool LiesReadable(const QString& key)
{
    const QString stored = ReadIniString(key);
    return !stored.isEmpty() && !IsProtectedSecret(stored);
}

bool WriteSecret(const OppsettBinding& b)
{
    const QString plain = Edit(b)->text().left(kMaxText);
    const QString sealed = ProtectSecret(plain);
    if (!plain.isEmpty() && sealed.isEmpty())
        return false; // the key could not be had; it has said why, and the stored value stays
    WriteIniString(b.key, sealed);
    return true;
}

// "C:\intranett\index.htm": the folder with its separator, and the file name.
std::pair<QString, QString> SplitPath(const QString& path)
{
    const qsizetype sep = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return {path.left(sep + 1), path.mid(sep + 1)};
}

// The binding's own section for one read or write.
class SectionScope {
public:
    explicit SectionScope(const OppsettBinding& b)
        : previous_(IniSection())
    {
        if (!b.section.isEmpty())
            SetIniSection(b.section);
    }
    ~SectionScope() { SetIniSection(previous_); }
    SectionScope(const SectionScope&) = delete;
    SectionScope& operator=(const SectionScope&) = delete;

private:
    QString previous_;
};

} // namespace

bool TimeIsEmpty(const QString& maskedText)
{
    return std::none_of(maskedText.begin(), maskedText.end(), [](QChar c) { return c.isDigit(); });
}

void LesBinding(const OppsettBinding& b)
{
    const SectionScope scope(b);
    switch (b.type) {
    case OppsettType::Text:
        SetTextOf(b.control, b.row, b.shown ? b.shown() : ReadIniString(b.key));
        break;
    case OppsettType::Time:
        Edit(b)->setText(ReadIniString(b.key));
        break;
    case OppsettType::Integer:
        static_cast<QSpinBox*>(b.control)->setValue(ReadIniInteger(b.key));
        break;
    case OppsettType::Bool:
        Box(b)->setChecked(ReadIniBool(b.key));
        break;
    case OppsettType::Flag:
        Box(b)->setChecked(ReadIniInteger(b.key) == 1);
        break;
    case OppsettType::JaOnly:
        Box(b)->setChecked(ReadIniIsJa(b.key));
        break;
    case OppsettType::AllButNei:
        Box(b)->setChecked(ReadIniNotNei(b.key));
        break;
    case OppsettType::JaNeiRadio:
        static_cast<RadioGroup*>(b.control)->setItemIndex(ReadIniString(b.key) == QLatin1String("JA") ? kJaItem : 0);
        break;
    case OppsettType::IntegerText:
        Edit(b)->setText(QString::number(ReadIniInteger(b.key, b.missing)));
        break;
    case OppsettType::Printer: {
        auto* combo = static_cast<PrinterCombo*>(b.control);
        combo->setPrinters(Printer().printers());
        combo->setPrinterIndex(ReadIniInteger(b.key));
        break;
    }
    // Shown as the program finds the folder, neither made nor recorded here.
    case OppsettType::Folder:
        Edit(b)->setText(FolderOfKind(b.key));
        break;
    case OppsettType::FolderAndFile:
        Edit(b)->setText(FolderOfKind(b.key) + ReadIniString(b.extraKey));
        break;
    case OppsettType::Secret:
        Edit(b)->setText(ReadSecret(b.key));
        break;
    case OppsettType::StandardText:
    case OppsettType::TextFile:
        LesTekst(b);
        break;
    }
}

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

bool SkalSkrives(const OppsettBinding& b, const QString& lastVist)
{
    const SectionScope scope(b);
    return VistVerdi(b) != lastVist || (b.type == OppsettType::Secret && LiesReadable(b.key));
}

bool SkrivBinding(const OppsettBinding& b)
{
    const SectionScope scope(b);
    switch (b.type) {
    case OppsettType::Text:
        WriteIniString(b.saveKey.isEmpty() ? b.key : b.saveKey, TextOf(b.control, b.row).left(kMaxText));
        return true;
    case OppsettType::Time: {
        const QString text = Edit(b)->text();
        WriteIniString(b.key, TimeIsEmpty(text) ? QString() : text);
        return true;
    }
    case OppsettType::Integer:
        WriteIniInteger(b.key, static_cast<QSpinBox*>(b.control)->value());
        return true;
    case OppsettType::Bool:
        WriteIniBool(b.key, Box(b)->isChecked());
        return true;
    case OppsettType::Flag:
        WriteIniInteger(b.key, Box(b)->isChecked() ? 1 : 0);
        return true;
    case OppsettType::JaOnly:
    case OppsettType::AllButNei:
        WriteIniString(b.key, Box(b)->isChecked() ? kIniJa : kIniNei);
        return true;
    case OppsettType::JaNeiRadio:
        WriteIniString(b.key, static_cast<RadioGroup*>(b.control)->itemIndex() == kJaItem ? QStringLiteral("JA")
                                                                                           : QStringLiteral("NEI"));
        return true;
    case OppsettType::IntegerText:
        WriteIniInteger(b.key, IniTextToInteger(Edit(b)->text()).value_or(b.fallback));
        return true;
    case OppsettType::Printer:
        WriteIniInteger(b.key, static_cast<PrinterCombo*>(b.control)->printerIndex());
        return true;
    case OppsettType::Folder:
        SetFolderPath(b.key, Edit(b)->text());
        if (!b.extraKey.isEmpty())
            WriteIniString(b.extraKey, Edit(b)->text().left(kMaxText));
        return true;
    case OppsettType::FolderAndFile: {
        const auto [folder, file] = SplitPath(Edit(b)->text());
        SetFolderPath(b.key, folder);
        WriteIniString(b.extraKey, file.left(kMaxText));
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
