/*
 * Gives a program one current record in a database table, to move through, edit, save and search.
 * open() binds the definition, connection, SQL view, writer and row window together; after that
 * reads go through window_, while record writes go through writer_ inside written(). An edit lives
 * in buffer_, with original_ beside it as the values that were read, and state_ decides whether
 * the buffer or the window's row is the current record. Ordinary moves first settle the open edit
 * and those of the detail tables, then tell the attached DataSources, whose notices can be held
 * back and merged.
 */
#include "data/engine/Table.h"

#include "data/engine/Backend.h"
#include "data/engine/DataSource.h"
#include "data/engine/Engine.h"
#include "data/engine/FieldFormat.h"
#include "data/engine/RecordWriter.h"
#include "data/engine/SqlConnection.h"
#include "data/engine/TableSchema.h"
#include "data/engine/ViewSql.h"

#include <algorithm>

// The window gets callbacks instead of a connection because conn_ is not known until open(). Going
// through db() also applies this table's time-out whenever the window asks for the connection.
Table::Table(Engine& engine, QObject* parent)
    : QObject(parent), engine_(engine),
      window_({[this] { return db(); }, [this](Row& r) { fillCalculated(r); }, [this](const QString& e) { return fail(e); }})
{
}

Table::~Table()
{
    // close() runs while the sources are still attached, so they hear that the table has gone
    // inactive. Clearing table_ afterwards keeps a source that outlives the table from holding a
    // dangling pointer.
    close();
    for (DataSource* s : sources_)
        s->table_ = nullptr;
}

// Tables on the same database can share one connection, so the time-out is set again at each
// request and not once at opening. Both conn_ and def_ must be set before this is called.
SqlConnection* Table::db() const
{
    conn_->setRequestTimeout(def_->requestTimeoutMs);
    return conn_;
}

// Returns false so that a caller can record the error and leave in one statement. Failed is kept
// apart from Aborted, which marks a step that a rule or a control turned down.
bool Table::fail(const QString& error)
{
    error_ = error;
    outcome_ = Outcome::Failed;
    return false;
}

TableSnapshot Table::snapshot() const
{
    return TableSnapshot{state_, buffer_, original_, window_.held()};
}

// The window, state and both row copies are in place before the controls are told, since a control
// may read the record as soon as it hears the notice.
void Table::restore(TableSnapshot&& s)
{
    window_.restore(std::move(s.window));
    const bool stateChanged = s.state != state_;
    state_ = s.state;
    buffer_ = std::move(s.buffer);
    original_ = std::move(s.original);
    if (stateChanged)
        notifyState();
    notifyRecord();
}

QString Table::sqlNameOf(const QString& table) const
{
    return engine_.backend() ? engine_.backend()->tableSqlName(databaseName, table) : QString();
}

// Callers do this before they change buffer_, state_ or the database, so the transaction meets the
// table as it stood before the change. Without a transaction on the connection it does nothing.
void Table::enlist()
{
    if (conn_)
        if (TableChanges* t = conn_->transaction())
            t->enlist(*this);
}

// ---- opening -----------------------------------------------------------

bool Table::open()
{
    if (isOpen())
        return true;
    error_.clear();
    outcome_ = Outcome::Ok;
    if (!engine_.active())
        return fail(QStringLiteral("Databasemotoren er ikke aktiv"));
    // The fields of the order in force at the close, for a database whose
    // table lacks that index (another register).
    const QStringList carriedOrder = indexName_ == closed_.orderName ? closed_.orderFields : QStringList();
    // A definition set on the table itself wins over the catalog, which is searched by table name.
    def_ = definition ? definition : (engine_.catalog ? engine_.catalog->find(tableName) : nullptr);
    if (!def_)
        return fail(QStringLiteral("Tabellen er ikke definert: ") + tableName);
    Backend* backend = engine_.backend();
    QString err;
    const std::optional<bool> known = backend->isAlias(databaseName, &err);
    if (!known)
        return fail(err);
    // A run that only reads opens no database it would have to make.
    std::optional<bool> there = known;
    // An alias that is not known leaves the answer at false and ends in the message below that the
    // database does not exist. The extra existence check is made just for a known alias when the
    // engine may not create databases.
    if (*known && !engine_.makesDatabases)
        there = backend->databaseExists(databaseName, &err);
    // No value means that the question itself could not be answered, and its error is reported as
    // such; a plain false is handled next.
    if (!there)
        return fail(err);
    if (!*there)
        return fail(QStringLiteral("Databasen finnes ikke: ") + databaseName);
    conn_ = backend->connection(databaseName, &err);
    if (!conn_)
        return fail(err);
    dialect_ = &backend->dialect();
    sqlName_ = backend->tableSqlName(databaseName, def_->tableName);
    bool trusted = false;
    // schema() works through conn_ and def_, so both are set by now. The trusted flag that comes
    // back decides further down whether a failed or outdated first read leads to a second look.
    if (!conn_->checkSchema(&err) || !schema().ensureCreated(&err, &trusted))
        return fail(err);
    if (engine_.prepareTable && !engine_.prepareTable(*this, &err))
        return fail(err);
    if (!engine_.acquireTable(databaseName, def_->tableName, exclusive, &err))
        return fail(err);
    // From here on a failed opening has to go through close(), which hands the table back to the
    // engine. The failures above return without it because nothing has been acquired yet.
    locked_ = true;

    view_ = std::make_unique<ViewSql>(*dialect_, *def_, sqlName_);
    // The writer shares the view's select list, so a record it reads back after a write can be
    // decoded by the same window_.readRow() that reads ordinary rows.
    writer_ = std::make_unique<RecordWriter>(*conn_, *dialect_, *def_, sqlName_, view_->selectList());
    window_.open(*view_, *def_, *dialect_);
    hasCalculated_ = std::any_of(def_->fields.begin(), def_->fields.end(), [](const FieldDef& f) { return f.calculated; });
    fields_.clear();
    for (size_t i = 0; i < def_->fields.size(); ++i) {
        fields_.push_back(std::make_unique<Field>(this, int(i)));
        // A choice kept from the last close wins over the definition's default. Names are
        // upper-cased on both sides, so a field spelled in another case still finds its entry.
        fields_.back()->setVisible(closed_.shown.value(def_->fields[i].name.toUpper(), def_->fields[i].visible));
    }
    if (!def_->fixedFilter.isEmpty()) {
        fixedFilter_ = filter::Expression::parse(def_->fixedFilter, *def_, &err);
        if (!fixedFilter_.isValid()) {
            close();
            return fail(err);
        }
    }
    // Text set while the table was closed was stored unparsed, so a mistake in it first shows here
    // and stops the opening.
    if (filtered_ && !filterText_.isEmpty()) {
        userFilter_ = filter::Expression::parse(filterText_, *def_, &err);
        if (!userFilter_.isValid()) {
            close();
            return fail(err);
        }
    }
    // state_ is still Inactive, so setIndexName() fixes the order in view_ without reading rows.
    // The order has to be in place before buildView() and the first load.
    if (!orderCarriedOver(carriedOrder)) {
        // The message is copied because close() notifies the controls, and what they do in
        // response may overwrite error_.
        const QString e = error_;
        close();
        return fail(e);
    }
    state_ = State::Browse;
    // masterMoved() ignores a table that is not open, so moves the master made in the meantime
    // went unnoticed. The link value is therefore fetched here, before the view is built from it.
    if (master_ && master_->dataSet() && master_->dataSet()->isOpen()) {
        if (Field* f = master_->dataSet()->fieldByName(masterField_))
            linkValue_ = f->value();
    }
    buildView();
    // Where the connection cannot tell of schema changes, the table's stamp
    // comes with the first rows: a table made anew, or one whose indexes or
    // triggers changed since this connection looked, is looked at again.
    const QString stampSql = backend->schemaStampSql();
    QString stamp;
    const SqlConnection::Read stampRead{stampSql, {Value::text(sqlName_)}, [&stamp](const RowReader& r) {
                                            stamp = r.text(0);
                                            return false;
                                        }};
    window_.countNextView();
    const bool read = window_.loadFirst(stampSql.isEmpty() ? nullptr : &stampRead);
    // Without a stamp statement the rows cannot be called stale, and a failed read is handled by
    // its own condition below.
    const bool stale = !stampSql.isEmpty() && read && stamp != conn_->schemaStamp(sqlName_);
    if (trusted && (!read || stale)) {
        // The table may have been dropped or changed since this connection
        // looked: it is looked at again, and read once more.
        conn_->forgetSchema();
        // The schema is forgotten before close(), which sets conn_ to null. The second open()
        // starts from the beginning, and the recursion ends once ensureCreated() no longer reports
        // the table as trusted.
        close();
        return open();
    }
    if (read && !stampSql.isEmpty())
        conn_->noteSchemaStamp(sqlName_, stamp);
    notifyState();
    scrolled(afterOpen);
    return true;
}

