#pragma once
#include "app/core/Tall.h"
#include "app/core/cp1252.h"
#include "data/engine/Value.h"
#include "export/ExportFile.h"

#include <QByteArray>
#include <QLocale>
#include <QString>
#include <algorithm>
#include <charconv>
#include <cmath>

// The lines of a delimited list in the Windows Western code page, handed to
// the file in blocks: a write a line costs more than making the line. Each
// export of a list for a spreadsheet writes through it.
class CsvLines {
public:
    CsvLines(ExportFile& file, const QString& separator)
        : file_(file), separator_(cp1252::encode(separator)), locale_(QLocale::system())
    {
        locale_.setNumberOptions(QLocale::OmitGroupSeparator);
        point_ = cp1252::encode(locale_.decimalPoint());
        exponent_ = cp1252::encode(locale_.exponential());
        asciiDigits_ = locale_.zeroDigit() == QLatin1String("0");
    }

    // A field as it is, quoted when it holds the separator, a quote or a line break.
    void text(const QString& text)
    {
        // Most texts are ASCII, the same bytes in the code page: no conversion.
        scratch_.resize(text.size());
        char* p = scratch_.data();
        for (const QChar c : text) {
            if (c.unicode() >= 0x80) {
                field(cp1252::encode(text));
                return;
            }
            *p++ = char(c.unicode());
        }
        field(scratch_);
    }

    // A text from outside (an item's number, text or unit, often from a
    // supplier's price file): one that begins with =, +, -, @, a tab or a
    // carriage return gets a leading apostrophe, so a spreadsheet shows it as
    // text instead of running it as a formula.
    void textNeverFormula(const QString& text)
    {
        if (!text.isEmpty() && QStringView(u"=+-@\t\r").contains(text.front()))
            this->text(QLatin1Char('\'') + text);
        else
            this->text(text);
    }

    // A number in the user's locale in general form (12,5; 100), up to 15
    // significant digits, no thousands separator; empty for an empty field.
    void number(const Value& v)
    {
        if (v.isNull()) {
            field({});
            return;
        }
        const double x = v.toFloat();
        // The locale's own conversion costs more than the rest of the line. A
        // normal number whose shortest exact form has at most 15 digits reads
        // the same from those digits, laid out as the general form does.
        char buf[40];
        const auto [end, failed] = std::to_chars(buf, buf + sizeof buf, std::fabs(x), std::chars_format::scientific);
        const char* e = std::find(static_cast<const char*>(buf), static_cast<const char*>(end), 'e');
        char digits[20];
        int n = 0;
        for (const char* p = buf; p < e && n < 16; ++p)
            if (*p != '.')
                digits[n++] = *p;
        if (!asciiDigits_ || failed != std::errc() || n > 15 || !(std::isnormal(x) || x == 0)) {
            text(tall::tekst(x, 'g', 15));
            return;
        }
        int exponent = 0;
        std::from_chars(e + (e[1] == '+' ? 2 : 1), static_cast<const char*>(end), exponent);
        scratch_.resize(0);
        if (x < 0)
            scratch_ += '-';
        if (exponent < -4 || exponent >= 15) {
            scratch_ += digits[0];
            if (n > 1) {
                scratch_ += point_;
                scratch_.append(digits + 1, n - 1);
            }
            scratch_ += exponent_;
            scratch_ += exponent < 0 ? '-' : '+';
            if (std::abs(exponent) < 10)
                scratch_ += '0';
            scratch_ += QByteArray::number(std::abs(exponent));
        } else if (exponent >= 0) {
            scratch_.append(digits, std::min(n, exponent + 1));
            scratch_.append(std::max(0, exponent + 1 - n), '0');
            if (n > exponent + 1) {
                scratch_ += point_;
                scratch_.append(digits + exponent + 1, n - exponent - 1);
            }
        } else {
            scratch_ += '0';
            scratch_ += point_;
            scratch_.append(-exponent - 1, '0');
            scratch_.append(digits, n);
        }
        field(scratch_);
    }

    bool endLine()
    {
        block_ += "\r\n";
        fieldsInLine_ = 0;
        return block_.size() < kBlock || flush();
    }

    bool flush()
    {
        const bool ok = file_.write(block_);
        block_.resize(0);
        return ok;
    }

private:
    static constexpr qsizetype kBlock = 1 << 16;

    void field(const QByteArray& field)
    {
        if (fieldsInLine_++ > 0)
            block_ += separator_;
        const bool quoted = (!separator_.isEmpty() && field.contains(separator_)) || field.contains('"')
                            || field.contains('\n') || field.contains('\r');
        if (!quoted) {
            block_ += field;
            return;
        }
        block_ += '"';
        block_ += QByteArray(field).replace("\"", "\"\"");
        block_ += '"';
    }

    ExportFile& file_;
    QByteArray separator_, point_, exponent_;
    QLocale locale_;
    bool asciiDigits_ = true;
    int fieldsInLine_ = 0;
    QByteArray scratch_; // the field being made, kept for its room
    QByteArray block_;
};
