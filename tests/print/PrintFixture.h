#pragma once
#include "FrameFixture.h"
#include "app/Setting.h"
#include "ModalAnswer.h"
#include "print/RecordingCanvas.h"

#include <QString>
#include <initializer_list>
#include <utility>

// A started frame (settings store on a fresh main INI) with the recording
// printer in use and fresh printing state.
class PrintFixture : public FrameFixture {
protected:
    void SetUp() override;
    void TearDown() override;
    void settings(std::initializer_list<std::pair<Setting, int>> values);
    void text(const Setting& key, const QString& value);

    // Texts of the recorder in order, as "text@x,y".
    QStringList placed(int page = 0) const;

    RecordingPrinter printer;
};

void ResetPrinting();
