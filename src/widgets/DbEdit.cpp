#include "widgets/DbEdit.h"

#include "data/engine/Field.h"
#include "data/engine/Table.h"
#include "widgets/FieldLink.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <algorithm>

namespace {

constexpr int kNoLimit = 32767; // QLineEdit's own maximum

} // namespace

DbEdit::DbEdit(QWidget* parent) : QLineEdit(parent), FieldBound(this)
{
    link_->writePending = [this](Field& f) { return f.setAsString(text()); };
    connect(link_, &FieldLink::reload, this, &DbEdit::reload);
    connect(link_, &FieldLink::modeChanged, this, [this] { updateMode(); });
    connect(link_, &FieldLink::refused, this, &DbEdit::edited);
    connect(this, &QLineEdit::textEdited, this, &DbEdit::onTextEdited);
    reload();
}

void DbEdit::setReadOnly(bool on)
{
    readOnly_ = on;
    updateMode();
}

void DbEdit::setTypedLimit(int n)
{
    typedLimit_ = n;
    updateMode();
}

void DbEdit::updateMode()
{
    updateMode(text().size());
}

void DbEdit::updateMode(qsizetype shownLength)
{
    const Field* f = field();
    setEnabled(f != nullptr);
    if (f) {
        const FieldDef& d = f->def();
        int limit = d.type == FieldType::String ? d.stringSize() : kNoLimit;
        // A longer value that is stored already is shown whole: setText would cut it.
        if (typedLimit_ > 0)
            limit = std::min(limit, std::max(typedLimit_, int(shownLength)));
        // Either one lays the text out anew, also when it is set to what it was.
        if (maxLength() != limit)
            setMaxLength(limit);
        const Qt::Alignment h = (d.rightAligned() ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
        if (alignment() != h)
            setAlignment(h);
    }
    // Nothing to type into without a record, and no typing that could only fail.
    QLineEdit::setReadOnly(readOnly_ || !link_->canModify() || !link_->hasRecord());
}

bool DbEdit::modified() const
{
    return link_->modified();
}

void DbEdit::reload()
{
    const Field* f = field();
    const QString shown = !f ? QString() : showingEditText_ ? f->editText() : f->displayText();
    updateMode(shown.size());
    // Setting the same text again would move the cursor to the end.
    if (text() != shown)
        setText(shown);
}

void DbEdit::reset()
{
    link_->discard();
}

void DbEdit::onTextEdited()
{
    if (link_->beginChange())
        emit edited();
}

bool DbEdit::updateRecord()
{
    return link_->updateRecord();
}

void DbEdit::focusInEvent(QFocusEvent* e)
{
    showingEditText_ = true;
    if (!link_->modified())
        reload();
    QLineEdit::focusInEvent(e);
}

void DbEdit::focusOutEvent(QFocusEvent* e)
{
    // A pop-up menu or another window taking over is no leaving of the edit.
    if (e->reason() != Qt::PopupFocusReason && e->reason() != Qt::ActiveWindowFocusReason) {
        updateRecord();
        showingEditText_ = false;
        reload();
    }
    QLineEdit::focusOutEvent(e);
}

void DbEdit::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Escape:
        if (link_->modified()) {
            reset();
            selectAll();
            e->accept();
            emit edited();
            return;
        }
        break; // nothing typed: the window's cancel button may have it
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!updateRecord()) {
            e->accept(); // a refused text must not also trigger the default button
            return;
        }
        break;
    default: break;
    }
    QLineEdit::keyPressEvent(e);
}
