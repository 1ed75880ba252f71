#pragma once
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class ExportFile;

// A streaming XML writer: one document at a time, one element a line, CR LF,
// UTF-8 throughout. Values are escaped, so the file always parses, and cut
// to 255 characters. A line at depth d is indented by d + 1 tabs (at most 11);
// the declaration and the root's tags are not.

// Called with 7002 when the file cannot be made, 7004 when it cannot be closed.
using XmlErrorHook = std::function<void(int code, const QString& text)>;
// The default hook: the log line "XML: <code> <text>" when verbose logging is on.
void XmlLogError(int code, const QString& text);

// The writer's state; XmlStart and the rest act on XmlState().
struct XmlWriterState {
    std::unique_ptr<ExportFile> file; // the document being written
    QString rootName;
    std::vector<QString> open;        // elements opened and not closed, innermost last
    XmlErrorHook errorHook = XmlLogError;
    QByteArray block;                 // lines not yet handed to the file

    XmlWriterState();
    ~XmlWriterState();
    XmlWriterState(XmlWriterState&&) noexcept;
    XmlWriterState& operator=(XmlWriterState&&) noexcept;
    int depth() const { return int(open.size()); }
};
XmlWriterState& XmlState();
// A fresh writer: a document being written is dropped and the default hook is back.
void ResetXml();

// Creates the file and writes the declaration and the root's start tag; false
// (after the "FEIL" box and the hook's 7002) when the file cannot be made.
bool XmlStart(const QString& fileName, const QString& rootName);
// Each false once a write has failed (said in the "FEIL" box); the document
// is then dropped at XmlEnd.
bool XmlOpen(const QString& name);
// Empty: the element opened last that is still open.
bool XmlClose(const QString& name = {});
bool XmlElement(const QString& name, const QString& value);
bool XmlNumber(const QString& name, double value);
// The root's end tag, then the file takes its place; false when a write
// failed or the file could not be closed (the hook's 7004).
bool XmlEnd();
// Drops the document being written; the file that was there stays.
void XmlCancel();

// A number as the documents write it: sign (space or "-"), one digit, a point,
// 14 digits, "E", the exponent's sign and four digits: " 1.25000000000000E+0002".
QString XmlNumberText(double value);