// Also serves as the clean-up for an opening that failed halfway, when state_ is still Inactive
// but the table may already be locked.
void Table::close()
{
    window_.changed();
    // An opening that failed is still Inactive here, so it does not overwrite the field choices
    // and order remembered from the last real close.
    if (state_ != State::Inactive) {
        // Which fields a window has chosen to show outlasts a reopen.
        closed_.shown.clear();
        for (const auto& f : fields_)
            closed_.shown.insert(f->fieldName().toUpper(), f->visible());
        closed_.orderName = indexName_;
        closed_.orderFields = indexFields();
    }
    // Both conditions are needed: an Inactive table that holds its lock comes from a failed
    // opening and must still be released.
    if (state_ == State::Inactive && !locked_)
        return;
    if (locked_ && def_)
        engine_.releaseTable(databaseName, def_->tableName, exclusive);
    locked_ = false;
    state_ = State::Inactive;
    window_.close();
    // def_, view_ and fields_ are left standing. A Field pointer handed out earlier thus stays
    // valid until a later open() rebuilds the list, and indexFields() can still tell the last
    // order.
    conn_ = nullptr;
    fixedFilter_ = filter::Expression();
    userFilter_ = filter::Expression();
    notifyState();
    notifyRecord();
}

TableSchema Table::schema() const
{
    return TableSchema(*db(), *engine_.backend(), databaseName, *def_);
}

// ---- order and view -------------------------------------------------------

QStringList Table::indexNames() const
{
    if (!conn_)
        return {};
    QString ignored;
    return schema().indexNames(&ignored);
}

// Reads the order from the view and not from the index, so it also covers an order that came from
// the definition's order fields. Before the first successful setup of a view the list is empty.
QStringList Table::indexFields() const
{
    QStringList out;
    if (view_)
        for (int i : view_->order())
            out << def_->fields[size_t(i)].name;
    return out;
}

bool Table::setIndexName(const QString& name)
{
    // Without a connection the name cannot be looked up, so it is just remembered; open() checks
    // it later through orderCarriedOver().
    if (!isOpen() && !conn_) {
        indexName_ = name;
        return true;
    }
    // The new order is gathered in locals first. A missing index or an unknown field then returns
    // with indexName_ and the view's order unchanged.
    std::vector<int> order;
    QStringList fields;
    if (name.isEmpty()) {
        // An empty name asks for the default order. If the definition names an index "A", the call
        // starts over with "A" and indexName_ ends as "A", not empty; otherwise the plain order
        // fields are used.
        if (!def_->indexName.isEmpty())
            return setIndexName(def_->indexName);
        fields = def_->orderFields;
    } else {
        QString err;
        const std::optional<QStringList> named = schema().indexFields(name, &err);
        // A lookup that failed is told apart from one that succeeded and found no such index,
        // which is the case after it.
        if (!err.isEmpty())
            return fail(err);
        if (!named)
            return fail(QStringLiteral("Indeksen finnes ikke: ") + name);
        fields = *named;
    }
    for (const QString& f : fields) {
        const int i = def_->fieldIndex(f);
        if (i < 0)
            return fail(QStringLiteral("Ukjent felt i indeks: ") + f);
        order.push_back(i);
    }
    indexName_ = name;
    view_->setOrder(std::move(order));
    if (state_ != State::Inactive) {
        const Row* cur = current();
        // The row is copied by value, since buildView() renews the window and the row behind cur
        // may go with it.
        const Row keep = cur ? *cur : Row{};
        buildView();
        // A key of 0 stands for no record. With a key, the same record is fetched again and the
        // window is placed around it in the new order; if it can no longer be fetched, the view
        // starts at its first row.
        if (keep.key) {
            Row fresh;
            if (window_.fetchByKey(keep.key, fresh, true))
                window_.anchorAt(fresh, true);
            else
                window_.loadFirst();
        } else {
            window_.loadFirst();
        }
        notifyRecord();
    }
    return true;
}

// Chooses among three orders: the named index if this database has it, the same index made here
// from the carried fields, or the default order. A failed lookup stops the opening, while an index
// that is merely absent does not.
bool Table::orderCarriedOver(const QStringList& fields)
{
    if (indexName_.isEmpty())
        return setIndexName(indexName_);
    QString err;
    const std::optional<QStringList> known = schema().indexFields(indexName_, &err);
    if (!err.isEmpty())
        return fail(err);
    if (known)
        return setIndexName(indexName_);
    // Made here when the table may be changed; otherwise, or when making it
    // fails, the table opens in its default order rather than not at all.
    if (!readOnly && !fields.isEmpty() && schema().addIndex(indexName_, fields, &err))
        return setIndexName(indexName_);
    return setIndexName(QString());
}

