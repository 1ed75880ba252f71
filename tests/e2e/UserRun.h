#pragma once
#include <QMap>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <memory>

// The real program started as a user starts it, with the user driver inside
// it playing one scenario (tests/clients/driver).
class UserRun {
public:
    // appData: the user's own, fresh folder; login: "user|alias|protocol|server",
    // or only "user", to type into the login window; empty to log in as it stands.
    UserRun(const QString& scenario, const QString& appData, const QString& login = {}, const QString& shot = {});

    // On a real X server (":N") instead of offscreen, before start.
    void onDisplay(const QString& display) { display_ = display; }

    void start();
    // Waits for the program to end; true when it ended by itself with code 0.
    bool finish();
    int exitCode() const;
    // Waits, while the program runs, until the driver has written the key.
    bool waitUntilSeen(const QString& key, int timeoutMs);

    // What the driver saw: "key=value" lines, and its "FAIL step: why" lines.
    QString seen(const QString& key) const { return values_.value(key, QStringLiteral("<missing>")); }
    const QStringList& failures() const { return failures_; }
    const QStringList& lines() const { return lines_; }
    // Everything a failing test needs to show.
    std::string report() const;

private:
    void readSeen();
    QString scenario_, appData_, login_, shot_, outFile_, display_;
    std::unique_ptr<QProcess> process_;
    QByteArray output_;
    QStringList lines_, failures_;
    QMap<QString, QString> values_;
};
