/*
 * Decides whether a program file may be started by testing first the file and then its folder; the
 * first test that fails supplies the text returned.
 */
#include "app/platform/TrustedFile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Whoever may write a file or a folder may put another program in its place.
QString OwnershipProblem(const struct stat& st)
{
    if (st.st_uid != ::geteuid() && st.st_uid != 0)
        return QStringLiteral("eies av en annen bruker");
    // Mode 0755 has neither bit set; 0775 has the group bit and 0757 the one for others, and both
    // are refused.
    if (st.st_mode & (S_IWGRP | S_IWOTH))
        return QStringLiteral("kan endres av andre brukere");
    return {};
}

QString SystemError()
{
    // Reads errno, so it has to be called before another system call can change it.
    return QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

QString WhyNotTrusted(const QString& file)
{
    const QByteArray name = QFile::encodeName(file);
    struct stat st {};
    // lstat looks at a link itself, so a link fails the regular-file test. The folder is read with
    // stat further down and may be reached through a link.
    if (::lstat(name.constData(), &st) != 0)
        return QStringLiteral("kan ikke leses (") + SystemError() + QLatin1Char(')');
    if (!S_ISREG(st.st_mode))
        return QStringLiteral("er ikke en vanlig fil");
    if (QString problem = OwnershipProblem(st); !problem.isEmpty())
        return problem;
    if (::access(name.constData(), X_OK) != 0)
        return QStringLiteral("kan ikke kjøres");

    const QString folder = QFileInfo(file).absolutePath();
    if (::stat(QFile::encodeName(folder).constData(), &st) != 0)
        return QStringLiteral("ligger i en mappe som ikke kan leses (") + SystemError() + QLatin1Char(')');
    if (QString problem = OwnershipProblem(st); !problem.isEmpty())
        return QStringLiteral("ligger i mappen ") + folder + QStringLiteral(" som ") + problem;
    return {};
}