bool Table::addIndex(const QString& name, const QStringList& fields)
{
    if (!conn_)
        return fail(QStringLiteral("Tabellen er ikke åpen"));
    QString err;
    return schema().addIndex(name, fields, &err) ? true : fail(err);
}

// On an open, filtered table the text takes effect at once, and a parse error leaves the old
// filter and its text in force. Otherwise the text is stored unparsed and is checked by
// setFiltered() or open().
bool Table::setFilterText(const QString& text, bool atEnd)
{
    if (isOpen() && filtered_) {
        QString err;
        filter::Expression e = filter::Expression::parse(text, *def_, &err);
        if (!e.isValid())
            return fail(err);
        userFilter_ = std::move(e);
        filterText_ = text;
        buildView();
        if (atEnd)
            window_.openAtEnd();
        else
            window_.loadFirst();
        notifyRecord();
        return true;
    }
    filterText_ = text;
    return true;
}

bool Table::setFiltered(bool on, bool atEnd)
{
    if (!isOpen()) {
        filtered_ = on;
        return true;
    }
    // An unchanged setting returns early, which spares a new read and keeps the current record
    // where it is.
    if (on == filtered_)
        return true;
    // The stored text is parsed before filtered_ changes, so a text that does not parse leaves the
    // table showing what it showed before.
    if (on && !filterText_.isEmpty()) {
        QString err;
        filter::Expression e = filter::Expression::parse(filterText_, *def_, &err);
        if (!e.isValid())
            return fail(err);
        userFilter_ = std::move(e);
    } else {
        userFilter_ = filter::Expression();
    }
    filtered_ = on;
    buildView();
    if (atEnd)
        window_.openAtEnd();
    else
        window_.loadFirst();
    notifyRecord();
    return true;
}

void Table::setMasterSource(DataSource* master, const QString& masterField, const QString& linkField)
{
    if (master_) {
        // This cuts both connections made below, the record notice and the destroyed notice.
        // Otherwise the old master would go on moving this table, or clear master_ after it had
        // been set to another source.
        disconnect(master_, nullptr, this, nullptr);
        if (Table* m = master_->dataSet())
            std::erase(m->details_, QPointer<Table>(this));
    }
    master_ = master;
    masterField_ = masterField;
    linkField_ = linkField;
    if (master_) {
        // The link runs both ways: details_ lets the master settle this table before it moves, and
        // recordChanged lets this table follow once it has moved.
        if (Table* m = master_->dataSet())
            m->details_.emplace_back(this);
        connect(master_, &DataSource::recordChanged, this, &Table::masterMoved);
        // master_ is a plain pointer, so it is cleared when the source goes away.
        connect(master_, &QObject::destroyed, this, [this] { master_ = nullptr; });
    }
}

// Saves this table's own edit first and then those of its details. In Browse post() is skipped,
// which also leaves error_ and outcome_ alone, as post() would reset both; the details still need
// settling in that case.
bool Table::leaveRecord()
{
    if (state_ != State::Browse && !post())
        return false;
    return settleDetails();
}

// Sends the record notice that was held during leave(), unless a later one has already gone out.
// For a changed record and next(), the save's notice is held, the move's notice clears
// recordHeld_, and the controls hear one notice instead of two. If the move fails, the held notice
// is sent here.
Table::LeavingRecord::~LeavingRecord()
{
    if (table_.recordHeld_)
        table_.notifyRecord();
}

bool Table::LeavingRecord::leave()
{
    // Just the leaving itself is covered by the hold, so the notice from the move that follows
    // gets through.
    table_.holdingRecord_ = true;
    const bool ok = table_.leaveRecord();
    table_.holdingRecord_ = false;
    return ok;
}

bool Table::settleDetails()
{
    std::erase_if(details_, [](const QPointer<Table>& d) { return d.isNull(); });
    // The loop runs over a copy because saving a detail runs rules and controls that may change
    // details_. The pointers are guarded, so a detail destroyed along the way is skipped.
    for (const QPointer<Table>& d : std::vector<QPointer<Table>>(details_)) {
        if (!d || (d->state_ != State::Edit && d->state_ != State::Insert))
            continue;
        // Text still in a control counts as a change.
        for (DataSource* source : std::vector<DataSource*>(d->sources_))
            if (!source->updateRecord())
                return fail(d->lastError());
        // An unmodified detail is cancelled and not posted, so a new record that the user never
        // filled in is not saved as a by-product of moving the master.
        const bool kept = d->modified() ? d->post() : d->cancel();
        if (!kept) {
            // The detail's result is passed on as this table's own: a refusal by a rule stays
            // Aborted, and other causes count as Failed.
            outcome_ = d->outcome_ == Outcome::Aborted ? Outcome::Aborted : Outcome::Failed;
            error_ = d->lastError();
            return false;
        }
    }
    return true;
}

// Called before a detail record is changed or added. Posting the master can come back into this
// table through masterMoved() and renew linkValue_ and the window, so callers read either of them
// after this call.
bool Table::settleMaster()
{
    Table* m = master_ ? master_->dataSet() : nullptr;
    if (!m)
        return true;
    if (!m->isOpen())
        return fail(QStringLiteral("Hovedtabellen er ikke åpen"));
    // A record of the detail belongs to a saved master record: a new one, or
    // one whose linking field was changed, is saved first.
    const Field* link = m->fieldByName(masterField_);
    // linkValue_ is the value the detail rows were read with. If it is 7 and the master's edit now
    // holds 9, the master is posted first, so that the detail record attaches to a value that is
    // saved.
    const bool linkChanged = m->state() == State::Edit && link && link->value() != linkValue_;
    if ((m->state() == State::Insert || linkChanged) && !m->post()) {
        outcome_ = m->outcome_ == Outcome::Aborted ? Outcome::Aborted : Outcome::Failed;
        error_ = m->lastError();
        return false;
    }
    if (m->isEmpty())
        return fail(QStringLiteral("Ingen hovedpost å knytte posten til"));
    return true;
}

