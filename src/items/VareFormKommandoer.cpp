// The item editor's commands: the register's navigation, search, the drawing
// file and folder, the picture and the item card.
#include "items/VareForm.h"

#include "app/Felles.h"
#include "app/IniStore.h"
#include "app/keys/VareKeys.h"
#include "app/WindowSystem.h"
#include "app/dialogs/MsgForm.h"
#include "app/kt_reg.h"
#include "data/engine/Field.h"
#include "data/engine/Table.h"
#include "data/tabell/Tableuni.h"
#include "items/LetUnit.h"
#include "items/VareKort.h"
#include "widgets/DbImage.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>

namespace {

// Counted in QString units by skrivSti: a path of 255 is stored, one of 256 is refused with a
// message.
constexpr int kMaxPath = 255; // "Tegningsfil" and "Mappe"

} // namespace

// A missing or closed table has nothing to post, so the form then closes directly. Otherwise the
// window closes only after the item's record has been posted.
void TVareForm::LagreOgLukk()
{
    Table* t = varer();
    if (t && t->isOpen() && !PostRecord(*t))
        return; // the refusal has been shown; the editor stays with the change
    accept();
}

void TVareForm::NyVare()
{
    if (Table* t = varer())
        InsertRecord(*t);
}

void TVareForm::Angre()
{
    if (Table* t = varer())
        AskSaveChanges(*t);
}

void TVareForm::SlettVare()
{
    if (Table* t = varer(); t && t->isOpen() && !t->isEmpty())
        DeleteRecord(*t);
}

void TVareForm::ForstePost()
{
    if (Table* t = varer())
        FirstRecord(*t);
}

void TVareForm::ForrigePost()
{
    if (Table* t = varer())
        PriorRecord(*t);
}

void TVareForm::NestePost()
{
    if (Table* t = varer())
        NextRecord(*t);
}

void TVareForm::SistePost()
{
    if (Table* t = varer())
        LastRecord(*t);
}

// The additional record is posted before the item itself, and either refusal returns before the
// reread. The table is thus read anew only when both posts have succeeded, and a refused change
// isn't overtaken by the refresh.
void TVareForm::Oppdater()
{
    Table* t = varer();
    if (!t || !t->isOpen())
        return;
    if (Table* t2 = varer2(); t2 && t2->isOpen() && !PostRecord(*t2))
        return;
    if (!PostRecord(*t))
        return;
    if (!t->refresh())
        TableError(0, QStringLiteral("Kan ikke oppdatere tabellen"), t->tableName, t->lastError());
}

// Looks for the text in Varenr and Tekst for both Let and LetNeste. The table is used unchecked,
// so the caller must have made sure that it is open. The failure flag is weighed before the
// result, so that a read error isn't reported as a text that doesn't exist.
TVareForm::Treff TVareForm::soekITekst(const QString& wanted, bool fromStart)
{
    Table* t = varer();
    bool failed = false;
    const bool found =
        GaaTilFoersteTreff(*t, !fromStart, {{QStringLiteral("Varenr"), QStringLiteral("Tekst")}}, wanted, &failed);
    return failed ? Treff::Feil : found ? Treff::Funnet : Treff::IkkeFunnet;
}

void TVareForm::Let()
{
    Table* t = varer();
    TMsgForm* prompt = MsgFormInstance();
    if (!t || !t->isOpen() || !prompt)
        return;
    prompt->setLetStrUpperCase(true);
    if (!SearchPrompt(false))
        return;
    const QString wanted = prompt->LetStr->text().toUpper();
    const bool hurtig = prompt->Hurtig->isChecked();
    const bool fraStart = prompt->FraStart->isChecked();
    // Only a text search is remembered, even when it finds nothing. After a text search for
    // "SKRUE" and a quick search for "100", Ctrl+F7 still goes on with "SKRUE".
    if (!hurtig)
        sisteSoek_ = wanted;
    // Taken before the cursor moves, so that a search without a hit can return to the item the
    // user came from.
    const Table::Bookmark start = t->bookmark();

    Treff treff = Treff::IkkeFunnet;
    {
        // The inner block ends the busy cursor, and the controls are enabled again, before any
        // message is shown.
        BusyCursor busy;
        t->disableControls();
        // A quick search ends as Funnet or Feil, never IkkeFunnet. When findNearest gives false
        // but the outcome is Ok, the key lies past the last one and the cursor goes to the last
        // record.
        if (hurtig) {
            // The nearest key of the current order counts as found, also past the last one.
            if (t->findNearest({Value::text(wanted)}) || (t->lastOutcome() == Table::Outcome::Ok && t->last()))
                treff = Treff::Funnet;
            else
                treff = Treff::Feil;
        } else {
            treff = soekITekst(wanted, fraStart);
        }
        t->enableControls();
    }
    if (treff == Treff::Feil) {
        MsgDialog(QStringLiteral("Feil med søket....."), t->lastError(), QString(), MsgError);
        return;
    }
    if (treff == Treff::IkkeFunnet) {
        MsgDialog(QStringLiteral("Fant ikke det du lette etter!"), QLatin1Char('"') + wanted + QLatin1Char('"'),
                  QStringLiteral("Prøv nytt søk....."), MsgInformation);
        if (start.valid())
            t->gotoBookmark(start);
        // Sets the prompt up for a wider second try: a text search from the first record.
        prompt->FraStart->setChecked(true);
        prompt->Hurtig->setChecked(false);
    }
}

