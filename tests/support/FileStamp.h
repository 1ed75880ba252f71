#pragma once
#include <QByteArray>
#include <QFile>
#include <QString>

#include <fcntl.h>
#include <ostream>
#include <sys/stat.h>

// What writing a file changes: its bytes, its inode (a file replaced through a
// temporary one is a new inode) and its modification time to the nanosecond.
// Age() first puts the time far back, so that even a write within the clock
// tick the file was made in shows. A missing file gives a stamp of its own.
struct FileStamp {
    bool exists = false;
    QByteArray bytes;
    quint64 inode = 0;
    qint64 seconds = 0;
    qint64 nanoseconds = 0;

    static FileStamp Of(const QString& path)
    {
        FileStamp s;
        struct stat st {};
        if (::stat(QFile::encodeName(path).constData(), &st) != 0)
            return s;
        s.exists = true;
        s.inode = st.st_ino;
        s.seconds = st.st_mtim.tv_sec;
        s.nanoseconds = st.st_mtim.tv_nsec;
        QFile f(path);
        if (f.open(QIODevice::ReadOnly))
            s.bytes = f.readAll();
        return s;
    }

    // Sets the file's modification time to one in 2001; false when it cannot.
    static bool Age(const QString& path)
    {
        const timespec times[2] = {{1000000000, 0}, {1000000000, 0}};
        return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0;
    }

    bool operator==(const FileStamp&) const = default;
};

inline void PrintTo(const FileStamp& s, std::ostream* os)
{
    if (!s.exists) {
        *os << "(no file)";
        return;
    }
    QByteArray bytes = s.bytes;
    bytes.replace("\r", "\\r").replace("\n", "\\n");
    *os << "inode " << s.inode << ", modified " << s.seconds << "." << s.nanoseconds << ", bytes \""
        << bytes.toStdString() << '"';
}