void Table::masterMoved()
{
    if (!isOpen() || !master_ || !master_->dataSet())
        return;
    Table* m = master_->dataSet();
    // The value stays null when the master is closed or is on a new record. matchesView() accepts
    // no row for a null link value, so a master without a saved record has no details.
    Value v;
    if (m->isOpen() && m->state() == State::Browse)
        if (Field* f = m->fieldByName(masterField_))
            v = f->value();
    if (m->isOpen() && m->state() == State::Edit)
        return; // the master's edits do not move the detail; a new master record has none
    // The same master record: what the detail holds stands, a change being made included.
    if (v == linkValue_ && (!window_.empty() || state_ == State::Edit || state_ == State::Insert))
        return;
    // The master saves and moves only after its details are settled; what is
    // left here was never changed, or could not be saved and has said so.
    if (state_ == State::Edit || state_ == State::Insert)
        cancel();
    // The link value is set before buildView(), which passes it on to the view.
    linkValue_ = v;
    buildView();
    window_.loadFirst();
    scrolled();
}

// Has to run after a change of filter, order or link value. It starts a new view in the window,
// and the callers follow it with loadFirst(), openAtEnd() or anchorAt() to get rows.
void Table::buildView()
{
    view_->setView(&fixedFilter_, filtered_ ? &userFilter_ : nullptr, master_ ? def_->field(linkField_) : nullptr,
                   linkValue_);
    const bool filteredView = (filtered_ && userFilter_.isValid()) || fixedFilter_.isValid();
    window_.newView(filteredView, filterIndexField());
}

// The row is filled in place in definition order, so a calculated field can build on one defined
// before it but sees the old value of one defined after it. The field's own compute goes before
// the table's calcField; with neither, the value is left alone.
void Table::fillCalculated(Row& r) const
{
    if (!hasCalculated_)
        return;
    for (size_t i = 0; i < def_->fields.size(); ++i) {
        const FieldDef& f = def_->fields[i];
        if (!f.calculated)
            continue;
        if (f.compute)
            r.values[i] = f.compute(*def_, r.values);
        else if (calcField)
            r.values[i] = calcField(*this, int(i), r.values);
    }
}

// Looks for a field that a filter holds to one value and that the definition lists in
// filterFields. The fixed filter is searched before the user's, and the first hit is taken; no
// value means that no such field was found.
std::optional<int> Table::filterIndexField() const
{
    for (const filter::Expression* e : {&fixedFilter_, filtered_ ? &userFilter_ : nullptr}) {
        if (!e || !e->isValid())
            continue;
        for (int f : e->fieldsHeldEqual())
            if (def_->filterFields.contains(def_->fields[size_t(f)].name, Qt::CaseInsensitive))
                return f;
    }
    return std::nullopt;
}

// Applies the fixed filter, the user's filter and the master link to a row in memory. Saving uses
// it to decide whether the record still belongs in the window without asking the database.
bool Table::matchesView(const Row& row) const
{
    auto value = [&row](int i) { return row.values[size_t(i)]; };
    if (fixedFilter_.isValid() && !fixedFilter_.matches(value))
        return false;
    if (filtered_ && userFilter_.isValid() && !userFilter_.matches(value))
        return false;
    if (master_) {
        const int link = def_->fieldIndex(linkField_);
        // A null link value turns the row down even if the row's own link field is null too; two
        // nulls do not count as a match here.
        if (link >= 0 && (linkValue_.isNull() || row.values[size_t(link)] != linkValue_))
            return false;
    }
    return true;
}

// ---- navigation -----------------------------------------------------------

bool Table::first()
{
    if (!isOpen())
        return fail(QStringLiteral("Tabellen er ikke åpen"));
    LeavingRecord leaving(*this);
    if (!leaving.leave() || !window_.toFirst())
        return false;
    scrolled();
    return true;
}

bool Table::last()
{
    if (!isOpen())
        return fail(QStringLiteral("Tabellen er ikke åpen"));
    LeavingRecord leaving(*this);
    if (!leaving.leave() || !window_.toLast())
        return false;
    scrolled();
    return true;
}

// Stepping against the end is no failure and returns true, although no row was moved; eof() tells
// that case apart.
bool Table::next()
{
    moveBy(1);
    return isOpen() && outcome_ != Outcome::Failed;
}

bool Table::prior()
{
    moveBy(-1);
    return isOpen() && outcome_ != Outcome::Failed;
}

int Table::moveBy(int distance)
{
    error_.clear();
    outcome_ = Outcome::Ok;
    if (!isOpen()) {
        fail(QStringLiteral("Tabellen er ikke åpen"));
        return 0;
    }
    LeavingRecord leaving(*this);
    if (!leaving.leave())
        return 0;
    // Read after leaving the record, because saving may have placed the window elsewhere and
    // changed both answers.
    const bool wasEof = eof(), wasBof = bof();
    const int moved = window_.moveBy(distance);
    if (moved != 0)
        scrolled();
    else if (eof() != wasEof || bof() != wasBof)
        notifyRecord(); // stepped against an end: the controls learn that it is reached
    return moved;
}

qint64 Table::recordCount()
{
    // When the count cannot be read, the answer falls back to what is known without the database:
    // 1 for a record being inserted, otherwise 0.
    return countRecords().value_or(state_ == State::Insert ? 1 : 0);
}

std::optional<qint64> Table::countRecords()
{
    bool whole = true;
    return countAtMost(0, &whole);
}

std::optional<qint64> Table::countAtMost(qint64 limit, bool* whole)
{
    *whole = true;
    if (!isOpen())
        return 0;
    const std::optional<qint64> n = window_.countAtMost(limit, whole, browsing());
    if (!n)
        return std::nullopt;
    // A new record is not in the database yet, so it is added to the count: 12 stored rows and an
    // open insert give 13.
    return *n + (state_ == State::Insert ? 1 : 0);
}

std::optional<qint64> Table::countAfterCurrent(qint64 limit, bool* whole)
{
    *whole = true;
    if (!isOpen())
        return 0;
    return window_.countAfterCurrent(limit, whole);
}

std::optional<qint64> Table::knownRecNo()
{
    return window_.knownRecNo(browsing());
}

qint64 Table::recNo()
{
    return window_.recNo(browsing());
}

bool Table::refresh()
{
    window_.changed();
    if (!isOpen())
        return false;
    // The controls are told even if the read fails, since the window may no longer hold what they
    // show.
    const bool ok = window_.refresh();
    notifyRecord();
    return ok;
}

// ---- editing ----------------------------------------------------------------

bool Table::canChange()
{
    if (!isOpen())
        return fail(QStringLiteral("Tabellen er ikke åpen"));
    if (readOnly)
        return fail(QStringLiteral("Tabellen er åpnet skrivebeskyttet"));
    return true;
}

