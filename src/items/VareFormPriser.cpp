// The item editor's price arithmetic on the register record: every value is
// worked out first and then written together, so a record never holds a new
// cost price beside an old sales price.
#include "items/VareForm.h"

#include "app/IniStore.h"
#include "app/keys/RegnskapKeys.h"
#include "app/dialogs/MsgForm.h"
#include "data/StockCause.h"
#include "data/engine/Field.h"
#include "data/engine/FieldFormat.h"
#include "data/engine/Table.h"
#include "data/tabell/Tableuni.h"
#include "items/VarePris.h"
#include "widgets/DbEdit.h"

#include <QLineEdit>
#include <QLocale>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

namespace {

// Why a price could not be worked out or written; empty while all is well.
struct Feil {
    QString tekst;
    bool uferdig = false; // a typed text that is no number (yet)
    explicit operator bool() const { return !tekst.isEmpty(); }
};

// The number a box stands for: what is typed into it and not yet written, or
// else the field's value.
std::optional<double> tallI(const DbEdit* box, Feil& feil)
{
    const Field* f = box->field();
    if (!f) {
        feil.tekst = QStringLiteral("Varen kan ikke leses");
        return std::nullopt;
    }
    if (!box->modified())
        return f->asFloat();
    const std::optional<Value> v = fieldformat::parse(f->def(), box->text());
    if (!v) {
        feil.tekst = QStringLiteral("\"") + box->text() + QStringLiteral("\" er ikke et gyldig tall");
        feil.uferdig = true;
        return std::nullopt;
    }
    return v->toFloat();
}

// A check box writes its field at once, so the field is what it shows; the
// box itself may still show the item before while the editor moves on.
bool sant(Table& t, const char* name)
{
    const Field* f = t.fieldByName(QLatin1String(name));
    return f && f->asBoolean();
}

// Of two boxes over one field, the one the user typed into.
const DbEdit* enAv(const DbEdit* a, const DbEdit* b)
{
    return b->modified() ? b : a;
}

using Verdier = std::vector<std::pair<QString, double>>;

// Writes every value or none: a value too large to be stored stops all of
// them, and a field that refuses its value puts back the ones written before it.
bool skrivAlle(Table& t, const Verdier& verdier, Feil& feil)
{
    for (const auto& [navn, verdi] : verdier) {
        if (std::isfinite(verdi))
            continue;
        feil.tekst = QStringLiteral("Tallet for ") + navn + QStringLiteral(" blir for stort til å lagres");
        return false;
    }
    std::vector<std::pair<Field*, Value>> skrevet;
    for (const auto& [navn, verdi] : verdier) {
        Field* f = t.fieldByName(navn);
        const Value foer = f ? f->value() : Value();
        if (f && f->setAsFloat(verdi)) {
            skrevet.emplace_back(f, foer);
            continue;
        }
        feil.tekst = f ? t.lastError() : QStringLiteral("Feltet ") + navn + QStringLiteral(" finnes ikke");
        for (auto it = skrevet.rbegin(); it != skrevet.rend(); ++it)
            it->first->setValue(it->second);
        return false;
    }
    return true;
}

} // namespace

std::array<DbEdit*, 4> TVareForm::hovedpriser() const
{
    return {DBEInnpris, DBERabatt, DBEDirektekost, DBEPaaslag};
}

bool TVareForm::forkastHovedpriser()
{
    bool forkastet = false;
    for (DbEdit* box : hovedpriser()) {
        if (box->modified()) {
            box->reset();
            forkastet = true;
        }
    }
    return forkastet;
}

bool TVareForm::redigerVare(bool quiet)
{
    Table* t = varer();
    if (!t || !t->isOpen())
        return false;
    if (t->state() == Table::State::Edit || t->state() == Table::State::Insert)
        return true;
    return quiet ? t->edit() : EditRecord(*t);
}

bool TVareForm::OppdaterPriser(bool fromButton)
{
    Table* t = varer();
    if (!t || !t->isOpen() || (t->isEmpty() && t->state() != Table::State::Insert))
        return false;
    Feil feil;
    varepris::Hoved h;
    const auto innpris = tallI(DBEInnpris, feil);
    const auto rabatt = tallI(enAv(DBERabatt, DBELeverRabatt), feil);
    const auto direktekost = tallI(DBEDirektekost, feil);
    const auto paaslag = tallI(DBEPaaslag, feil);
    if (!feil) {
        h = {*innpris, *rabatt, *direktekost, *paaslag, sant(*t, "PaaslagProsent"), sant(*t, "IBestilling")};
        const varepris::HovedPriser p = varepris::beregn(h);
        if (redigerVare(!fromButton))
            skrivAlle(*t, {{QStringLiteral("Kostpris"), p.kostpris}, {QStringLiteral("Utpris"), p.utpris}}, feil);
        else
            return false; // the edit has said why, or stays silent
    }
    if (!feil)
        return true;
    if (!fromButton && feil.uferdig)
        return false; // the user is still typing
    MsgDialog(QStringLiteral("Kan ikke oppdatere prisene"), feil.tekst, QString(), MsgError);
    // The prices worked out as the price was typed would stay beside it:
    // the typed price goes, and the prices follow what the boxes show again.
    if (!fromButton && forkastHovedpriser())
        OppdaterPriser(false);
    return false;
}

