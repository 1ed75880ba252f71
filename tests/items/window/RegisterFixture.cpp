/*
 * Gives each test a fresh register window and cleared search state on top of the data module, and
 * runs a search by preparing the dialog's answer before the click that opens the dialog.
 */
#include "RegisterFixture.h"

#include "items/LetUnit.h"

#include <QCheckBox>
#include <QLineEdit>

void RegisterFixture::SetUp()
{
    ModuleFixture::SetUp();
    if (IsSkipped() || HasFatalFailure())
        return;
    ResetLetState();
    VareUttakForms().form = std::make_unique<TVareUttakForm>();
}

void RegisterFixture::TearDown()
{
    ResetVareUttakForm();
    ModuleFixture::TearDown();
}

void RegisterFixture::search(const QString& text, const QString& button, bool fast)
{
    AnswerModal(button, [text, fast](QWidget* w) {
        w->findChild<QLineEdit*>(QStringLiteral("LetEdit"))->setText(text);
        if (auto* box = w->findChild<QCheckBox*>(QStringLiteral("Speed")))
            box->setChecked(fast);
    });
    form().LetKnappClick();
}