bool Table::edit()
{
    error_.clear();
    outcome_ = Outcome::Ok;
    // An edit already under way is kept, so repeated calls do not throw away what is in the
    // buffer.
    if (state_ == State::Edit || state_ == State::Insert)
        return true;
    if (!canChange())
        return false;
    if (master_ && !settleMaster())
        return false;
    // The row is looked up after settleMaster(), because saving the master may have made this
    // table read other rows.
    const Row* cur = current();
    if (!cur && master_)
        return insert(); // a detail without its record: the change starts it
    if (!cur)
        return fail(QStringLiteral("Ingen post å redigere"));
    buffer_ = *cur;
    // original_ keeps the values as they were read. modified() compares against them, and
    // postEdit() hands them to the writer to find the changed fields and to notice changes made by
    // others.
    original_ = *cur;
    state_ = State::Edit;
    notifyState();
    return true;
}

bool Table::insert()
{
    error_.clear();
    outcome_ = Outcome::Ok;
    if (!canChange())
        return false;
    // The record being left is saved before the master is settled and before beforeInsert is
    // asked, so a refusal by the rule does not undo that save.
    if (!leaveRecord())
        return false;
    if (master_ && !settleMaster())
        return false;
    if (beforeInsert && !beforeInsert(*this)) {
        outcome_ = Outcome::Aborted;
        return false;
    }
    buffer_ = Row{};
    buffer_.values.assign(def_->fields.size(), Value());
    original_ = buffer_;
    // The state is changed before values are filled in, because assign() refuses to work outside
    // Edit and Insert.
    state_ = State::Insert;
    for (size_t i = 0; i < def_->fields.size(); ++i)
        if (!def_->fields[i].defaultText.isEmpty())
            fields_[i]->setAsString(def_->fields[i].defaultText);
    // The link is set after the defaults, so the master's value wins if the link field also has a
    // default text.
    if (master_) {
        const int link = def_->fieldIndex(linkField_);
        if (link >= 0)
            assign(link, linkValue_);
    }
    notifyState();
    if (onNewRecord)
        onNewRecord(*this);
    // What the defaults and the new-record rule filled in is no change of the user's.
    original_ = buffer_;
    scrolled(afterInsert);
    return true;
}

bool Table::append()
{
    return insert();
}

bool Table::checkRequired()
{
    for (size_t i = 0; i < def_->fields.size(); ++i)
        if (def_->fields[i].required && buffer_.values[i].isNull())
            return fail(QStringLiteral("Feltet ") + def_->fields[i].name + QStringLiteral(" må ha en verdi"));
    return true;
}

bool Table::post()
{
    error_.clear();
    outcome_ = Outcome::Ok;
    if (state_ == State::Browse)
        return true;
    if (state_ == State::Inactive)
        return fail(QStringLiteral("Tabellen er ikke åpen"));
    // Saving may move this record (a new key, another place in the view),
    // which would drop what its details hold unsaved.
    if (!settleDetails())
        return false;
    // Enlisted before the controls hand over their text, as that already changes buffer_.
    enlist();
    // Text typed into a control belongs to the record being saved.
    for (DataSource* source : std::vector<DataSource*>(sources_))
        if (!source->updateRecord()) {
            outcome_ = Outcome::Aborted;
            return false;
        }
    if (beforePost && !beforePost(*this)) {
        // A rule that found a value it cannot save says why through fail().
        if (outcome_ != Outcome::Failed)
            outcome_ = Outcome::Aborted;
        return false;
    }
    // Checked after beforePost, which gives that rule the chance to fill in a required field
    // first.
    if (!checkRequired())
        return false;
    const bool ok = state_ == State::Insert ? postInsert() : postEdit();
    // A failed write leaves state_ and buffer_ as they were, so the user can correct the record
    // and save again.
    if (!ok)
        return false;
    if (afterPost)
        afterPost(*this);
    return true;
}

RecordWriter& Table::writer()
{
    db(); // with this table's request time-out
    return *writer_;
}

bool Table::written(const std::function<bool(QString*)>& statement, QString* error)
{
    // Without write events the statement runs by itself and no extra transaction is opened around
    // it.
    if (!beforeWrite && !afterWrite)
        return statement(error);
    // Inside an open transaction a failure rolls it all back; alone, the
    // change and what the events told go together in one of their own.
    SqlConnection& c = *db();
    // If the caller already has a transaction open, this method neither commits nor rolls back; it
    // returns the failure and leaves the ending to that caller.
    const bool own = c.transactionDepth() == 0;
    if (own && !c.begin(error))
        return false;
    // If beforeWrite refuses, the statement is not run.
    bool ok = (!beforeWrite || beforeWrite(*this, error)) && statement(error);
    QString afterError;
    // afterWrite is called even after a failed statement, because ok is tested last. Its error is
    // used just when the statement had succeeded, so an earlier message is not overwritten.
    if (afterWrite && !afterWrite(*this, &afterError) && ok) {
        *error = afterError;
        ok = false;
    }
    if (!own)
        return ok;
    // A commit that fails ends in the rollback below, just as a failed statement does.
    if (ok && c.commit(error))
        return true;
    c.rollback();
    return false;
}

bool Table::postInsert()
{
    window_.changed();
    QString err;
    qint64 key = 0;
    if (!written([&](QString* e) { return writer().insert(buffer_.values, &key, e); }, &err))
        return fail(err);
    buffer_.key = key;
    insertedKey_ = key;
    // Copied because setBrowse() empties buffer_, while the saved row is still needed to place the
    // window.
    const Row saved = buffer_;
    const bool inView = matchesView(saved);
    if (inView)
        window_.recordAdded();
    // Controls hear of the new state only once the saved record stands in
    // the window: one that edits again on hearing it must get that record.
    setBrowse(false);
    if (inView)
        window_.placeOn(saved);
    else
        window_.anchorAt(saved, false); // saved, but outside the view: stand on what follows
    notifyState();
    notifyRecord();
    return true;
}

// Only the changed fields are written, and only if nobody changed them since
// they were read; the saved record comes back whole, as the database holds it.
bool Table::postEdit()
{
    window_.changed();
    // saved is filled by the callback when the writer reads the record back. If that does not
    // happen its key stays 0, which is how the unchanged record is recognised below.
    Row saved;
    bool gone = false;
    QString err;
    if (!written([&](QString* e) {
            return writer().update(buffer_.values, original_.values, original_.key,
                                   [&](const RowReader& r) { saved = window_.readRow(r); }, &gone, e);
        }, &err))
        return fail(err);
    if (gone)
        return fail(QStringLiteral("Posten er endret eller slettet av en annen bruker siden den ble lest"));
    // setBrowse() clears original_, but the old row is needed afterwards to find the record's
    // former place in the view.
    const Row before = original_;
    setBrowse(false);
    if (!saved.key) {
        notifyState();
        notifyRecord(); // nothing was changed
        return true;
    }
    // Three outcomes are possible. In a view ordered 10, 20, 40, changing the first record's order
    // value to 30 moves it between 20 and 40, while changing another field leaves it in place. A
    // record that no longer matches the view is left for the one that followed it.
    if (!matchesView(saved)) {
        window_.standOnFollower(before);
    } else if (window_.orderValues(saved) == window_.orderValues(before)) {
        window_.replaceCurrent(saved); // same place in the view
    } else {
        window_.placeOn(saved);
    }
    notifyState();
    notifyRecord();
    return true;
}

