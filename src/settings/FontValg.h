#pragma once
#include <QDialog>
#include <QString>
#include <optional>

class QCheckBox;
class QFontComboBox;
class QLabel;
class QPushButton;

// The font dialog of the header font: scalable faces only, with the effects
// on the sample, without size or style, since only the face is kept.
class TFontValg : public QDialog {
    Q_OBJECT
public:
    explicit TFontValg(const QString& face, QWidget* parent = nullptr);

    QFontComboBox* Skrift;
    QCheckBox* Gjennomstreking;
    QCheckBox* Understreking;
    QLabel* Eksempel;
    QPushButton* OkKnapp;
    QPushButton* AvbrytKnapp;

    QString face() const;

private:
    void showSample();
};

// The chosen face, or nothing when the dialog was cancelled.
std::optional<QString> ChooseFontFace(const QString& face, QWidget* parent);
