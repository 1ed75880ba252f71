#pragma once
#include "ModuleFixture.h"

#include "items/Velgvare.h"

// The data module with the item register window made as at start-up.
class RegisterFixture : public ModuleFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    TVareUttakForm& form() { return *VareUttakForms().form; }
    // Runs the search of the window with the dialog answered by the given button.
    void search(const QString& text, const QString& button, bool fast = false);
};
