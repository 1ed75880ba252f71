#pragma once
#include "ModuleFixture.h"

#include "print/RecordingCanvas.h"

// The data module with the list printer on a recording printer (A4 at 600
// dpi), printing without the print dialog for the company "Rørlegger AS".
class ListPrintFixture : public ModuleFixture {
protected:
    void SetUp() override;
    void TearDown() override;
    // Left, top and bottom margins in the list printer's units.
    void margins(int left, int top, int bottom);
    // The lines printed in the body font (not the page head), on one page when page > 0.
    QStringList body(int page = 0) const;

    RecordingPrinter printer;
};