void TVareForm::LetNeste()
{
    Table* t = varer();
    if (!t || !t->isOpen())
        return;
    // Without an earlier text search there is nothing to continue, so the prompt opens instead.
    if (sisteSoek_.isEmpty()) {
        Let();
        return;
    }
    Treff treff;
    {
        BusyCursor busy;
        t->disableControls();
        // False makes the search go on from the current record rather than from the top.
        treff = soekITekst(sisteSoek_, false);
        t->enableControls();
    }
    if (treff == Treff::Feil)
        MsgDialog(QStringLiteral("Feil med søket....."), t->lastError(), QString(), MsgError);
    else if (treff == Treff::IkkeFunnet)
        MsgDialog(QStringLiteral("Fant ikke det du lette etter!"), QLatin1Char('"') + sisteSoek_ + QLatin1Char('"'),
                  QStringLiteral("Prøv nytt søk....."), MsgInformation);
}

// Makes the additional record ready for writing. A record already in edit or insert is used as it
// is, so earlier unsaved changes in it are kept.
bool TVareForm::redigerVare2()
{
    Table* t2 = varer2();
    if (!t2 || !t2->isOpen())
        return false;
    if (t2->state() == Table::State::Edit || t2->state() == Table::State::Insert)
        return true;
    return EditRecord(*t2); // an item without its record gets one
}

namespace {

QString feltAv(Table* t, const QString& name)
{
    // An empty table still has a record to read while a new one is being inserted, so only an
    // empty table in Browse gives the empty text. Callers can't tell that case from an empty
    // field.
    if (!t || !t->isOpen() || (t->isEmpty() && t->state() == Table::State::Browse))
        return {};
    const Field* f = t->fieldByName(name);
    return f ? f->asString() : QString();
}

// A path goes to its field whole or not at all: a cut one would name another file.
bool skrivSti(Table* t, const QString& name, const QString& path)
{
    if (path.size() > kMaxPath) {
        MsgDialog(QStringLiteral("Navnet er for langt til å lagres"),
                  QStringLiteral("Høyst %1 tegn, dette har %2").arg(kMaxPath).arg(path.size()), QString(), MsgError);
        return false;
    }
    Field* f = t->fieldByName(name);
    if (f && f->setAsString(path))
        return true;
    MsgDialog(t->lastError(), QString(), QString(), MsgError);
    return false;
}

} // namespace

void TVareForm::AapneMappe()
{
    OpenFolderInExplorer(feltAv(varer2(), QStringLiteral("Mappe")));
}

void TVareForm::AapneTegning()
{
    const QString fil = feltAv(varer2(), QStringLiteral("Tegningsfil"));
    if (fil.isEmpty()) {
        MsgDialog(QStringLiteral("Ingen tegningsfil er angitt"), QString(), QString(), MsgInformation);
        return;
    }
    ShellOpen(fil, ReadIniString(ini::DokumentBane), QString());
}

void TVareForm::VelgTegningsfil()
{
    const QString fil = QFileDialog::getOpenFileName(this, QStringLiteral("Tegningsfil"),
                                                     ReadIniString(ini::DokumentBane),
                                                     QStringLiteral("Alle filer (*)"));
    // The cancelled dialog is tested first, so that it doesn't put the additional record in edit.
    if (fil.isEmpty() || !redigerVare2())
        return;
    // Qt's dialog returns forward slashes; on Windows "C:/a/b.dwg" is stored as "C:\a\b.dwg". The
    // length is unchanged, so the limit is unaffected.
    skrivSti(varer2(), QStringLiteral("Tegningsfil"), QDir::toNativeSeparators(fil));
}

void TVareForm::VelgMappe()
{
    // A cancelled choice leaves the folder as it was, and starts no record.
    const QString naa = feltAv(varer2(), QStringLiteral("Mappe"));
    const QString valgt = ChooseFolder(naa);
    // Choosing the same folder again also counts as no change. redigerVare2 must stay last, since
    // it is the test that starts an edit.
    if (valgt.isEmpty() || valgt == naa || !redigerVare2())
        return;
    skrivSti(varer2(), QStringLiteral("Mappe"), valgt);
}

void TVareForm::KlippUtBilde()
{
    if (!DBImageBilde->hasPicture())
        return;
    if (MsgDialog(QStringLiteral("Vil du klippe ut bilde av denne posten?"), QString(), QString(), MsgQuestion))
        DBImageBilde->cut();
}

// Copies the item's own number into the supplier's item number. The record is left in edit, so the
// copy is saved or dropped along with the other changes.
void TVareForm::SammeVarenr()
{
    Table* t = varer();
    if (!t || !t->isOpen() || (t->isEmpty() && t->state() == Table::State::Browse) || !redigerVare(false))
        return;
    Field* fra = t->fieldByName(QStringLiteral("Varenr"));
    Field* til = t->fieldByName(QStringLiteral("LeverVarenr"));
    if (fra && til && !til->setAsString(fra->asString()))
        MsgDialog(t->lastError(), QString(), QString(), MsgError);
}

// Writes the chosen supplier's number to the item. redigerVare itself refuses a closed table,
// which is why only the pointer is tested here.
void TVareForm::LeverandorValgt(int nr)
{
    Table* t = varer();
    if (!t || !redigerVare(false))
        return;
    if (Field* f = t->fieldByName(QStringLiteral("Levernr")); f && !f->setAsInteger(nr))
        MsgDialog(t->lastError(), QString(), QString(), MsgError);
}

bool TVareForm::SkrivUtVaredata()
{
    // A new item that is not yet posted can be printed even when the table is otherwise empty;
    // false is returned when there is no record at all.
    Table* t = varer();
    if (!t || !t->isOpen() || (t->isEmpty() && t->state() == Table::State::Browse))
        return false;
    return SkrivUtVareKort(*t, varer2(), NotatLinjer());
}
