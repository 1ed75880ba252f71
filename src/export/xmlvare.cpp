/*
 * Writes the item register as an XML price list, one "vare" element for each item walked. The
 * weights are gathered first, from a second table on the same engine, into a map by item number,
 * and the walk over the register looks them up as it writes. The document is started before either
 * read, so each way out after that goes through XmlCancel or XmlEnd. The menu entry puts a file
 * dialog and a progress display around the same export.
 */
#include "export/xmlvare.h"

#include "app/WindowSystem.h"
#include "app/kt_reg.h"
#include "data/engine/Table.h"
#include "data/tabell/Tableuni.h"
#include "export/EksportFremdrift.h"
#include "export/ExportSaveDialog.h"
#include "export/RegisterWalk.h"
#include "export/xmldata.h"

#include <QHash>

namespace {

// "Vekt" of every additional record of the register's database by item
// number, read at once: moving the detail item by item costs a query each.
bool ReadWeights(const Table& varer, QHash<QString, double>& weights)
{
    Table extra(varer.engine());
    extra.databaseName = varer.databaseName;
    extra.tableName = QStringLiteral("Varer2");
    extra.readOnly = true;
    if (!extra.open()) {
        TableError(0, QStringLiteral("Kan ikke åpne tabellen"), extra.tableName, extra.lastError());
        return false;
    }
    const int nr = extra.def()->fieldIndex(QStringLiteral("Varenr"));
    const int vekt = extra.def()->fieldIndex(QStringLiteral("Vekt"));
    // Just two columns are asked for, yet nr and vekt still index r.values by their place in the
    // table's definition.
    const bool read = extra.scan(false, [&](const Table::Row& r) {
        const QString key = r.values[size_t(nr)].toText();
        // An item has one; should there be more, the first counts.
        if (!weights.contains(key))
            weights.insert(key, r.values[size_t(vekt)].toFloat());
        return true;
    }, {nr, vekt});
    if (!read)
        TableError(0, QStringLiteral("Kan ikke lese tabellen"), extra.tableName, extra.lastError());
    return read;
}

} // namespace

bool XmlVarePrisliste(Table& varer, const QString& fileName, Fremdrift* fremdrift)
{
    if (!XmlStart(fileName, QStringLiteral("varer")))
        return false;
    BusyCursor busy;
    QHash<QString, double> weights;
    // The && keeps the order: the walk starts only with the weights complete, and a failed read of
    // them ends in the same cancel as a failed walk.
    const bool walked = ReadWeights(varer, weights)
                        && WalkRegister(varer,
                                        {QStringLiteral("Varenr"), QStringLiteral("Tekst"), QStringLiteral("Interntekst"),
                                         QStringLiteral("Utpris")},
                                        [&](const std::vector<const Value*>& v) {
                                            // v follows the order of the field names above, so the
                                            // two must change together: v[0] is "Varenr", v[3] is
                                            // "Utpris".
                                            const QString nr = v[0]->toText();
                                            // The first write that fails skips the rest of the
                                            // item and makes the callback return false.
                                            return XmlOpen(QStringLiteral("vare")) && XmlElement(QStringLiteral("varenr"), nr)
                                                   && XmlElement(QStringLiteral("tekst"), v[1]->toText())
                                                   && XmlElement(QStringLiteral("tekst2"), v[2]->toText())
                                                   && XmlNumber(QStringLiteral("utpris"), v[3]->toFloat())
                                                   && XmlNumber(QStringLiteral("vekt"), weights.value(nr, 0.0))
                                                   && XmlClose(QStringLiteral("vare"));
                                        },
                                        fremdrift);
    if (!walked) {
        XmlCancel();
        return false;
    }
    return XmlEnd();
}

bool XmlUtpris(QWidget* parent, Table& varer)
{
    const QString name = AskExportFileName(parent, skarvonapath(QStringLiteral("XML")) + QStringLiteral("varer.xml"),
                                           QStringLiteral("XML-filer (*.xml);;Alle filer (*)"), QStringLiteral("xml"));
    // An empty name means no file was chosen, and the && then keeps the export from starting.
    return !name.isEmpty()
           && EksportMedFremdrift(parent, name, [&](Fremdrift* f) { return XmlVarePrisliste(varer, name, f); });
}
