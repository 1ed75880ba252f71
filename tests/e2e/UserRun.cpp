/*
 * Starts the program with the driver preloaded into it and gets the driver's findings back through
 * a text file in the user's folder. Everything the driver needs goes in through environment
 * variables, and the whole file is read anew at each poll and once more after the end. finish and
 * waitUntilSeen use the process that start makes, so start comes first; exitCode and report also
 * work without one.
 */
#include "UserRun.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>

UserRun::UserRun(const QString& scenario, const QString& appData, const QString& login, const QString& shot)
    : scenario_(scenario), appData_(appData), login_(login), shot_(shot),
      outFile_(QDir(appData).absoluteFilePath(QStringLiteral("driver.txt")))
{
}

void UserRun::start()
{
    QDir().mkpath(appData_ + QStringLiteral("/work"));
    // A file left by an earlier run in the same folder would let waitUntilSeen find its old keys
    // at once.
    QFile::remove(outFile_);
    process_ = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("APPDATA"), appData_);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), display_.isEmpty() ? QStringLiteral("offscreen") : QStringLiteral("xcb"));
    if (!display_.isEmpty())
        env.insert(QStringLiteral("DISPLAY"), display_);
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("nb_NO.UTF-8"));
    env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(UTTAK_USER_DRIVER));
    env.insert(QStringLiteral("UTTAK_DRIVER"), scenario_);
    env.insert(QStringLiteral("UTTAK_DRIVER_OUT"), outFile_);
    env.insert(QStringLiteral("UTTAK_DRIVER_LOGIN"), login_);
    env.insert(QStringLiteral("UTTAK_DRIVER_SHOT"), shot_);
    process_->setProcessEnvironment(env);
    process_->setWorkingDirectory(appData_ + QStringLiteral("/work"));
    process_->setProcessChannelMode(QProcess::MergedChannels);
    process_->start(QStringLiteral(UTTAK_BINARY), {});
}

bool UserRun::finish()
{
    // The driver gives up after 60 s and closes the program; this is the last resort.
    if (!process_->waitForFinished(90000)) {
        process_->kill();
        process_->waitForFinished(5000);
    }
    output_ = process_->readAll();
    readSeen();
    return process_->exitStatus() == QProcess::NormalExit && process_->exitCode() == 0;
}

int UserRun::exitCode() const
{
    // -1 stands for a program never started or one that crashed, so neither can pass for a real
    // code.
    return process_ && process_->exitStatus() == QProcess::NormalExit ? process_->exitCode() : -1;
}

bool UserRun::waitUntilSeen(const QString& key, int timeoutMs)
{
    QDeadlineTimer until(timeoutMs);
    for (;;) {
        // The state is taken before the file is read: a program that had ended by then can write
        // no more, so this read is the last one needed. The other way round, a key written between
        // the read and the exit would be missed.
        const bool ended = process_->state() == QProcess::NotRunning;
        readSeen();
        if (values_.contains(key))
            return true;
        if (ended || until.hasExpired())
            return false;
        // Serves as a pause of at most 50 ms that is cut short when the program ends, and lets
        // QProcess notice that end without an event loop.
        process_->waitForFinished(50);
    }
}

void UserRun::readSeen()
{
    lines_.clear();
    failures_.clear();
    values_.clear();
    QFile f(outFile_);
    if (!f.open(QIODevice::ReadOnly))
        return;
    for (const QString& line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        lines_ << line;
        // Taken out before the search for "=", since the reason in a failure may hold one.
        if (line.startsWith(QLatin1String("FAIL "))) {
            failures_ << line;
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Splits at the first "=", so "a=b=c" gives key a with value "b=c"; a key written twice
        // keeps its last value.
        if (eq > 0)
            values_.insert(line.left(eq), line.mid(eq + 1));
    }
}

std::string UserRun::report() const
{
    QString text = QStringLiteral("scenario ") + scenario_ + QStringLiteral(", exit ")
                   + QString::number(process_ ? process_->exitCode() : -1) + QStringLiteral("\n--- driver:\n")
                   + lines_.join(QLatin1Char('\n')) + QStringLiteral("\n--- program output:\n")
                   + QString::fromLocal8Bit(output_);
    return text.toStdString();
}
