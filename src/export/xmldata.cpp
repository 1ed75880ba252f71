#include "export/xmldata.h"

#include "app/kt_reg.h"
#include "app/textfil.h"
#include "export/ExportFile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

namespace {

constexpr int kMaxLength = 255; // characters of a name or value
constexpr int kMaxTabs = 11;
constexpr qsizetype kBlock = 1 << 16;

// The first 255 characters; a character outside the 16-bit range counts as one
// and is never split.
QStringView limited(QStringView s)
{
    if (s.size() <= kMaxLength)
        return s;
    qsizetype at = 0;
    for (int n = 0; n < kMaxLength && at < s.size(); ++n)
        at += (s[at].isHighSurrogate() && at + 1 < s.size() && s[at + 1].isLowSurrogate()) ? 2 : 1;
    return s.left(at);
}

// How a character with a meaning in markup stands in a value.
std::string_view escapeOf(char16_t c)
{
    switch (c) {
    case '&': return "&amp;";
    case '<': return "&lt;";
    case '>': return "&gt;";
    case '"': return "&quot;";
    case '\'': return "&apos;";
    // As references, so a reader gives back the very line breaks and tabs.
    case '\t': return "&#9;";
    case '\n': return "&#10;";
    case '\r': return "&#13;";
    default: return {};
    }
}

// The text in UTF-8 at p, which has room for 6 bytes a character (the most
// one becomes, "&quot;"); with escape, markup characters as references and the
// control characters that XML 1.0 cannot hold at all left out. Answers the end.
char* putUtf8(char* p, QStringView text, bool escape)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        if (c < 0x80) {
            if (const std::string_view e = escape ? escapeOf(char16_t(c)) : std::string_view(); !e.empty())
                p = std::copy(e.begin(), e.end(), p);
            else if (!escape || c >= 0x20)
                *p++ = char(c);
            continue;
        }
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            c = QChar::surrogateToUcs4(char16_t(c), text[++i].unicode());
        else if (QChar::isSurrogate(c))
            c = 0xFFFD; // half a pair is no character
        if (c < 0x800) {
            *p++ = char(0xC0 | (c >> 6));
        } else if (c < 0x10000) {
            *p++ = char(0xE0 | (c >> 12));
            *p++ = char(0x80 | ((c >> 6) & 0x3F));
        } else {
            *p++ = char(0xF0 | (c >> 18));
            *p++ = char(0x80 | ((c >> 12) & 0x3F));
            *p++ = char(0x80 | ((c >> 6) & 0x3F));
        }
        *p++ = char(0x80 | (c & 0x3F));
    }
    return p;
}

constexpr qsizetype kNumberLength = 23;

// " 1.25000000000000E+0002" at p; std::to_chars is exact and never follows
// the C library's locale.
char* putNumber(char* p, double value)
{
    if (std::isnan(value))
        return std::copy_n("NAN", 3, p);
    if (std::isinf(value))
        return value > 0 ? std::copy_n("INF", 3, p) : std::copy_n("-INF", 4, p);
    char digits[32];
    const char* end = std::to_chars(digits, digits + sizeof digits, std::fabs(value), std::chars_format::scientific, 14).ptr;
    const char* e = std::find(static_cast<const char*>(digits), end, 'e');
    int exponent = 0;
    std::from_chars(e + (e[1] == '+' ? 2 : 1), end, exponent);
    *p++ = value < 0 ? '-' : ' ';
    p = std::copy(static_cast<const char*>(digits), e, p);
    *p++ = 'E';
    *p++ = exponent < 0 ? '-' : '+';
    exponent = std::abs(exponent);
    for (int i = 3; i >= 0; --i, exponent /= 10)
        p[i] = char('0' + exponent % 10);
    return p + 4;
}

char* putTag(char* p, QStringView name, bool end)
{
    *p++ = '<';
    if (end)
        *p++ = '/';
    p = putUtf8(p, name, false);
    *p++ = '>';
    return p;
}

qsizetype tagRoom(QStringView name)
{
    return 3 + 6 * name.size();
}

// The lines go to the file in blocks: a write a line costs more than making it.
bool flush(XmlWriterState& x)
{
    const bool ok = x.file->write(x.block);
    x.block.resize(0);
    return ok;
}

