/*
 * Turns INI text into sections of lines and back, and moves it between memory and disk. A lookup
 * goes from the folded section name to a position in sections_, then from the folded key to a
 * position in that section's lines, so lines are added through addLine and sections through
 * findOrAdd to keep both in step. Only setValue and remove raise the revision, which leaves a
 * freshly read document at 0.
 */
#include "app/core/IniDocument.h"

#include "app/core/cp1252.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

#include <unistd.h>

namespace {

QString oneLine(QString text)
{
    text.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

// Puts bytes at the start of an open file, cuts it there and waits for the disk.
bool putAll(QFile& f, const QByteArray& bytes)
{
    // The cut matters when the new contents are shorter than the old. flush hands Qt's data to the
    // system before fsync waits for the disk, and the chain stops at the first step that fails.
    return f.seek(0) && f.write(bytes) == bytes.size() && f.resize(bytes.size()) && f.flush()
           && ::fsync(f.handle()) == 0;
}

// Rewrites an existing file through its own handle. The previous contents
// stay in memory and go back when the new ones do not all reach the disk.
IniDocument::SaveWay writeInPlace(const QString& path, const QByteArray& bytes)
{
    using Way = IniDocument::SaveWay;
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite | QIODevice::ExistingOnly | QIODevice::Unbuffered))
        return Way::InPlaceFailed;
    const QByteArray previous = f.readAll();
    // Without a complete copy there is nothing to put back, so it gives up here, before the first
    // write, and leaves the file's contents alone.
    if (f.error() != QFileDevice::NoError || previous.size() != f.size())
        return Way::InPlaceFailed;
    if (putAll(f, bytes)) {
        f.close();
        return f.error() == QFileDevice::NoError ? Way::InPlace : Way::InPlaceDamaged;
    }
    f.unsetError();
    const bool restored = putAll(f, previous);
    f.close();
    return restored && f.error() == QFileDevice::NoError ? Way::InPlaceFailed : Way::InPlaceDamaged;
}

} // namespace

IniDocument IniDocument::parse(const QString& text)
{
    IniDocument doc;
    Section* current = nullptr;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        QString raw = lines.at(i);
        if (raw.endsWith(QLatin1Char('\r')))
            raw.chop(1);
        if (i == lines.size() - 1 && raw.isEmpty())
            break;
        const QString trimmed = raw.trimmed();
        if (trimmed.startsWith(QLatin1Char('['))) {
            const qsizetype close = trimmed.indexOf(QLatin1Char(']'));
            const QString name = (close < 0 ? trimmed.mid(1) : trimmed.mid(1, close - 1)).trimmed();
            // A repeated header gives the section already there, so its lines are joined to it.
            // Adding a section can move the others in memory, but current is replaced at the same
            // time.
            current = &doc.findOrAdd(name);
            continue;
        }
        if (trimmed.isEmpty())
            continue; // blank lines are layout, rewritten by serialize
        Line line;
        const qsizetype eq = raw.indexOf(QLatin1Char('='));
        // The first "=" splits the line, so A=b=c has the key A and the value b=c. A comment line,
        // or one with nothing before the "=", is kept verbatim with an empty key.
        if (eq > 0 && !trimmed.startsWith(QLatin1Char(';')) && !raw.left(eq).trimmed().isEmpty()) {
            line.key = raw.left(eq).trimmed();
            line.value = raw.mid(eq + 1).trimmed();
        } else {
            line.value = raw;
        }
        if (current)
            addLine(*current, line);
        else
            doc.preamble_.push_back(line);
    }
    return doc;
}

QString IniDocument::serialize() const
{
    QString out;
    const QString eol = QStringLiteral("\r\n");
    for (const Line& l : preamble_)
        out += lineText(l) + eol;
    for (const Section& s : sections_) {
        out += QLatin1Char('[') + s.name + QLatin1Char(']') + eol;
        for (const Line& l : s.lines)
            out += lineText(l) + eol;
        // parse skips blank lines, so this one does not add up over repeated loads and saves.
        out += eol;
    }
    return out;
}

QString IniDocument::lineText(const Line& line)
{
    return line.key.isEmpty() ? line.value : line.key + QLatin1Char('=') + line.value;
}

IniDocument IniDocument::load(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = f.readAll();
    static const QByteArray bom("\xEF\xBB\xBF");
    if (bytes.startsWith(bom)) {
        bytes.remove(0, bom.size());
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString text = utf8(bytes);
        // Bytes that are not valid UTF-8 despite the mark are decoded from the code page instead,
        // with the mark already taken off.
        if (!utf8.hasError())
            return parse(text);
    }
    return parse(cp1252::decode(bytes));
}

