#include "export/SqlVareKonvertering.h"

#include "app/WindowSystem.h"
#include "data/engine/Table.h"
#include "data/tabell/Tableuni.h"

#include <QDateTime>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <cmath>
#include <map>

namespace {

// The fields a table of the walk must have, by name; their indexes, or an
// empty list (shown) when the definition lacks one.
std::vector<int> FieldsOf(const Table& t, const QStringList& names)
{
    // The indexes come in the order of names, not of the table definition, so the enums below can
    // pick from the result.
    std::vector<int> out;
    for (const QString& n : names) {
        const int i = t.def()->fieldIndex(n);
        if (i < 0) {
            TableError(0, QStringLiteral("Mangler feltet ") + n, t.tableName);
            return {};
        }
        out.push_back(i);
    }
    return out;
}

// Varenr is 0 and Levernr 20 both here and in VarerFelt. A field moved in only one of them still
// compiles, but its value ends up in the wrong column of product.
const QStringList kVarerFelt = {
    QStringLiteral("Varenr"), QStringLiteral("Tekst"), QStringLiteral("Spesifikasjon"), QStringLiteral("LeverVarenr"),
    QStringLiteral("Innpris"), QStringLiteral("Utpris"), QStringLiteral("Flagg"), QStringLiteral("Paaslag"),
    QStringLiteral("PaaslagProsent"), QStringLiteral("Arbeid"), QStringLiteral("Enhet"), QStringLiteral("PaaLager"),
    QStringLiteral("Minimum"), QStringLiteral("Bestillt"), QStringLiteral("Fraktpris"), QStringLiteral("Gruppe"),
    QStringLiteral("SistInn"), QStringLiteral("SistUt"), QStringLiteral("SistBestillt"), QStringLiteral("Notat"),
    QStringLiteral("Levernr")};
enum VarerFelt {
    Varenr, Tekst, Spesifikasjon, LeverVarenr, Innpris, Utpris, Flagg, Paaslag, PaaslagProsent, Arbeid, Enhet,
    PaaLager, Minimum, Bestillt, Fraktpris, Gruppe, SistInn, SistUt, SistBestillt, Notat, Levernr
};

const QStringList kTilleggFelt = {
    QStringLiteral("Varenr"), QStringLiteral("Bredde"), QStringLiteral("Høyde"), QStringLiteral("Lengde"),
    QStringLiteral("Vekt"), QStringLiteral("Tegningsfil"), QStringLiteral("Mappe"), QStringLiteral("Standard"),
    QStringLiteral("Volum")};
// TNr stands for the field Varenr, because VarerFelt already uses that name in this namespace.
enum TilleggFelt { TNr, Bredde, Hoyde, Lengde, Vekt, Tegningsfil, Mappe, Standard, Volum };

// The items' additional records (Varer2, at most one per item) by item
// number, read once: moving the detail with each item would cost a query each.
using Tillegg = std::vector<Value>; // by TilleggFelt

// Reads through a Table of its own on the same engine and database, so the register's cursor and
// view are not involved. False comes after an error has stopped the reading; an item without a
// record is simply absent from out.
bool LesTillegg(Table& varer, QHash<QString, Tillegg>& out)
{
    Table t(varer.engine());
    t.databaseName = varer.databaseName;
    t.tableName = QStringLiteral("Varer2");
    t.readOnly = true;
    if (!OpenTable(t))
        return false;
    const std::vector<int> felt = FieldsOf(t, kTilleggFelt);
    if (felt.empty())
        return false;
    const bool ok = t.scan(false, [&](const Table::Row& r) {
        const QString nr = r.values[size_t(felt[TNr])].toText();
        // Should an item number occur twice, the first record of the scan is kept.
        if (!out.contains(nr)) {
            Tillegg v;
            for (int f : felt)
                v.push_back(r.values[size_t(f)]);
            out.insert(nr, std::move(v));
        }
        return true;
    }, felt);
    if (!ok)
        TableError(0, QStringLiteral("Kan ikke lese tabell"), t.tableName, t.lastError());
    return ok;
}

// One row of product: the columns the item gives a value, in order. An empty
// field of the item gives '' or 0, never NULL: the shop's table requires its
// dates, and a strict server refuses a row without them.
class ProductRad {
public:
    // A null QString would be bound as NULL.
    void tekst(const char* c, const Value& v)
    {
        const QString text = v.toText();
        add(c, text.isNull() ? QStringLiteral("") : text);
    }
    void tall(const char* c, const Value& v) { add(c, v.toFloat()); }
    void heltall(const char* c, const Value& v) { add(c, qlonglong(v.toInteger())); }
    // A whole number of a measure: an exact half goes to the even neighbour.
    void avrundet(const char* c, const Value& v) { add(c, qlonglong(std::nearbyint(v.toFloat()))); }
    // An empty date is day 0 of the suite's day count, 30 December 1899; a
    // zero date ('0000-00-00') is refused by a server in NO_ZERO_DATE mode.
    void dato(const char* c, const Value& v)
    {
        add(c, v.isNull() ? QDateTime(QDate(1899, 12, 30), QTime(0, 0)) : v.toDateTime());
    }
    void add(const char* c, const QVariant& v)
    {
        if (!names_.isEmpty())
            names_ += QLatin1Char(',');
        names_ += QLatin1Char('`') + QLatin1String(c) + QLatin1Char('`');
        values_.push_back(v);
    }
    void clear()
    {
        names_.clear();
        values_.clear();
    }
    const QString& names() const { return names_; }
    const std::vector<QVariant>& values() const { return values_; }

private:
    QString names_;
    std::vector<QVariant> values_;
};

using Vare = std::vector<Value>; // by VarerFelt

void Fyll(ProductRad& rad, const Vare& v, const Tillegg* tillegg, const SqlVareValg& valg, const QDateTime& naa)
{
    auto felt = [&](VarerFelt n) -> const Value& { return v[size_t(n)]; };
    rad.add("updated", naa);
    rad.tekst("productcode", felt(Varenr));
    rad.tekst("producttext", felt(Tekst));
    rad.tekst("internaltext", felt(Spesifikasjon));
    rad.tekst("vendorid", felt(LeverVarenr));
    rad.tall("cost", felt(Innpris));
    rad.tall("price", felt(Utpris));
    rad.heltall("vatcode", felt(Flagg));
    rad.tall(felt(PaaslagProsent).toBoolean() ? "addpercent" : "addsum", felt(Paaslag));
    if (felt(Arbeid).toBoolean())
        rad.add("ownproduction", 1);
    rad.tekst("piece", felt(Enhet));
    rad.tall("instock", felt(PaaLager));
    rad.tall("minstock", felt(Minimum));
    rad.tall("inorder", felt(Bestillt));
    rad.tall("freight", felt(Fraktpris));
    rad.tekst("productgroup", felt(Gruppe));
    rad.dato("lastpriceupdate", felt(SistInn));
    rad.dato("firstsale", felt(SistInn));
    rad.dato("lastsale", felt(SistUt));
    rad.dato("lastorder", felt(SistBestillt));
    if (!felt(Notat).toText().isEmpty())
        rad.tekst("object_text", felt(Notat));
    // Without an additional record its fields are all empty.
    static const Tillegg kIngen(size_t(kTilleggFelt.size()));
    const Tillegg& t = tillegg ? *tillegg : kIngen;
    rad.avrundet("width", t[Bredde]);
    rad.avrundet("height", t[Hoyde]);
    rad.avrundet("deepth", t[Lengde]);
    rad.tall("weight", t[Vekt]);
    rad.tekst("drawing", t[Tegningsfil]);
    rad.tekst("object_url", t[Mappe]);
    rad.tekst("standard", t[Standard]);
    rad.tall("volume", t[Volum]);
    if (valg.publiserTilWeb) {
        rad.add("web", 1);
        rad.add("rwx_all", 5);
    }
    rad.add("rwx_group", 7);
    rad.add("rwx_user", 7);
    rad.add("user", valg.uid);
    rad.add("usergroup", valg.gid);
    if (valg.vendorId != 0)
        rad.add("vendor", valg.vendorId);
    else
        rad.heltall("vendor", felt(Levernr));
}

// Prefers the server's own message and falls back on the full text when the server gave none.
QString DatabaseWords(const QSqlError& e)
{
    const QString words = e.databaseText().simplified();
    return words.isEmpty() ? e.text().simplified() : words;
}

} // namespace

