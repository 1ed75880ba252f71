#pragma once
#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

// An INI document in memory. Section and key names match without regard to case;
// the first of duplicate keys wins. Lines that are no key line are kept as they
// are, so a rewrite never drops what another program of the suite put there.
//
// Every name and value stays on its own line: a line break in a value becomes
// a space, and so do the characters that would end a name early ("=" in a
// key, "]" in a section name); a key loses a leading "[" or ";", which would
// read back as a section header or a comment. Reads clean names the same way,
// so what was written is found again.
class IniDocument {
public:
    static IniDocument parse(const QString& text);
    QString serialize() const;

    // A missing file gives an empty document. The file is in the Windows
    // Western code page; one that starts with a UTF-8 byte-order mark is read
    // as UTF-8 (and written back in the code page).
    static IniDocument load(const QString& path);

    enum class SaveResult { Written, ReadOnly, Failed };
    enum class SaveWay {
        Replaced,       // through a temporary file beside the target
        InPlace,        // no temporary file could be made there: the file itself rewritten
        InPlaceFailed,  // that rewrite failed and the previous contents are back
        InPlaceDamaged, // that rewrite failed and the previous contents could not be put back
    };
    // Writes to a temporary file beside the target and renames it over the old
    // one, so a failure leaves the previous file whole. Where no temporary file
    // can be made (a folder the user may not write to), an existing file is
    // rewritten in place, its previous contents kept in memory until the new
    // ones are on disk. A read-only file is never touched. way, when given,
    // says which way it went.
    SaveResult save(const QString& path, SaveWay* way = nullptr) const;

    bool contains(const QString& section, const QString& key) const;
    QString value(const QString& section, const QString& key) const;
    // A key with nothing left after cleaning is not written. The value is kept
    // without the blanks round it, as a read of the file gives it back.
    void setValue(const QString& section, const QString& key, const QString& value);
    // Takes every line of the key out of the section.
    void remove(const QString& section, const QString& key);
    // Counts the changes: a value written as it stood is no change.
    quint64 revision() const { return revision_; }
    QStringList sectionNames() const;
    QStringList keys(const QString& section) const;

private:
    struct Line {
        QString key;   // empty for a line kept verbatim
        QString value; // or the verbatim text
    };
    struct Section {
        QString name;
        std::vector<Line> lines;
        QHash<QString, int> index; // folded key -> first line
    };
    static QString fold(const QString& name) { return name.toLower(); }
    static QString keyName(const QString& key);
    static QString sectionName(const QString& section);
    static QString lineText(const Line& line);
    const Section* find(const QString& section) const;
    Section& findOrAdd(const QString& section);
    static void addLine(Section& s, Line line);

    std::vector<Line> preamble_; // lines before the first section header
    std::vector<Section> sections_;
    QHash<QString, int> sectionIndex_;
    quint64 revision_ = 0;
};

// Windows' read-only attribute: the owner may not write the file.
bool IsReadOnlyOnDisk(const QString& path);
