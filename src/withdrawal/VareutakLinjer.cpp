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
    // One action, all or nothing: a line being typed is saved as typed (and
    // hands its numbers on), then every line of the view is marked in one
    // statement, in one transaction. The message comes once it has ended, so
    // no window waits while the lines are locked.
    QString failedText, reason;
    SqlErrorKind kind = SqlErrorKind::None;
    {
        Transaction marking({&lines});
        if (!marking.active()) {
            failedText = QStringLiteral("Kan ikke lagre denne posten");
            reason = marking.error();
        } else if (lines.state() != Table::State::Browse && !lines.post()) {
            if (lines.lastOutcome() != Table::Outcome::Aborted) {
                failedText = QStringLiteral("Kan ikke lagre denne posten");
                reason = lines.lastError();
            }
        } else if (!lines.setInView(QStringLiteral("AVLEST"), Value::boolean(true))) {
            failedText = QStringLiteral("Kan ikke lagre denne posten");
            reason = lines.lastError();
        } else if (!marking.commit()) {
            kind = marking.errorKind();
            failedText = kind == SqlErrorKind::OutcomeUnknown ? QStringLiteral("Uvisst om linjene ble merket som avlest")
                                                              : QStringLiteral("Kan ikke lagre denne posten");
            reason = marking.error();
        } else {
            return; // the view was read again with the marks
        }
    }
    if (failedText.isEmpty())
        return; // a rule stopped the save and has said why
    reason += kind == SqlErrorKind::OutcomeUnknown
                  ? QStringLiteral(". Listen viser hva som ble lagret når databaseserveren svarer igjen")
                  : QStringLiteral(". Ingen linje er merket som avlest");
    TableError(0, failedText, lines.tableName, reason);
}

void OppdaterKostPriser(TDataFiler& module)
{
    Table* lines = module.table(QStringLiteral("VareTable"));
    if (lines)
        forEachLineToEnd(*lines, [&module] { return module.OppdaterKostPris(); });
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
