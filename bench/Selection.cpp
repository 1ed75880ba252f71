/*
 * Answers whether a case, a group or a backend is to run, from a fixed table of cases and an
 * optional pattern. A question about one case looks up its group first, and the wider questions go
 * through the table until one case fits. They all end in the same test, which applies the limit on
 * groups and then the pattern. No answer is kept, so a limit set later counts from the next
 * question on.
 */
#include "Selection.h"

#include <cstring>

namespace bench {

namespace {

struct CaseName {
    const char* group;
    const char* name;
};

// Every case of the run, by group; a case that is not here never runs.
constexpr CaseName kCases[] = {
    {"engine", "open"},          {"engine", "filter"},          {"engine", "filter_sum"},
    {"engine", "walk"},          {"engine", "find"},            {"engine", "save"},
    {"engine", "append"},        {"module", "book"},            {"module", "finnvare"},
    {"module", "finnvare_miss"}, {"register", "register_open"}, {"register", "register_search"},
    {"register", "register_select"}, {"register", "scan_book"}, {"main", "main_first_paint"}, {"main", "summer"},
    {"main", "mark_all"},        {"main", "cost_prices"},       {"editor", "editor_open"},
    {"editor", "editor_next"},   {"csvxml", "csv"},             {"csvxml", "xml"},
    {"html", "html"},            {"mysql", "mysql_convert"},    {"startup", "startup"},
    {"history", "book_with_history"}, {"history", "history_open"}, {"main", "notify_latency"},
    {"load", "load_20"},
    {"import", "import_preview"}, {"import", "import_apply"},
    {"innkjop", "innkjop_forslag"}, {"innkjop", "innkjop_mottak"},
};

constexpr const char* kBackends[] = {"sqlite", "pg"};

// Names are compared whole and are unique in the table, so the first hit is the right one. Null
// for an unknown name, which wants turns into false.
const char* groupOf(const char* caseName)
{
    for (const CaseName& c : kCases)
        if (std::strcmp(c.name, caseName) == 0)
            return c.group;
    return nullptr;
}

} // namespace

Selection::Selection(const QString& pattern)
    : pattern_(pattern), regex_(pattern), whole_(QRegularExpression::anchoredPattern(pattern))
{
}

bool Selection::matches(const char* backend, const char* group, const char* caseName) const
{
    // Tested before the pattern, so the limit also holds when there is no pattern.
    if (!groups_.isEmpty() && !groups_.contains(QLatin1String(group)))
        return false;
    if (pattern_.isEmpty())
        return true;
    // The pattern must cover the whole group name but may hit anywhere in the full case name:
    // "csv" finds sqlite.csv but not sqlite.xml, as it is not the whole of "csvxml", while "book"
    // finds sqlite.book and sqlite.scan_book alike.
    return whole_.match(QLatin1String(group)).hasMatch()
           || regex_.match(QLatin1String(backend) + QLatin1Char('.') + QLatin1String(caseName)).hasMatch();
}

bool Selection::wants(const char* backend, const char* caseName) const
{
    const char* group = groupOf(caseName);
    return group && matches(backend, group, caseName);
}

bool Selection::wantsGroup(const char* backend, const char* group) const
{
    for (const CaseName& c : kCases)
        if (std::strcmp(c.group, group) == 0 && matches(backend, c.group, c.name))
            return true;
    return false;
}

bool Selection::wantsBackend(const char* backend) const
{
    for (const CaseName& c : kCases)
        if (matches(backend, c.group, c.name))
            return true;
    return false;
}

bool Selection::selectsAny() const
{
    for (const char* b : kBackends)
        if (wantsBackend(b))
            return true;
    return false;
}

} // namespace bench
