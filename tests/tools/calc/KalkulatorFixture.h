#pragma once
#include "FrameFixture.h"
#include "ModalAnswer.h"
#include "app/kt_reg.h"
#include "tools/KalkulatorUnit.h"

#include <QListWidget>
#include <memory>

// A started frame (folders, settings store) and a calculator made on demand,
// so a test can prepare the stored state it is created from.
class KalkulatorFixture : public FrameFixture {
protected:
    void SetUp() override
    {
        FrameFixture::SetUp();
        EnvironmentStartup({});
        ResetKalkulator();
    }
    void TearDown() override
    {
        form.reset();
        ResetKalkulator();
        FrameFixture::TearDown();
    }

    TKalkulatorForm* make()
    {
        form = std::make_unique<TKalkulatorForm>();
        return form.get();
    }

    QStringList items() const
    {
        QStringList texts;
        for (int row = 0; row < form->TallListe->count(); ++row)
            texts << form->itemText(row);
        return texts;
    }
    QList<bool> checks() const
    {
        QList<bool> marks;
        for (int row = 0; row < form->TallListe->count(); ++row)
            marks << form->itemChecked(row);
        return marks;
    }
    // The list from top to bottom, every item checked unless told.
    void fill(const QStringList& texts, const QList<bool>& marks = {})
    {
        for (int row = 0; row < texts.size(); ++row)
            form->addItem(texts[row], marks.isEmpty() || marks[row]);
        form->SummerListe();
    }

    std::unique_ptr<TKalkulatorForm> form;
};

inline QString Trimmed(const QString& text)
{
    return text.trimmed();
}
