#include "export/data_csv.h"

#include "app/Felles.h"
#include "app/WindowSystem.h"
#include "app/kt_reg.h"
#include "data/engine/Value.h"
#include "export/ExportFile.h"
#include "export/ExportSaveDialog.h"
#include "export/RegisterWalk.h"

#include <QLocale>

namespace {

// A number as the user's locale writes it in general form (12,5; 100), up to
// 15 significant digits and no thousands separator; empty for an empty field.
class CsvNumbers {
public:
    CsvNumbers() : locale_(QLocale::system())
    {
        locale_.setNumberOptions(QLocale::OmitGroupSeparator);
        // Some locales sign with U+2212, which the code page lacks.
        minus_ = locale_.negativeSign();
        if (minus_ == QLatin1String("-"))
            minus_.clear();
    }
    QString text(const Value& v) const
    {
        if (v.isNull())
            return {};
        QString s = locale_.toString(v.toFloat(), 'g', 15);
        if (!minus_.isEmpty())
            s.replace(minus_, QLatin1String("-"));
        return s;
    }

private:
    QLocale locale_;
    QString minus_;
};

void appendField(QString& line, const QString& text, const QString& separator)
{
    const bool quoted = (!separator.isEmpty() && text.contains(separator)) || text.contains(QLatin1Char('"'))
                        || text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
    if (!quoted) {
        line += text;
        return;
    }
    line += QLatin1Char('"');
    line += QString(text).replace(QLatin1Char('"'), QLatin1String("\"\""));
    line += QLatin1Char('"');
}

// Both lists: number, text, a price, stock and unit of every item (the price
// field's name is its column title); the stock list adds the total of price × stock.
bool WriteList(Table& varer, const QString& fileName, const QString& separator, const QString& priceField,
               bool withTotal)
{
    ExportFile file;
    if (!file.create(fileName))
        return false;
    BusyCursor busy;
    const QString titles[] = {QStringLiteral("Varenummer"), QStringLiteral("Tekst"), priceField,
                              QStringLiteral("Pålager"), QStringLiteral("Enhet")};
    QString line;
    for (const QString& t : titles) {
        if (!line.isEmpty())
            line += separator;
        appendField(line, t, separator);
    }
    if (!file.writeLine(line))
        return false;
    const CsvNumbers numbers;
    double total = 0;
    const bool walked = WalkRegister(
        varer, {QStringLiteral("Varenr"), QStringLiteral("Tekst"), priceField, QStringLiteral("PaaLager"), QStringLiteral("Enhet")},
        [&](const std::vector<const Value*>& v) {
            line.clear();
            appendField(line, v[0]->toText(), separator);
            line += separator;
            appendField(line, v[1]->toText(), separator);
            line += separator;
            appendField(line, numbers.text(*v[2]), separator);
            line += separator;
            appendField(line, numbers.text(*v[3]), separator);
            line += separator;
            appendField(line, v[4]->toText(), separator);
            if (withTotal)
                total += v[2]->toFloat() * v[3]->toFloat();
            return file.writeLine(line);
        });
    if (!walked)
        return false;
    if (withTotal && !file.writeLine(FormatNumber(0, 2, total)))
        return false;
    return file.commit();
}

} // namespace

bool PrislisteCsv(Table& varer, const QString& fileName, const QString& separator)
{
    return WriteList(varer, fileName, separator, QStringLiteral("Utpris"), false);
}

bool LagerlisteCsv(Table& varer, const QString& fileName, const QString& separator)
{
    return WriteList(varer, fileName, separator, QStringLiteral("Kostpris"), true);
}

bool PrislisteForRegneark(QWidget* parent, Table& varer, const QString& separator)
{
    const QString name = AskExportFileName(parent, skarvonapath(QStringLiteral("export")) + QStringLiteral("varer.csv"));
    return !name.isEmpty() && PrislisteCsv(varer, name, separator);
}

bool LagerlisteForRegneark(QWidget* parent, Table& varer, const QString& separator)
{
    const QString name = AskExportFileName(parent, skarvonapath(QStringLiteral("export")) + QStringLiteral("varelager.csv"));
    return !name.isEmpty() && LagerlisteCsv(varer, name, separator);
}