// One line at the current depth: the tabs, what put writes in at most room
// bytes, CR LF. Each line is made in place at the end of the block.
template <class Put>
bool writeLine(qsizetype room, Put put)
{
    XmlWriterState& x = XmlState();
    if (!x.file || x.file->failed())
        return false;
    const qsizetype at = x.block.size();
    x.block.resize(at + kMaxTabs + room + 2);
    char* p = std::fill_n(x.block.data() + at, std::min(x.depth() + 1, kMaxTabs), '\t');
    p = put(p);
    *p++ = '\r';
    *p++ = '\n';
    x.block.resize(p - x.block.constData());
    return x.block.size() < kBlock || flush(x);
}

bool tagLine(QStringView name, bool end)
{
    return writeLine(tagRoom(name), [&](char* p) { return putTag(p, name, end); });
}

// Start tag, value, end tag on one line.
template <class Put>
bool element(const QString& name, qsizetype valueRoom, Put putValue)
{
    const QStringView tag = limited(name);
    return writeLine(2 * tagRoom(tag) + valueRoom, [&](char* p) {
        p = putTag(p, tag, false);
        p = putValue(p);
        return putTag(p, tag, true);
    });
}

// A line of the document's own without indentation.
void appendRootTag(QByteArray& out, QStringView name, bool end)
{
    const qsizetype at = out.size();
    out.resize(at + tagRoom(name) + 2);
    char* p = putTag(out.data() + at, name, end);
    *p++ = '\r';
    *p++ = '\n';
    out.resize(p - out.constData());
}

} // namespace

XmlWriterState::XmlWriterState() = default;
XmlWriterState::~XmlWriterState() = default;
XmlWriterState::XmlWriterState(XmlWriterState&&) noexcept = default;
XmlWriterState& XmlWriterState::operator=(XmlWriterState&&) noexcept = default;

XmlWriterState& XmlState()
{
    static XmlWriterState state;
    return state;
}

void ResetXml()
{
    XmlState() = XmlWriterState();
}

void XmlLogError(int code, const QString& text)
{
    if (Env().verboseLog)
        WriteLog(QStringLiteral("XML: ") + QString::number(code) + QLatin1Char(' ') + text);
}

bool XmlStart(const QString& fileName, const QString& rootName)
{
    XmlWriterState& x = XmlState();
    x.file = std::make_unique<ExportFile>();
    x.open.clear();
    x.block.resize(0);
    x.rootName = limited(rootName).toString();
    if (!x.file->create(fileName)) {
        x.file.reset();
        if (x.errorHook)
            x.errorHook(7002, QStringLiteral("Kan ikke lage ") + fileName);
        return false;
    }
    x.block = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\r\n";
    if (!x.rootName.isEmpty())
        appendRootTag(x.block, x.rootName, false);
    return true;
}

bool XmlOpen(const QString& name)
{
    const bool ok = tagLine(limited(name), false);
    XmlState().open.push_back(limited(name).toString());
    return ok;
}

bool XmlClose(const QString& name)
{
    XmlWriterState& x = XmlState();
    if (x.open.empty() && name.isEmpty())
        return false; // nothing to close
    const QString closed = name.isEmpty() ? x.open.back() : name;
    if (!x.open.empty())
        x.open.pop_back();
    return tagLine(limited(closed), true);
}

bool XmlElement(const QString& name, const QString& value)
{
    const QStringView text = limited(value);
    return element(name, 6 * text.size(), [&](char* p) { return putUtf8(p, text, true); });
}

bool XmlNumber(const QString& name, double value)
{
    return element(name, kNumberLength, [&](char* p) { return putNumber(p, value); });
}

bool XmlEnd()
{
    XmlWriterState& x = XmlState();
    if (!x.file || x.file->failed()) {
        XmlCancel();
        return false; // the failed write has said why; the old file stays
    }
    if (!x.rootName.isEmpty())
        appendRootTag(x.block, x.rootName, true);
    const bool written = flush(x);
    std::unique_ptr<ExportFile> file = std::move(x.file);
    XmlCancel();
    if (!written)
        return false;
    if (!file->commit()) {
        if (x.errorHook)
            x.errorHook(7004, QStringLiteral("Feil under lukking av fil"));
        return false;
    }
    return true;
}

void XmlCancel()
{
    XmlWriterState& x = XmlState();
    x.file.reset();
    x.rootName.clear();
    x.open.clear();
    x.block.resize(0);
}

QString XmlNumberText(double value)
{
    char text[kNumberLength];
    return QString::fromLatin1(text, putNumber(text, value) - text);
}