bool TVareForm::OppdaterInnUtEnhet()
{
    if (!aktiv())
        return false;
    Table* t = varer();
    if (!t || !t->isOpen() || (t->isEmpty() && t->state() != Table::State::Insert))
        return false;
    Feil feil;
    const auto variabel = tallI(DBEVariabel, feil);
    const auto leverInnpris = tallI(DBELeverInnpris, feil);
    const auto rabatt = tallI(enAv(DBELeverRabatt, DBERabatt), feil);
    const auto direktekost = tallI(DBEInklMva, feil);
    const auto paaslag = tallI(DBEFraktpris, feil);
    const auto leverPaalager = tallI(DBELeverPaalager, feil);
    const auto innpris = tallI(DBEInnpris, feil);
    const auto hovedDirektekost = tallI(DBEDirektekost, feil);
    const auto hovedPaaslag = tallI(DBEPaaslag, feil);
    if (!feil) {
        const bool prosent = sant(*t, "PaaslagProsent"), avrund = sant(*t, "IBestilling");
        varepris::InnEnhet e{*variabel, *leverInnpris, *rabatt, *direktekost, *paaslag, *leverPaalager, prosent, avrund,
                             {*innpris, *rabatt, *hovedDirektekost, *hovedPaaslag, prosent, avrund}};
        const varepris::InnEnhetPriser p = varepris::beregn(e);
        Verdier verdier;
        if (p.omregnet)
            verdier = {{QStringLiteral("LeverKostpris"), p.leverKostpris}, {QStringLiteral("LeverUtpris"), p.leverUtpris},
                       {QStringLiteral("Paaslag"), p.paaslag},             {QStringLiteral("Innpris"), p.innpris},
                       {QStringLiteral("Direktekost"), p.direktekost},     {QStringLiteral("Kostpris"), p.kostpris},
                       {QStringLiteral("Utpris"), p.utpris},               {QStringLiteral("PaaLager"), p.paaLager}};
        else
            verdier = {{QStringLiteral("Kostpris"), p.kostpris}, {QStringLiteral("Utpris"), p.utpris}};
        if (!redigerVare(false))
            return false;
        // The stock in supplier units becomes ours: its history says so on save.
        if (skrivAlle(*t, verdier, feil) && p.omregnet)
            MarkerOmregning(*t);
    }
    if (feil)
        MsgDialog(QStringLiteral("Kan ikke oppdatere prisene"), feil.tekst, QString(), MsgError);
    return !feil;
}

void TVareForm::BeregnFraInklMva()
{
    if (ReadIniString(ini::SatserMva).isEmpty() || ReadIniString(ini::SatserMva12).isEmpty()) {
        MsgDialog(QStringLiteral("Angi merverdi avgiftene i oppsettet!!"), QString(), QString(), MsgInformation);
        return;
    }
    const QString tekst = MVABer->text().trimmed();
    Table* t = varer();
    if (tekst.isEmpty() || !t || !t->isOpen() || (t->isEmpty() && t->state() != Table::State::Insert))
        return;
    bool lest = false;
    const double pris = QLocale::system().toDouble(tekst, &lest);
    if (!lest) {
        MsgDialog(QStringLiteral("\"") + tekst + QStringLiteral("\" er ikke et gyldig tall"), QString(), QString(), MsgError);
        return;
    }
    const Field* flagg = t->fieldByName(QStringLiteral("Flagg"));
    const Field* kostpris = t->fieldByName(QStringLiteral("Kostpris"));
    if (!flagg || !kostpris)
        return;
    const auto svar = varepris::fraInklMva(pris, int(flagg->asInteger()), ReadIniFloat(ini::SatserMva),
                                           ReadIniFloat(ini::SatserMva12), kostpris->asFloat(),
                                           sant(*t, "PaaslagProsent"));
    if (!svar) {
        MsgDialog(QStringLiteral("Kan ikke beregne påslag i prosent når kostprisen er 0"), QString(), QString(), MsgError);
        return;
    }
    if (!redigerVare(false))
        return;
    Feil feil;
    if (!skrivAlle(*t, {{QStringLiteral("Utpris"), svar->utpris}, {QStringLiteral("Paaslag"), svar->paaslag}}, feil)) {
        MsgDialog(QStringLiteral("Kan ikke oppdatere prisene"), feil.tekst, QString(), MsgError);
        return;
    }
    if (OppdaterPriser(true))
        MVABer->clear();
}