IniDocument::SaveResult IniDocument::save(const QString& path, SaveWay* way) const
{
    SaveWay unused;
    SaveWay& went = way ? *way : unused;
    went = SaveWay::Replaced;
    if (IsReadOnlyOnDisk(path))
        return SaveResult::ReadOnly;
    const QByteArray bytes = cp1252::encode(serialize());
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) {
        if (!QFileInfo::exists(path))
            return SaveResult::Failed;
        went = writeInPlace(path, bytes);
        return went == SaveWay::InPlace ? SaveResult::Written : SaveResult::Failed;
    }
    if (f.write(bytes) != bytes.size()) {
        f.cancelWriting();
        return SaveResult::Failed;
    }
    return f.commit() ? SaveResult::Written : SaveResult::Failed;
}

bool IniDocument::contains(const QString& section, const QString& key) const
{
    const Section* s = find(section);
    return s && s->index.contains(fold(keyName(key)));
}

QString IniDocument::value(const QString& section, const QString& key) const
{
    const Section* s = find(section);
    if (!s)
        return {};
    const auto it = s->index.constFind(fold(keyName(key)));
    return it == s->index.cend() ? QString() : s->lines[*it].value;
}

void IniDocument::setValue(const QString& section, const QString& key, const QString& value)
{
    const QString name = keyName(key);
    if (name.isEmpty())
        return;
    // Comes after the check on the name, so that a refused key leaves no empty section behind. Of
    // duplicate keys the first line is changed, the one that reads use.
    Section& s = findOrAdd(section);
    const auto it = s.index.constFind(fold(name));
    // As the file gives it back: a read trims the blanks round a value, so a
    // text that differs only in those is no change, and a user's file read
    // anew at every window is not rewritten each time for them.
    const QString text = oneLine(value).trimmed();
    if (it != s.index.cend()) {
        if (s.lines[*it].value == text)
            return;
        s.lines[*it].value = text;
    } else {
        addLine(s, Line{name, text});
    }
    ++revision_;
}

void IniDocument::remove(const QString& section, const QString& key)
{
    const auto found = sectionIndex_.constFind(fold(sectionName(section)));
    if (found == sectionIndex_.cend())
        return;
    Section& s = sections_[*found];
    const QString folded = fold(keyName(key));
    // Duplicates go too; otherwise the key would still be found, with the next one's value.
    const auto gone = std::erase_if(s.lines, [&folded](const Line& l) { return !l.key.isEmpty() && fold(l.key) == folded; });
    if (gone == 0)
        return;
    // Erasing shifts the lines behind, so the index is built anew: with A, B, C at 0, 1, 2,
    // removing A puts B at 0 and C at 1. The section itself stays even when empty, which keeps the
    // positions in sectionIndex_ right.
    std::vector<Line> lines = std::move(s.lines);
    s.lines.clear();
    s.index.clear();
    for (Line& l : lines)
        addLine(s, std::move(l));
    ++revision_;
}

QString IniDocument::keyName(const QString& key)
{
    QString name = oneLine(key).replace(QLatin1Char('='), QLatin1Char(' ')).trimmed();
    // Repeated because one removal can bare the next: "[;Navn" becomes ";Navn" and then "Navn".
    while (name.startsWith(QLatin1Char('[')) || name.startsWith(QLatin1Char(';')))
        name = name.mid(1).trimmed();
    return name;
}

QString IniDocument::sectionName(const QString& section)
{
    return oneLine(section).replace(QLatin1Char(']'), QLatin1Char(' ')).trimmed();
}

QStringList IniDocument::sectionNames() const
{
    QStringList names;
    for (const Section& s : sections_)
        names << s.name;
    return names;
}

QStringList IniDocument::keys(const QString& section) const
{
    QStringList out;
    if (const Section* s = find(section))
        for (const Line& l : s->lines)
            if (!l.key.isEmpty())
                out << l.key;
    return out;
}

const IniDocument::Section* IniDocument::find(const QString& section) const
{
    const auto it = sectionIndex_.constFind(fold(sectionName(section)));
    return it == sectionIndex_.cend() ? nullptr : &sections_[*it];
}

// Keeps the spelling the section was first added with. The reference holds until another section
// is added, as that may move them all.
IniDocument::Section& IniDocument::findOrAdd(const QString& section)
{
    const QString name = sectionName(section);
    const QString folded = fold(name);
    const auto it = sectionIndex_.constFind(folded);
    if (it != sectionIndex_.cend())
        return sections_[*it];
    sectionIndex_.insert(folded, int(sections_.size()));
    sections_.push_back(Section{name, {}, {}});
    return sections_.back();
}

void IniDocument::addLine(Section& s, Line line)
{
    if (!line.key.isEmpty() && !s.index.contains(fold(line.key)))
        s.index.insert(fold(line.key), int(s.lines.size()));
    s.lines.push_back(std::move(line));
}

bool IsReadOnlyOnDisk(const QString& path)
{
    const QFileInfo fi(path);
    if (!fi.exists())
        return false;
    // The owner's write bit is tested as well, since isWritable can be true for a user such as
    // root whatever the bits say.
    return !fi.isWritable() || !(fi.permissions() & QFileDevice::WriteOwner);
}
