/*
 * Shows one text field in a plain text editor and holds typed text back until it is to be written.
 * Typing reaches the link through beginChange and a lost focus through updateRecord; the link
 * answers with reload and updateMode.
 */
#include "widgets/DbMemo.h"

#include "data/engine/Field.h"
#include "widgets/FieldLink.h"

#include <QFocusEvent>

DbMemo::DbMemo(QWidget* parent) : QPlainTextEdit(parent), FieldBound(this)
{
    link_->writePending = [this](Field& f) { return f.setAsString(toPlainText()); };
    connect(link_, &FieldLink::reload, this, &DbMemo::reload);
    connect(link_, &FieldLink::modeChanged, this, &DbMemo::updateMode);
    connect(this, &QPlainTextEdit::textChanged, this, &DbMemo::onTextChanged);
    reload();
}

bool DbMemo::modified() const
{
    return link_->modified();
}

void DbMemo::setReadOnly(bool on)
{
    readOnly_ = on;
    updateMode();
}

void DbMemo::updateMode()
{
    setEnabled(field() != nullptr);
    QPlainTextEdit::setReadOnly(readOnly_ || !link_->canModify() || !link_->hasRecord());
}

void DbMemo::reload()
{
    updateMode();
    const Field* f = field();
    const QString shown = f ? f->asString() : QString();
    // Equal text is left alone, since setPlainText would put the cursor at the start and clear the
    // undo history. loading_ keeps the textChanged it sets off from counting as typing.
    if (toPlainText() != shown) {
        loading_ = true;
        setPlainText(shown);
        loading_ = false;
    }
}

void DbMemo::onTextChanged()
{
    if (!loading_ && !link_->modified())
        link_->beginChange();
}

void DbMemo::focusOutEvent(QFocusEvent* e)
{
    // A pop-up menu or another window taking over is no leaving of the memo.
    if (e->reason() != Qt::PopupFocusReason && e->reason() != Qt::ActiveWindowFocusReason)
        link_->updateRecord();
    QPlainTextEdit::focusOutEvent(e);
}
