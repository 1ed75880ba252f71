#include "withdrawal/VareutakLinjer.h"

#include "data/datafile.h"
#include "data/engine/Table.h"
#include "data/engine/Transaction.h"
#include "data/tabell/Tableuni.h"

#include <functional>
#include <optional>
#include <vector>

namespace {

// Runs change on every line of the view from the current one to the end. The
// lines are listed first: saving a line can take it out of the view (marking
// an unread line read), and a walk by "next" would then skip its follower.
// A line that cannot be changed ends the walk: its error has been shown, and
// the next lines would only show it again (a read-only table).
void forEachLineToEnd(Table& lines, const std::function<bool()>& change)
{
    if (!lines.isOpen() || lines.isEmpty())
        return;
    ControlsSuspended quiet(lines);
    if (lines.state() != Table::State::Browse && !PostRecord(lines))
        return;
    std::vector<qint64> keys{lines.bookmark().key};
    lines.scan(true, [&keys](const Table::Row& r) {
        keys.push_back(r.key);
        return true;
    }, {0});
    for (qint64 key : keys) {
        // Usually the cursor is on it already: after the last line was saved,
        // it stands on the next one, whether the saved one stayed or left.
        if (lines.isEmpty())
            break;
        if (lines.bookmark().key != key) {
            Table::Bookmark at;
            at.key = key;
            if (!lines.gotoBookmark(at))
                continue; // gone meanwhile
        }
        const bool changed = change();
        if (lines.state() != Table::State::Browse)
            lines.cancel();
        if (!changed)
            break;
        if (!lines.isEmpty() && lines.bookmark().key == key)
            lines.next();
    }
}

const QString kVarenrIndex = QStringLiteral("VARENR");

// One change of many lines as one action, in a transaction of its own: all
// of it or, after one message that says so, none. The message comes once the
// transaction has ended, so no window waits while the lines are locked.
void inOneGo(Table& lines, const std::function<bool()>& change, const QString& noneChanged)
{
    QString failedText, reason;
    SqlErrorKind kind = SqlErrorKind::None;
    {
        Transaction work({&lines});
        if (!work.active()) {
            reason = work.error();
        } else if (!change()) {
            if (lines.lastOutcome() == Table::Outcome::Aborted)
                return; // a rule stopped it and has said why
            reason = lines.lastError();
        } else if (!work.commit()) {
            kind = work.errorKind();
            reason = work.error();
        } else {
            return;
        }
    }
    if (kind == SqlErrorKind::OutcomeUnknown)
        TableError(0, QStringLiteral("Uvisst om endringen ble lagret"), lines.tableName,
                   reason + QStringLiteral(". Listen viser hva som ble lagret når databaseserveren svarer igjen"));
    else
        TableError(0, QStringLiteral("Kan ikke lagre denne posten"), lines.tableName, reason + QStringLiteral(". ") + noneChanged);
}

QString field10(double v)
{
    return QString::asprintf("%10.2f", v);
}

} // namespace

bool MerkSomAvlest(Table& lines, SisteVerdier& siste)
{
    std::optional<SisteVerdier::Behold> behold;
    if (lines.state() == Table::State::Browse)
        behold.emplace(siste);
    if (!EditRecord(lines))
        return false;
    lines.fieldByName(QStringLiteral("AVLEST"))->setValue(Value::boolean(true));
    return PostRecord(lines);
}

void MerkAlleSomAvlest(Table& lines)
{
    if (!lines.isOpen())
        return;
    ControlsSuspended quiet(lines);
    // A line being typed is saved as typed (and hands its numbers on) in the same transaction.
    inOneGo(lines, [&lines] {
        return (lines.state() == Table::State::Browse || lines.post())
               && lines.setInView(QStringLiteral("AVLEST"), Value::boolean(true));
    }, QStringLiteral("Ingen linje er merket som avlest"));
}

void OppdaterKostPriser(TDataFiler& module)
{
    Table* lines = module.table(QStringLiteral("VareTable"));
    Table* items = module.table(QStringLiteral("VareRegister"));
    if (!lines || !items || !lines->isOpen() || lines->isEmpty())
        return;
    ControlsSuspended quiet(*lines);
    // A line being typed gets its price and is saved as typed first, handing its numbers on.
    if (lines->state() != Table::State::Browse && (!module.OppdaterKostPris() || !PostRecord(*lines)))
        return;
    if (items->indexName() != kVarenrIndex && (items->isOpen() || OpenTable(*items)))
        SetIndex(*items, kVarenrIndex);
    // A register in another database file is read line by line.
    if (!items->isOpen() || items->connection() != lines->connection() || items->indexName() != kVarenrIndex) {
        forEachLineToEnd(*lines, [&module] { return module.OppdaterKostPris(); });
        return;
    }
    // The save rule's total goes with the price: price times quantity.
    inOneGo(*lines, [lines, items] {
        return lines->setFromMatches(*items, QStringLiteral("VARENR"),
                                     {{QStringLiteral("SUM"), QStringLiteral("Kostpris"), {}, {}},
                                      {QStringLiteral("TOTAL"), {}, QStringLiteral("SUM"), QStringLiteral("ANTALL")}});
    }, QStringLiteral("Ingen linje har fått ny kostpris"));
}

VareSum SummerLinjer(Table& lines)
{
    if (!lines.isOpen())
        return {};
    ControlsSuspended quiet(lines);
    const VareSum sum = Linjesum(lines);
    lines.last();
    return sum;
}

namespace {
const QStringList kSumFelt{QStringLiteral("ANTALL"), QStringLiteral("TOTAL")};
}

VareSum Linjesum(Table& lines)
{
    if (!lines.isOpen())
        return {};
    const std::vector<double> s = lines.sums(kSumFelt);
    return s.size() == 2 ? VareSum{s[0], s[1]} : VareSum{};
}

SummerMedVisning::SummerMedVisning(Table& lines, bool shown) : lines_(lines)
{
    if (shown)
        lines_.wantSums(kSumFelt);
}

SummerMedVisning::~SummerMedVisning()
{
    lines_.wantSums({});
}

QString SumTekst(const VareSum& sum)
{
    QString text = field10(sum.antall) + QStringLiteral(" stk varer, totalt kr ") + field10(sum.total);
    // Without pieces there is no price per piece to show.
    if (sum.antall != 0)
        text += QStringLiteral(" til en snittpris på kr ") + field10(sum.total / sum.antall) + QStringLiteral(" pr stk");
    return text;
}