bool Table::cancel()
{
    if (state_ != State::Edit && state_ != State::Insert)
        return true;
    if (beforeCancel && !beforeCancel(*this)) {
        outcome_ = Outcome::Aborted;
        return false;
    }
    const bool wasInsert = state_ == State::Insert;
    setBrowse();
    notifyRecord();
    // Dropping a new record brings back the window's own row, which counts as a move. Cancelling
    // an edit stays on the same record, so afterScroll is not called then.
    if (wasInsert && afterScroll)
        afterScroll(*this);
    return true;
}

// With tell set to false the caller sends the state notice itself, after it has placed the window
// on the right row.
void Table::setBrowse(bool tell)
{
    state_ = State::Browse;
    buffer_ = Row{};
    original_ = Row{};
    if (tell)
        notifyState();
}

bool Table::remove()
{
    window_.changed();
    error_.clear();
    outcome_ = Outcome::Ok;
    if (!canChange())
        return false;
    // A new record is not stored yet, so removing it just means cancelling the insert.
    if (state_ == State::Insert) {
        cancel();
        return true;
    }
    const Row* cur = current();
    if (!cur)
        return fail(QStringLiteral("Ingen post å slette"));
    if (beforeDelete && !beforeDelete(*this)) {
        outcome_ = Outcome::Aborted;
        return false;
    }
    // The row is copied because its key is needed for the delete and its place for finding the
    // follower, after the edit has been ended.
    const Row gone = *cur;
    enlist();
    QString err;
    if (!written([&](QString* e) { return writer().remove(gone.key, e); }, &err))
        return fail(err);
    // The edit is ended after the delete has succeeded, so a failed delete leaves the user's
    // changes in the buffer.
    if (state_ == State::Edit)
        setBrowse();
    window_.standOnFollower(gone);
    scrolled(afterDelete);
    return true;
}

bool Table::emptyTable()
{
    window_.changed();
    error_.clear();
    outcome_ = Outcome::Ok;
    if (!canChange())
        return false;
    enlist();
    if (state_ != State::Browse)
        setBrowse();
    QString err;
    // No condition from the view is passed along, so neither the filters nor the master link
    // limits which rows are deleted.
    if (!written([&](QString* e) { return writer().removeAll(e); }, &err))
        return fail(err);
    window_.emptied();
    notifyRecord();
    return true;
}

bool Table::readyToSetMany()
{
    error_.clear();
    outcome_ = Outcome::Ok;
    if (!canChange())
        return false;
    // An open edit is refused here, not saved, because the statement and the refresh after it work
    // on stored rows.
    return state_ == State::Browse || fail(QStringLiteral("Posten redigeres"));
}

bool Table::setMany(const std::function<bool(QString*)>& statement)
{
    window_.changed();
    enlist();
    QString err;
    if (!written(statement, &err))
        return fail(err);
    // refresh() can return false without leaving a message, and the fixed text then takes its
    // place. The statement itself has already been carried out at this point.
    return refresh() || fail(error_.isEmpty() ? QStringLiteral("Tabellen kan ikke leses igjen") : error_);
}

bool Table::setInView(const QString& fieldName, const Value& value)
{
    if (!readyToSetMany())
        return false;
    const int i = def_->fieldIndex(fieldName);
    if (i < 0 || def_->fields[size_t(i)].calculated)
        return fail(QStringLiteral("Ukjent felt: ") + fieldName);
    // The value is fitted to the field's type once, before any SQL is run, and the same fitted
    // value is then written to the rows of the view.
    const std::optional<Value> v = fieldformat::coerce(def_->fields[size_t(i)], value);
    if (!v)
        return fail(fieldformat::refusal(def_->fields[size_t(i)], value));
    return setMany([&](QString* e) { return writer().setWhere(i, *v, view_->where(), view_->whereParams(), e); });
}

// Fills fields here from the matching records of another open table in a single UPDATE, starting
// at the current record's place in the view. A target gets either a field of the source or the
// product of two fields of this table.
bool Table::setFromMatches(Table& source, const QString& link, const std::vector<MatchedSet>& sets)
{
    if (!readyToSetMany())
        return false;
    // One statement reads both tables, so they must share a connection. The source must be ordered
    // by exactly one field, because that field is what the link is matched against.
    if (!source.isOpen() || source.conn_ != conn_ || source.view_->order().size() != 1)
        return fail(QStringLiteral("Tabellen ") + source.tableName + QStringLiteral(" kan ikke leses sammen med denne"));
    const Row* cur = current();
    if (!cur)
        return true; // an empty view: nothing to set
    const StoreDialect& d = *dialect_;
    auto known = [this](const QString& name, const TableDef& def) {
        const int i = def.fieldIndex(name);
        return i >= 0 && !def.fields[size_t(i)].calculated;
    };
    auto q = [&d](const QString& name) { return d.quoteIdentifier(name); };
    QStringList targets, values;
    for (const MatchedSet& m : sets) {
        if (!known(m.field, *def_) || (m.from.isEmpty() ? !known(m.times1, *def_) || !known(m.times2, *def_)
                                                        : !known(m.from, *source.def_)))
            return fail(QStringLiteral("Ukjent felt: ") + m.field);
        targets << q(m.field);
        if (!m.from.isEmpty()) {
            values << QStringLiteral("s.") + q(m.from);
            continue;
        }
        // A factor that this statement copies counts with its new value.
        auto factor = [&](const QString& name) {
            for (const MatchedSet& c : sets)
                if (!c.from.isEmpty() && c.field.compare(name, Qt::CaseInsensitive) == 0)
                    return QStringLiteral("COALESCE(s.") + q(c.from) + QStringLiteral(", 0)");
            return QStringLiteral("COALESCE(t.") + q(name) + QStringLiteral(", 0)");
        };
        // An UPDATE reads a row's old values on its right-hand side, so a factor copied by the
        // same statement must come from s. With Price copied from Cost and Total as Count times
        // Price, the second value is COALESCE(t.Count, 0) * COALESCE(s.Cost, 0), leaving out the
        // quoting.
        values << factor(m.times1) + QStringLiteral(" * ") + factor(m.times2);
    }
    if (!known(link, *def_))
        return fail(QStringLiteral("Ukjent felt: ") + link);
    // The source's view, and its record whose order field matches; its
    // columns are named plainly, so the inner select reads them from it.
    const QString key = q(source.def_->fields[size_t(source.view_->order().front())].name);
    const QString matching = QStringLiteral(" FROM ") + source.sqlName_ + QStringLiteral(" AS s WHERE s.") + key
                             + QStringLiteral(" = t.") + q(link)
                             + (source.view_->where().isEmpty() ? QString()
                                                                : QStringLiteral(" AND (") + source.view_->where() + QLatin1Char(')'));
    std::vector<Value> params = source.view_->whereParams();
    // If several source records match, LIMIT 1 with the order on the row key takes the one with
    // the lowest key, so the result does not depend on the order in which the database finds them.
    QString sql = QStringLiteral("UPDATE ") + sqlName_ + QStringLiteral(" AS t SET (") + targets.join(QStringLiteral(", "))
                  + QStringLiteral(") = (SELECT ") + values.join(QStringLiteral(", ")) + matching + QStringLiteral(" ORDER BY s.")
                  + d.rowKeyColumn() + QStringLiteral(" LIMIT 1) WHERE ");
    std::vector<Value> rest;
    sql += view_->whereWith(view_->beyond(ViewSql::Dir::Forward, window_.orderValues(*cur), cur->key, true, rest), rest);
    // Parameters must follow the order of their places in the text: the inner select, the outer
    // condition, then the EXISTS. With one source value s1 and two outer values r1 and r2, the
    // list is s1, r1, r2, s1.
    params.insert(params.end(), rest.begin(), rest.end());
    // Rows without a match are left out. Without this condition their inner select would give no
    // row, and the target fields would be set to null.
    sql += QStringLiteral(" AND EXISTS (SELECT 1") + matching + QLatin1Char(')');
    const std::vector<Value>& sourceParams = source.view_->whereParams();
    params.insert(params.end(), sourceParams.begin(), sourceParams.end());
    return setMany([&](QString* e) { return db()->exec(sql, params, e); });
}

