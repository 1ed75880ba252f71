#include "export/xmldata.h"

#include "app/kt_reg.h"
#include "app/textfil.h"
#include "export/ExportFile.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr int kMaxLength = 255; // characters of a name or value
constexpr int kMaxTabs = 11;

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

const char* escapeOf(QChar c)
{
    switch (c.unicode()) {
    case '&': return "&amp;";
    case '<': return "&lt;";
    case '>': return "&gt;";
    case '"': return "&quot;";
    case '\'': return "&apos;";
    // As references, so a reader gives back the very line breaks and tabs.
    case '\t': return "&#9;";
    case '\n': return "&#10;";
    case '\r': return "&#13;";
    default: return nullptr;
    }
}

// Control characters other than those above cannot stand in XML 1.0 at all.
bool unwritable(QChar c)
{
    return c.unicode() < 0x20;
}

void appendEscaped(QByteArray& out, QStringView value)
{
    qsizetype from = 0;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c.unicode() > '>' || (!escapeOf(c) && !unwritable(c)))
            continue;
        out += value.mid(from, i - from).toUtf8();
        if (const char* e = escapeOf(c))
            out += e;
        from = i + 1;
    }
    out += value.mid(from).toUtf8();
}

bool writeLine(const QByteArray& line)
{
    XmlWriterState& x = XmlState();
    return x.file && x.file->write(line);
}

QByteArray indent()
{
    return QByteArray(std::min(XmlState().depth() + 1, kMaxTabs), '\t');
}

QByteArray tag(const QString& name, bool end)
{
    return (end ? "</" : "<") + limited(name).toUtf8() + '>';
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
    x.rootName = limited(rootName).toString();
    if (!x.file->create(fileName)) {
        x.file.reset();
        if (x.errorHook)
            x.errorHook(7002, QStringLiteral("Kan ikke lage ") + fileName);
        return false;
    }
    QByteArray head = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\r\n";
    if (!x.rootName.isEmpty())
        head += tag(x.rootName, false) + "\r\n";
    return writeLine(head);
}

bool XmlOpen(const QString& name)
{
    const bool ok = writeLine(indent() + tag(name, false) + "\r\n");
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
    return writeLine(indent() + tag(closed, true) + "\r\n");
}

bool XmlElement(const QString& name, const QString& value)
{
    QByteArray line = indent() + tag(name, false);
    appendEscaped(line, limited(value));
    line += tag(name, true) + "\r\n";
    return writeLine(line);
}

bool XmlNumber(const QString& name, double value)
{
    return XmlElement(name, XmlNumberText(value));
}

bool XmlEnd()
{
    XmlWriterState& x = XmlState();
    std::unique_ptr<ExportFile> file = std::move(x.file);
    const QString root = std::exchange(x.rootName, QString());
    x.open.clear();
    if (!file || file->failed())
        return false; // the failed write has said why; the old file stays
    if (!root.isEmpty() && !file->write(tag(root, true) + "\r\n"))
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
}

QString XmlNumberText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    // Qt's own conversion: the C library's would follow the locale's decimal sign.
    const QByteArray digits = QByteArray::number(std::fabs(value), 'e', 14); // "1.25000000000000e+02"
    const qsizetype e = digits.indexOf('e');
    const int exponent = digits.mid(e + 1).toInt();
    QString out;
    out.reserve(23);
    out += value < 0 ? QLatin1Char('-') : QLatin1Char(' ');
    out += QLatin1String(digits.left(e));
    out += QLatin1Char('E');
    out += exponent < 0 ? QLatin1Char('-') : QLatin1Char('+');
    out += QString::number(std::abs(exponent)).rightJustified(4, QLatin1Char('0'));
    return out;
}
