/*
 * Builds a modal dialog for picking a font face and hands back the family name of the choice.
 * ChooseFontFace makes the dialog on the stack, runs it and reads face() once it was accepted.
 * While it is open, a change of face or effect runs showSample, which restyles the sample text;
 * the two effect boxes act on that sample alone and are not part of the result.
 */
#include "settings/FontValg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <optional>

TFontValg::TFontValg(const QString& face, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Skrift"));
    Skrift = new QFontComboBox(this);
    Skrift->setObjectName(QStringLiteral("Skrift"));
    Skrift->setFontFilters(QFontComboBox::ScalableFonts);
    Skrift->setEditable(false);
    // An empty face leaves the combo box on the font it starts with, rather than asking for a font
    // without a name.
    if (!face.isEmpty())
        Skrift->setCurrentFont(QFont(face));

    auto* effects = new QGroupBox(QStringLiteral("Effekter"), this);
    Gjennomstreking = new QCheckBox(QStringLiteral("&Gjennomstreking"), effects);
    Understreking = new QCheckBox(QStringLiteral("&Understreking"), effects);
    auto* effectsLayout = new QVBoxLayout(effects);
    effectsLayout->addWidget(Gjennomstreking);
    effectsLayout->addWidget(Understreking);

    auto* sample = new QGroupBox(QStringLiteral("Eksempel"), this);
    Eksempel = new QLabel(QStringLiteral("AaBbYyZzÆØÅ"), sample);
    Eksempel->setAlignment(Qt::AlignCenter);
    Eksempel->setMinimumSize(180, 48);
    auto* sampleLayout = new QVBoxLayout(sample);
    sampleLayout->addWidget(Eksempel);

    auto* buttons = new QDialogButtonBox(this);
    OkKnapp = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    OkKnapp->setDefault(true);
    AvbrytKnapp = buttons->addButton(QStringLiteral("Avbryt"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Skrift:"), Skrift);
    auto* lower = new QHBoxLayout;
    lower->addWidget(effects);
    lower->addWidget(sample, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(lower);
    layout->addWidget(buttons);

    connect(Skrift, &QFontComboBox::currentFontChanged, this, &TFontValg::showSample);
    connect(Gjennomstreking, &QCheckBox::toggled, this, &TFontValg::showSample);
    connect(Understreking, &QCheckBox::toggled, this, &TFontValg::showSample);
    // The face was set before the signals were connected, so the first sample has to be made by a
    // direct call.
    showSample();
}

QString TFontValg::face() const
{
    return Skrift->currentFont().family();
}

void TFontValg::showSample()
{
    // Works on a copy of the chosen font at a fixed 14 points, so strike-out and underline do not
    // reach the combo box or face().
    QFont font = Skrift->currentFont();
    font.setPointSize(14);
    font.setStrikeOut(Gjennomstreking->isChecked());
    font.setUnderline(Understreking->isChecked());
    Eksempel->setFont(font);
}

std::optional<QString> ChooseFontFace(const QString& face, QWidget* parent)
{
    TFontValg dialog(face, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.face();
}
