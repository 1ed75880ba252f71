// The pages of the databases, the folders and the servers.
#include "settings/OppsettSkjema.h"
#include "settings/Timesetu.h"
#include "tools/ftptls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace oppsett;

namespace {

// Used both for the table's row count and for its labels, which therefore run from 0 to 24.
constexpr int kRegisterRows = 25;

QLabel* Kolonne(QWidget* parent, const QString& caption)
{
    auto* label = new QLabel(caption, parent);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

// Builds the page in two halves: on the left a grid with one row per database, made from a table,
// and on the right the common choices and the alias list. Each control is stored in its member of
// the dialog as it is created. The page gets no parent here; the constructor passes it straight to
// addTab.
QWidget* TOppsettDialog::lagDatabaser()
{
    auto* page = new QWidget;
    auto* columns = new QHBoxLayout(page);
    columns->setContentsMargins(4, 4, 4, 4);
    columns->setSpacing(8);

    auto* groups = new QWidget(page);
    QGridLayout* grid = Rutenett(groups, 0);
    grid->setVerticalSpacing(1);
    grid->setHorizontalSpacing(2);
    grid->addWidget(Kolonne(groups, QStringLiteral("Åpne")), 0, 2);
    grid->addWidget(Kolonne(groups, QStringLiteral("Eksl.")), 0, 3);
    grid->addWidget(Kolonne(groups, QStringLiteral("RO")), 0, 4);
    // The double pointers are the addresses of the dialog's own members, so one loop can create a
    // control and store it. names follows the order name, open, exclusive, read-only, and each
    // entry goes to the helper that makes that control.
    struct Row {
        const char* caption;
        QLineEdit** name;
        QCheckBox** open;
        QCheckBox** exclusive;
        QCheckBox** readOnly;
        const char* names[4];
        const char* hint;
    };
    // The order here is the order on the page. Personal has no read-only box: its member address
    // and its fourth name are both null, and the loop leaves that cell empty.
    const Row rows[] = {
        {"Dokumenter", &Dedit, &dop, &de, &ds, {"Dedit", "dop", "de", "ds"}, "database for dokumenter"},
        {"Personal", &aedit, &aop, &ae, nullptr, {"aedit", "aop", "ae", nullptr}, "database for personal"},
        {"Prosjekt", &pedit, &pop, &pe, &ps, {"pedit", "pop", "pe", "ps"}, nullptr},
        {"Varer", &vedit, &vop, &ve, &vs, {"vedit", "vop", "ve", "vs"}, "database for vareregister og vareuttak"},
        {"Utstyrliste", &uedit, &uop, &ue, &usk, {"uedit", "uop", "ue", "usk"},
         "database for utstyr og kabeltilkoblinger"},
        {"Ordre / salg", &oedit, &oop, &oe, &os, {"oedit", "oop", "oe", "os"}, nullptr},
        {"Firmaregister", &fedit, &fop, &fe, &fs, {"fedit", "fop", "fe", "fs"}, nullptr},
        {"Timer", &tedit, &top, &te, &ts, {"tedit", "top", "te", "ts"}, nullptr},
        {"Regnskap", &redit, &rop, &re, &rs, {"redit", "rop", "re", "rs"}, nullptr},
        {"Reise / km", &kedit, &kop, &ke, &ks, {"kedit", "kop", "ke", "ks"}, nullptr},
    };
    // Row 0 holds the headings. The ten databases take rows 1 to 10, which leaves r at 11 after
    // the loop.
    int r = 1;
    for (const Row& row : rows) {
        QLineEdit* name = Felt(groups, row.names[0]);
        // Twelve times the width of an x in the field's own font, so the column scales with the
        // font.
        name->setFixedWidth(name->fontMetrics().horizontalAdvance(QLatin1Char('x')) * 12);
        if (row.hint)
            name->setToolTip(QString::fromUtf8(row.hint));
        *row.name = name;
        Rad(grid, r, 0, QString::fromUtf8(row.caption), name);
        *row.open = Boks(groups, row.names[1]);
        *row.exclusive = Boks(groups, row.names[2]);
        grid->addWidget(*row.open, r, 2, Qt::AlignCenter);
        grid->addWidget(*row.exclusive, r, 3, Qt::AlignCenter);
        // The null test must come first, since storing through a null address would crash.
        if (row.readOnly) {
            *row.readOnly = Boks(groups, row.names[3]);
            grid->addWidget(*row.readOnly, r, 4, Qt::AlignCenter);
        }
        ++r;
    }
    // The first unused row takes the spare height, so the rows above stay packed at the top.
    grid->setRowStretch(r, 1);
    columns->addWidget(groups);

    auto* right = new QWidget(page);
    QGridLayout* rightGrid = Rutenett(right, 0);
    Standard = Felt(right, "Standard");
    Standard->setToolTip(
        QStringLiteral("Standardmappe som databaser åpnes i fra hvis det ikke er spesifisert annen database."));
    Rad(rightGrid, 0, 0, QStringLiteral("&Standard database"), Standard, 2);
    SlettPost = Boks(right, "SlettPost", QStringLiteral("Bekreft sletting"));
    LagreNyPost = Boks(right, "LagreNyPost", QStringLiteral("Reservèr postnr."));
    rightGrid->addWidget(SlettPost, 1, 0);
    rightGrid->addWidget(LagreNyPost, 1, 1, 1, 2);
    AutoClose = Boks(right, "AutoClose", QStringLiteral("Lukk databaser etter"));
    AutoSec = Felt(right, "AutoSec");
    // Room for five digits plus 14 pixels, measured in the field's own font.
    AutoSec->setFixedWidth(AutoSec->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 14);
    rightGrid->addWidget(AutoClose, 2, 0);
    rightGrid->addWidget(AutoSec, 2, 1);
    rightGrid->addWidget(new QLabel(QStringLiteral("sekund"), right), 2, 2);
    rightGrid->setColumnStretch(2, 1);

    QGroupBox* varefiler = Gruppe(right, QStringLiteral("Varefiler (database alias)"));
    QGridLayout* vareGrid = Rutenett(varefiler, 4);
    VareTillegg = Boks(varefiler, "VareTillegg", QStringLiteral("Bruk tilleggsdata for varer"));
    StrekkVareBilde = Boks(varefiler, "StrekkVareBilde", QStringLiteral("Strekk bilder av vare"));
    Grid = new QTableWidget(kRegisterRows, 1, varefiler);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->horizontalHeader()->hide();
    Grid->horizontalHeader()->setStretchLastSection(true);
    // Row heights follow the font: a font 14 pixels high gives rows of 18, which may shrink to 16.
    Grid->verticalHeader()->setDefaultSectionSize(Grid->fontMetrics().height() + 4);
    Grid->verticalHeader()->setMinimumSectionSize(Grid->fontMetrics().height() + 2);
    QStringList numbers;
    for (int i = 0; i < kRegisterRows; ++i) {
        numbers << QString::number(i);
        // QTableWidget::item returns null for a cell that was never given an item, so every row
        // gets an empty one now. The table owns it.
        Grid->setItem(i, 0, new QTableWidgetItem);
    }
    // Without these labels the header would number the rows from 1 instead of 0.
    Grid->setVerticalHeaderLabels(numbers);
    vareGrid->addWidget(VareTillegg, 0, 0);
    vareGrid->addWidget(StrekkVareBilde, 1, 0);
    // The table spans rows 0 to 2 beside the two check boxes. Row 2 holds nothing else and takes
    // the spare height, so the boxes stay at the top.
    vareGrid->addWidget(Grid, 0, 1, 3, 1);
    vareGrid->setRowStretch(2, 1);
    vareGrid->setColumnStretch(1, 1);
    rightGrid->addWidget(varefiler, 3, 0, 1, 3);
    rightGrid->setRowStretch(3, 1);
    columns->addWidget(right, 1);
    return page;
}

// Makes one row per folder with caption, field and button. Every button is also kept with its
// field in folderButtons_, so code that goes through that list knows which field belongs to which
// button.
QWidget* TOppsettDialog::lagMapper()
{
    auto* page = new QWidget;
    QGridLayout* grid = Rutenett(page);
    // A new folder needs a member in the dialog and one line here. The captions must be UTF-8,
    // because fromUtf8 reads them and one of them contains an ø.
    const struct {
        const char* caption;
        QLineEdit** field;
        const char* name;
        const char* button;
    } rows[] = {
        {"HTLM-rapporter", &rapport, "rapport", "rapportKnapp"},
        {"HTLM-vareliste", &vRapport, "vRapport", "vRapportKnapp"},
        {"Sikkerhetskopi", &kopimappe, "kopimappe", "kopimappeKnapp"},
        {"Synkronisering", &SyncEdit, "SyncEdit", "SyncEditKnapp"},
        {"Lokal databaser", &eDatabase, "eDatabase", "eDatabaseKnapp"},
        {"Dokumenter", &eDokument, "eDokument", "eDokumentKnapp"},
        {"Kundemapper", &eKundemappe, "eKundemappe", "eKundemappeKnapp"},
        {"Leverandørmapper", &eLeverandormappe, "eLeverandormappe", "eLeverandormappeKnapp"},
        {"PDF-mappe", &PDFmappe, "PDFmappe", "PDFmappeKnapp"},
    };
    int r = 0;
    for (const auto& row : rows) {
        *row.field = Felt(page, row.name);
        Rad(grid, r, 0, QString::fromUtf8(row.caption), *row.field);
        QPushButton* button = VelgKnapp(page, row.button);
        grid->addWidget(button, r, 2);
        // *row.field was filled earlier in the same pass, so the pair holds the finished field. A
        // second call of this method would add the same folders again.
        folderButtons_.emplace_back(button, *row.field);
        ++r;
    }
    grid->setRowStretch(r, 1);
    return page;
}

// Builds two columns of equal stretch: the URL, server and mail groups on the left, the
// configuration server on the right.
QWidget* TOppsettDialog::lagSystem()
{
    auto* page = new QWidget;
    auto* columns = new QHBoxLayout(page);
    columns->setContentsMargins(6, 6, 6, 6);
    columns->setSpacing(8);
    auto* left = new QVBoxLayout;

    QGroupBox* url = Gruppe(page, QStringLiteral("URL:"));
    QGridLayout* urlGrid = Rutenett(url);
    intranett = Felt(url, "intranett");
    IntranettKnapp = VelgKnapp(url, "IntranettKnapp");
    internett = Felt(url, "internett");
    Rad(urlGrid, 0, 0, QStringLiteral("Inttranett"), intranett);
    urlGrid->addWidget(IntranettKnapp, 0, 2);
    Rad(urlGrid, 1, 0, QStringLiteral("Internett"), internett, 2);
    left->addWidget(url);

    QGroupBox* servere = Gruppe(page, QStringLiteral("Servere:"));
    QGridLayout* serverGrid = Rutenett(servere);
    eServer = Felt(servere, "eServer");
    Rad(serverGrid, 0, 0, QStringLiteral("SMB"), eServer);
    left->addWidget(servere);

    QGroupBox* epost = Gruppe(page, QStringLiteral("Epost:"));
    QGridLayout* epostGrid = Rutenett(epost);
    MtoF = Boks(epost, "MtoF", QStringLiteral("Mail @ Fax fra UMS"));
    epostGrid->addWidget(MtoF, 0, 0);
    left->addWidget(epost);
    // Keeps the three groups at the top; without it they would share the spare height.
    left->addStretch(1);
    columns->addLayout(left, 1);

    QGroupBox* konfig = Gruppe(page, QStringLiteral("Server for konfigurasjon:"));
    QGridLayout* konfigGrid = Rutenett(konfig);
    eConfigServer = Felt(konfig, "eConfigServer");
    eConfigID = Felt(konfig, "eConfigID");
    eConfigPassord = Felt(konfig, "eConfigPassord");
    // Only the display is masked: text() still returns the password as typed.
    eConfigPassord->setEchoMode(QLineEdit::Password);
    eConfigPassord->setStyleSheet(QStringLiteral("lineedit-password-character: 42")); // "*"
    Rad(konfigGrid, 0, 0, QStringLiteral("Servernavn:"), eConfigServer, 2);
    Rad(konfigGrid, 1, 0, QStringLiteral("BrukerID:"), eConfigID, 2);
    Rad(konfigGrid, 2, 0, QStringLiteral("Passord:"), eConfigPassord, 2);
    // Editable, so that a mode the list does not know is shown as it is written.
    eConfigTls = new QComboBox(konfig);
    eConfigTls->setObjectName(QStringLiteral("eConfigTls"));
    eConfigTls->setEditable(true);
    // The first item added to an empty box becomes the current one, so it shows until a value is
    // loaded.
    eConfigTls->addItems(ftptls::Modes());
    eConfigTls->setToolTip(QStringLiteral("Kryptering av forbindelsen til FTP-serveren"));
    eConfigRotCA = Felt(konfig, "eConfigRotCA");
    eConfigRotCA->setToolTip(QStringLiteral("Fil med rotsertifikatet (CA) som FTP-serverens sertifikat må være utstedt av"));
    Rad(konfigGrid, 3, 0, QStringLiteral("Kryptering (TLS):"), eConfigTls, 2);
    Rad(konfigGrid, 4, 0, QStringLiteral("Rotsertifikat (CA):"), eConfigRotCA, 2);
    SendKnapp = Knapp(konfig, "SendKnapp", QStringLiteral("Send til server"));
    HentFraServerKnapp = Knapp(konfig, "HentFraServerKnapp", QStringLiteral("Hent fra server"));
    konfigGrid->addWidget(SendKnapp, 5, 1);
    konfigGrid->addWidget(HentFraServerKnapp, 5, 2);
    eConfigBruker = Boks(konfig, "eConfigBruker", QStringLiteral("Ta med brukeroppsett i send/hent"));
    eConfigHosts = Boks(konfig, "eConfigHosts", QStringLiteral("Ta med hosts/lmhosts"));
    konfigGrid->addWidget(eConfigBruker, 6, 0, 1, 3);
    konfigGrid->addWidget(eConfigHosts, 7, 0, 1, 3);
    // Rows 0 to 7 are in use, so the spare height goes to the empty row 8.
    konfigGrid->setRowStretch(8, 1);
    columns->addWidget(konfig, 1);
    return page;
}