// Hands the writer the difference and not a new total, then takes over the record as read back. It
// works in Browse and also during an edit, where the user's unsaved changes are kept.
bool Table::addToNumber(const QString& fieldName, double delta,
                        const std::vector<std::pair<QString, Value>>& alsoSet)
{
    error_.clear();
    outcome_ = Outcome::Ok;
    if (!canChange())
        return false;
    const int i = def_->fieldIndex(fieldName);
    if (i < 0 || def_->fields[size_t(i)].type != FieldType::Float)
        return fail(QStringLiteral("Ikke et tallfelt: ") + fieldName);
    const Row* cur = state_ == State::Edit ? &original_ : current();
    if (!cur)
        return fail(QStringLiteral("Ingen post"));
    std::vector<std::pair<int, Value>> fitted;
    std::vector<int> also;
    for (const auto& [name, value] : alsoSet) {
        const int j = def_->fieldIndex(name);
        // The number field itself may not also be in the list, since one statement cannot both add
        // to it and set it. The whole list is checked before anything is written.
        if (j < 0 || j == i || def_->fields[size_t(j)].calculated)
            return fail(QStringLiteral("Ukjent felt: ") + name);
        const std::optional<Value> v = fieldformat::coerce(def_->fields[size_t(j)], value);
        if (!v)
            return fail(fieldformat::refusal(def_->fields[size_t(j)], value));
        fitted.emplace_back(j, *v);
        also.push_back(j);
    }
    enlist();
    Row fresh;
    bool gone = false;
    QString err;
    if (!written([&](QString* e) {
            return writer().addTo(i, delta, fitted, cur->key, [&](const RowReader& r) { fresh = window_.readRow(r); }, &gone, e);
        }, &err))
        return fail(err);
    if (gone)
        return fail(QStringLiteral("Posten er slettet av en annen bruker"));
    // The record as read now holds the new values, so a later save is not refused.
    also.push_back(i);
    if (state_ == State::Edit) {
        for (int k : also) {
            // An untouched buffer value follows the database, while one the user has changed
            // stays. With 10 read and 5 added, a buffer of 10 becomes 15, but a typed 12 remains
            // and original_ becomes 15. The comparison must come before original_ is renewed.
            if (buffer_.values[size_t(k)] == original_.values[size_t(k)])
                buffer_.values[size_t(k)] = fresh.values[size_t(k)];
            original_.values[size_t(k)] = fresh.values[size_t(k)];
        }
    }
    window_.replaceCurrent(fresh);
    for (int k : also)
        notifyField(k);
    return true;
}

// The reference points into the edit buffer or the current row, so it should not be kept past a
// move or a save. Without a current record it refers to a shared empty value.
const Value& Table::currentValue(int field) const
{
    static const Value empty;
    if (state_ == State::Edit || state_ == State::Insert)
        return buffer_.values[size_t(field)];
    const Row* cur = current();
    return cur ? cur->values[size_t(field)] : empty;
}

bool Table::assign(int field, const Value& v)
{
    if (state_ != State::Edit && state_ != State::Insert)
        return fail(QStringLiteral("Posten redigeres ikke"));
    if (def_->fields[size_t(field)].calculated)
        return fail(QStringLiteral("Feltet er beregnet"));
    buffer_.values[size_t(field)] = v;
    // The calculated fields are worked out again before the notice goes out, so a control that
    // reads them on hearing it gets values that fit the new one.
    fillCalculated(buffer_);
    notifyField(field);
    return true;
}

// ---- searching ----------------------------------------------------------

// A key search needs an open table, an order the key fits, and no pending edit.
bool Table::readyToSearch(size_t keySize, LeavingRecord& leaving)
{
    error_.clear();
    outcome_ = Outcome::Ok;
    if (!isOpen())
        return fail(QStringLiteral("Tabellen er ikke åpen"));
    // The key may be shorter than the order: an order of three fields takes one, two or three
    // values, but not none and not four.
    if (view_->order().empty() || keySize == 0 || keySize > view_->order().size())
        return fail(QStringLiteral("Ingen indeks å søke i"));
    // The guard belongs to the caller, so a notice held here is not sent until the search itself
    // is over.
    return leaving.leave();
}

bool Table::findKey(const std::vector<Value>& key)
{
    LeavingRecord leaving(*this);
    if (!readyToSearch(key.size(), leaving) || !window_.findKey(key))
        return false;
    scrolled();
    return true;
}

std::optional<int> Table::findSoleKey(const std::vector<Value>& key)
{
    LeavingRecord leaving(*this);
    if (!readyToSearch(key.size(), leaving))
        return std::nullopt;
    const std::optional<int> n = window_.findSoleKey(key);
    // The table moves just when exactly one record has the key. With none or several the current
    // record stays, and the count tells the caller which it was; no value means the search could
    // not be made.
    if (n == 1)
        scrolled();
    return n;
}