bool KonverterVarer(Table& varer, const QSqlDatabase& db, const SqlVareValg& valg, const SqlVareFremdrift& fremdrift)
{
    BusyCursor busy;
    ControlsSuspended quiet(varer);
    if ((!varer.isOpen() && !OpenTable(varer)) || !PostRecord(varer))
        return false;
    if (!db.isOpen()) {
        TableError(0, QStringLiteral("Ingen tilkobling til MySQL-databasen"), db.connectionName());
        return false;
    }
    const std::vector<int> felt = FieldsOf(varer, kVarerFelt);
    QHash<QString, Tillegg> tillegg;
    if (felt.empty() || !LesTillegg(varer, tillegg))
        return false;

    // The items are read whole before product is touched: a failed read
    // leaves it as it was, and while the rows go out the progress lets the
    // program's other windows run, which may read the same database.
    std::vector<Vare> vareliste;
    const bool read = varer.scan(false, [&](const Table::Row& r) {
        Vare v;
        v.reserve(felt.size());
        for (int f : felt)
            v.push_back(r.values[size_t(f)]);
        vareliste.push_back(std::move(v));
        return true;
    }, felt);
    if (!read) {
        TableError(0, QStringLiteral("Kan ikke lese tabell"), varer.tableName, varer.lastError());
        return false;
    }

    if (valg.tomTabellen) {
        QSqlQuery truncate(db);
        if (!truncate.exec(QStringLiteral("truncate product"))) {
            TableError(0, QStringLiteral("Kan ikke tømme tabellen"), QString::fromLatin1("product"),
                       DatabaseWords(truncate.lastError()));
            return false;
        }
    }

    // One prepared statement per set of columns; the values are always bound.
    std::map<QString, QSqlQuery> statements;
    ProductRad rad;
    const QDateTime naa = QDateTime::currentDateTime();
    const qint64 total = qint64(vareliste.size());
    for (qint64 saved = 0; saved < total;) {
        const Vare& v = vareliste[size_t(saved)];
        rad.clear();
        const auto t = tillegg.constFind(v[Varenr].toText());
        Fyll(rad, v, t == tillegg.constEnd() ? nullptr : &*t, valg, naa);
        auto [it, made] = statements.try_emplace(rad.names(), db);
        QSqlQuery& q = it->second;
        bool ok = !made || q.prepare(QStringLiteral("INSERT INTO product (") + rad.names() + QStringLiteral(") VALUES (")
                                     + QStringLiteral("?,").repeated(int(rad.values().size())).chopped(1)
                                     + QLatin1Char(')'));
        for (size_t i = 0; ok && i < rad.values().size(); ++i)
            q.bindValue(int(i), rad.values()[i]);
        if (!ok || !q.exec()) {
            TableError(0, QStringLiteral("Kan ikke lagre varen i product:"), v[Varenr].toText(),
                       DatabaseWords(q.lastError()));
            return false;
        }
        ++saved;
        if (fremdrift && !fremdrift(saved, total))
            return true;
    }
    return true;
}
