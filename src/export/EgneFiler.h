#pragma once
#include <QByteArray>
#include <QHash>
#include <QString>

// The files the program has written in a folder, by name with the SHA-256 of
// what it wrote, kept in the folder's ".uttak-filer" (as sha256sum writes
// them). A file that is not on the list, or that has changed since, is the
// firm's own: the program neither replaces nor deletes it. A missing or
// unreadable list means the program wrote nothing there.
class EgneFiler {
public:
    static const QString kListe;

    explicit EgneFiler(const QString& folder);

    // The program may write name: no file of that name is there (a folder
    // of that name is left to the write, which fails and says so), or the
    // file there is the program's own as it wrote it.
    bool ledig(const QString& name) const;
    void skrevet(const QString& name, const QByteArray& sha256);
    // The program's own file name is deleted; a file of anyone else stays.
    // False after the message when it could not be deleted.
    bool slett(const QString& name);
    // The list, whole, when it changed; false after the message.
    bool lagre();

private:
    QString path(const QString& name) const;
    bool egen(const QString& name) const;

    QString folder_;
    QHash<QString, QByteArray> liste_;
    bool endret_ = false;
};