bool Table::findNearest(const std::vector<Value>& key)
{
    LeavingRecord leaving(*this);
    if (!readyToSearch(key.size(), leaving))
        return false;
    const std::optional<bool> moved = window_.findNearest(key);
    if (!moved)
        return false;
    scrolled();
    return *moved;
}

qint64 Table::countByFirstKey(const Value& v, bool before)
{
    if (!isOpen() || view_->order().empty())
        return 0;
    return window_.countByFirstKey(v, before);
}

bool Table::seekByFirstKey(const Value& v, KeyRange range, qint64 offset)
{
    if (!isOpen() || view_->order().empty())
        return fail(QStringLiteral("Ingen indeks å søke i"));
    if (!window_.seekByFirstKey(v, range, offset))
        return false;
    scrolled();
    return true;
}

Table::Bookmark Table::bookmark() const
{
    return window_.bookmark();
}

bool Table::gotoBookmark(const Bookmark& b)
{
    if (!isOpen() || !b.valid())
        return false;
    LeavingRecord leaving(*this);
    if (!leaving.leave())
        return false;
    if (!window_.gotoBookmark(b))
        return fail(QStringLiteral("Posten finnes ikke lenger"));
    scrolled();
    return true;
}

// ---- fields, totals, controls ----------------------------------------------

Field* Table::fieldByName(const QString& name)
{
    if (!def_)
        return nullptr;
    const int i = def_->fieldIndex(name);
    // def_ is set early in open(), before fields_ is built, so a lookup from a hook in between can
    // find an index that has no Field yet.
    return i < 0 || size_t(i) >= fields_.size() ? nullptr : fields_[size_t(i)].get();
}

Field* Table::findComponent(const QString& name)
{
    for (auto& f : fields_)
        if (f->componentName().compare(name, Qt::CaseInsensitive) == 0)
            return f.get();
    return nullptr;
}

double Table::sum(const QString& fieldName)
{
    // sums() returns one entry for each name asked for, even on a closed table, so front() is
    // valid.
    return sums({fieldName}).front();
}

std::vector<double> Table::sums(const QStringList& fieldNames)
{
    std::vector<double> out(size_t(fieldNames.size()), 0.0);
    if (!isOpen() || fieldNames.isEmpty())
        return out;
    std::vector<int> fields;
    for (const QString& name : fieldNames) {
        const FieldDef* f = def_->field(name);
        // One unknown or calculated name makes the whole answer zero: three names with one of them
        // wrong give 0, 0, 0 and not two real sums.
        if (!f || f->calculated)
            return out;
        fields.push_back(def_->fieldIndex(name));
    }
    return window_.sums(fields, browsing());
}

void Table::wantSums(const QStringList& fieldNames)
{
    std::vector<int> fields;
    // Unlike sums(), this skips names it cannot use and keeps the rest. Before a definition is
    // known the list becomes empty.
    for (const QString& name : fieldNames)
        if (const FieldDef* f = def_ ? def_->field(name) : nullptr; f && !f->calculated)
            fields.push_back(def_->fieldIndex(name));
    window_.wantSums(std::move(fields));
}

bool Table::readView(qint64 first, int count, std::vector<Row>& out, const Row* before, const Row* after)
{
    out.clear();
    if (!isOpen())
        return false;
    // An empty range is answered with success and no rows, while a closed table is a failure; out
    // has been cleared in both cases.
    if (count <= 0 || first < 0)
        return true;
    return window_.readView(first, count, out, before, after, browsing());
}

bool Table::forEach(const std::function<bool(const std::vector<Value>&)>& visit)
{
    return scan(false, [&](const Row& r) { return visit(r.values); });
}

bool Table::scan(bool afterCurrent, const std::function<bool(const Row&)>& visit, const std::vector<int>& only)
{
    if (!isOpen())
        return fail(QStringLiteral("Tabellen er ikke åpen"));
    return window_.scan(afterCurrent, visit, only);
}

std::optional<qint64> Table::firstKeyWhere(const ViewSql::Condition& also, bool afterCurrent)
{
    if (!isOpen()) {
        fail(QStringLiteral("Tabellen er ikke åpen"));
        return std::nullopt;
    }
    return window_.firstKeyWhere(also, afterCurrent);
}

ViewSql::Condition Table::viewCondition() const
{
    if (!view_)
        return {};
    // The text and its parameters belong together: a statement that uses the condition must bind
    // the values in this order.
    return {view_->where(), view_->whereParams()};
}

void Table::disableControls()
{
    // Calls are counted, so a routine that disables the controls can call another that does the
    // same, and the controls wake at the outermost enable.
    ++disabled_;
}

void Table::enableControls()
{
    // Surplus calls are ignored instead of taking the count below zero. Fifty record notices
    // raised meanwhile come out as one, after the state notice.
    if (disabled_ > 0 && --disabled_ == 0) {
        if (pendingState_) {
            // The flag is cleared before the notice is sent, so a control that disables and
            // triggers a new notice in response does not have it wiped out.
            pendingState_ = false;
            notifyState();
        }
        if (pendingNotify_) {
            pendingNotify_ = false;
            notifyRecord();
        }
    }
}

// The controls are told first, then the rule for this particular step runs, and afterScroll comes
// last.
void Table::scrolled(const std::function<void(Table&)>& rule)
{
    notifyRecord();
    if (rule)
        rule(*this);
    if (afterScroll)
        afterScroll(*this);
}

void Table::notifyRecord()
{
    // The hold while a record is being left is tested before the disabled count. When the guard
    // sends the notice later, it passes through here again and can still end up waiting for
    // enableControls().
    if (holdingRecord_) {
        recordHeld_ = true;
        return;
    }
    recordHeld_ = false;
    if (disabled_ > 0) {
        pendingNotify_ = true;
        return;
    }
    for (DataSource* s : sources_)
        emit s->recordChanged();
}

void Table::notifyState()
{
    if (disabled_ > 0) {
        pendingState_ = true;
        return;
    }
    for (DataSource* s : sources_)
        emit s->stateChanged();
}

void Table::notifyField(int field)
{
    // Which field changed is not remembered while the controls are disabled; a full record notice
    // is sent afterwards and covers it.
    if (disabled_ > 0) {
        pendingNotify_ = true;
        return;
    }
    for (DataSource* s : sources_)
        emit s->fieldChanged(field);
}

bool Table::modified() const
{
    // A new record with nothing but defaults counts as unmodified, because insert() copies the
    // filled buffer to original_. That is what lets settleDetails() drop it.
    return (state_ == State::Edit || state_ == State::Insert) && buffer_.values != original_.values;
}
