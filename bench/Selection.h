#pragma once
#include <QRegularExpression>
#include <QString>
#include <QStringList>

// Which cases run. Without a pattern every case does; with --only REGEX the
// cases whose full name ("sqlite.book", "pg.summer") the expression finds, and
// every case of a group that it names whole ("engine", "main|editor").
namespace bench {

class Selection {
public:
    Selection() = default;
    explicit Selection(const QString& pattern);
    bool valid() const { return pattern_.isEmpty() || regex_.isValid(); }
    QString errorText() const { return regex_.errorString(); }

    bool wants(const char* backend, const char* caseName) const;
    // Some case of the group on the backend.
    bool wantsGroup(const char* backend, const char* group) const;
    // Some case on the backend at all.
    bool wantsBackend(const char* backend) const;
    // The pattern names a case or group at all, on any backend.
    bool selectsAny() const;
    // From now on only cases of these groups run, whatever the pattern says.
    void limitTo(const QStringList& groups) { groups_ = groups; }

private:
    bool matches(const char* backend, const char* group, const char* caseName) const;

    QString pattern_;
    QStringList groups_; // empty: every group
    QRegularExpression regex_, whole_;
};

} // namespace bench
