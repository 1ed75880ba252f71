/*
 * Runs the window that copies the item register into the MySQL table product. VisSqlVareForm makes
 * the single window on first use and shows it; the show event connects and opens product, and
 * ending the dialog disconnects while the window object lives on. ProductModel is the shared
 * state: it is non-null exactly while product is open, and the show event, Start and the
 * connection button go by it. Start checks the numbers, makes sure product is open, hands register
 * and connection to KonverterVarer and then reads the table again.
 */
#include "export/sql_vare.h"

#include "app/WindowSystem.h"
#include "app/dialogs/Fremdrift.h"
#include "app/dialogs/JaNei.h"
#include "app/dialogs/MsgForm.h"
#include "data/datafile.h"
#include "export/MySqlOppsett.h"
#include "export/MySqlTilkobling.h"
#include "export/ProductTabell.h"
#include "export/SqlVareKonvertering.h"
#include "widgets/DbGrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QShowEvent>
#include <QSqlTableModel>
#include <QTableView>
#include <QVBoxLayout>
#include <QWindow>

namespace {

// The box has no validator and takes any text; heltall judges it when Start is pressed.
QLineEdit* NumberBox(QWidget* parent, QHBoxLayout* row, const QString& label, const QString& name, const QString& text)
{
    auto* l = new QLabel(label, parent);
    auto* box = new QLineEdit(text, parent);
    box->setObjectName(name);
    box->setFixedWidth(60);
    l->setBuddy(box);
    row->addWidget(l);
    row->addWidget(box);
    return box;
}

} // namespace

Tsql_vareform::Tsql_vareform(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Konvertering av varer til MySQL"));
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    setModal(false);
    resize(780, 560);

    auto* layout = new QVBoxLayout(this);
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto* row = new QHBoxLayout(Panel1);
    TomTabellen = new QCheckBox(QStringLiteral("Tøm tabellen"), Panel1);
    TomTabellen->setObjectName(QStringLiteral("TomTabellen"));
    row->addWidget(TomTabellen);
    PubliserWeb = new QCheckBox(QStringLiteral("Publiser til web"), Panel1);
    PubliserWeb->setObjectName(QStringLiteral("PubliserWeb"));
    row->addWidget(PubliserWeb);
    dbUser = NumberBox(Panel1, row, QStringLiteral("UID:"), QStringLiteral("dbUser"), QStringLiteral("1"));
    dbGroup = NumberBox(Panel1, row, QStringLiteral("GID:"), QStringLiteral("dbGroup"), QStringLiteral("100"));
    VendorID = NumberBox(Panel1, row, QStringLiteral("VendorID:"), QStringLiteral("VendorID"), QStringLiteral("0"));
    StartKnapp = new QPushButton(QStringLiteral("Start"), Panel1);
    StartKnapp->setObjectName(QStringLiteral("StartKnapp"));
    StartKnapp->setDefault(true);
    row->addWidget(StartKnapp);
    row->addStretch(1);
    TilkoblingLabel = new QLabel(Panel1);
    row->addWidget(TilkoblingLabel);
    TilkoblingKnapp = new QPushButton(QStringLiteral("Tilkobling..."), Panel1);
    TilkoblingKnapp->setObjectName(QStringLiteral("TilkoblingKnapp"));
    // Without this the button would become the default when it has focus, and Enter would then
    // press it instead of Start.
    TilkoblingKnapp->setAutoDefault(false);
    row->addWidget(TilkoblingKnapp);
    layout->addWidget(Panel1);

    DBGrid1 = new DbGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    if (DataFiler())
        DBGrid1->setDataSource(DataFiler()->source(QStringLiteral("VareRegisterSource")));
    layout->addWidget(DBGrid1, 3);

    DBGrid2 = new QTableView(this);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    DBGrid2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid2->verticalHeader()->setDefaultSectionSize(20);
    layout->addWidget(DBGrid2, 2);

    connect(StartKnapp, &QPushButton::clicked, this, &Tsql_vareform::StartClick);
    connect(TilkoblingKnapp, &QPushButton::clicked, this, &Tsql_vareform::TilkoblingClick);
}

// lukkProduct returns at once when done has already closed the table, so the repeated call does
// nothing.
Tsql_vareform::~Tsql_vareform()
{
    lukkProduct();
}

// Spontaneous show events come from the window system, such as a restore after minimising, and
// must not start a connection attempt. If opening failed, the next ordinary show tries again.
void Tsql_vareform::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!e->spontaneous() && !productOpen())
        aapneProduct();
}

void Tsql_vareform::done(int result)
{
    lukkProduct();
    QDialog::done(result);
}

// True when product is open on return, also when it already was. ProductModel is set only after
// the select has succeeded, so a failure at any step leaves productOpen() false.
bool Tsql_vareform::aapneProduct()
{
    if (productOpen())
        return true;
    if (!LesMySqlTilkobling(kAlias).oppsatt() && !EditMySqlTilkobling(kAlias, this))
        return false;
    BusyCursor busy;
    QSqlDatabase db;
    QString error;
    if (!KobleTilMySql(kAlias, db, &error)) {
        MsgDialog(QStringLiteral("Kan ikke koble til ") + kAlias, error, QString(), MsgError);
        return false;
    }
    // Three outcomes: true goes straight to the model, false asks whether to make the table, and
    // nullopt means the check itself failed. In the last case ready is false and the question is
    // skipped, so the message below shows the error from the check.
    const std::optional<bool> exists = ProductFinnes(db, &error);
    bool ready = exists.value_or(false);
    if (exists && !*exists) {
        if (!JaNei(QStringLiteral("Tabellen product finnes ikke i ") + kAlias + QStringLiteral(". Skal den lages?"),
                   true)) {
            db.close();
            return false;
        }
        ready = LagProductTabell(db, &error);
    }
    if (!ready) {
        MsgDialog(QStringLiteral("Kan ikke åpne tabellen product"), error, QString(), MsgError);
        db.close();
        return false;
    }
    auto* model = new QSqlTableModel(this, db);
    model->setTable(QString::fromLatin1(kProductTabell));
    model->setEditStrategy(QSqlTableModel::OnManualSubmit);
    if (!model->select()) {
        MsgDialog(QStringLiteral("Kan ikke åpne tabellen product"), model->lastError().text().simplified(), QString(),
                  MsgError);
        delete model;
        db.close();
        return false;
    }
    ProductModel = model;
    DBGrid2->setModel(ProductModel);
    TilkoblingLabel->setText(db.databaseName() + QLatin1Char('@') + db.hostName());
    return true;
}

void Tsql_vareform::lukkProduct()
{
    // Keeps repeated calls harmless.
    if (!ProductModel)
        return;
    // The order matters: the view lets go of the model, then the model goes with its query and its
    // hold on the connection, and only then is the connection given up.
    DBGrid2->setModel(nullptr);
    delete ProductModel;
    ProductModel = nullptr;
    TilkoblingLabel->clear();
    KobleFraMySql(kAlias);
}

// Spaces around the number are accepted, so " 100 " gives 100, and so is a minus sign. An empty
// box, "12a" or 3000000000, which does not fit an int, gives the message and nullopt, with the
// text selected for retyping.
std::optional<int> Tsql_vareform::heltall(QLineEdit* box, const QString& label)
{
    bool ok = false;
    const int v = box->text().trimmed().toInt(&ok);
    if (ok)
        return v;
    MsgDialog(label + QStringLiteral(" \"") + box->text() + QStringLiteral("\" er ikke et gyldig heltall"), QString(),
              QString(), MsgError);
    box->setFocus(Qt::OtherFocusReason);
    box->selectAll();
    return std::nullopt;
}

void Tsql_vareform::StartClick()
{
    // Every box is checked before anything is emptied or written.
    const std::optional<int> uid = heltall(dbUser, QStringLiteral("UID:"));
    if (!uid)
        return;
    const std::optional<int> gid = heltall(dbGroup, QStringLiteral("GID:"));
    if (!gid)
        return;
    const std::optional<int> vendor = heltall(VendorID, QStringLiteral("VendorID:"));
    if (!vendor)
        return;
    Table* varer = DataFiler() ? DataFiler()->table(QStringLiteral("VareRegister")) : nullptr;
    // The register is looked up first, so no connection is tried without it. aapneProduct makes
    // Start work also when opening failed or was declined at show.
    if (!varer || !aapneProduct())
        return;

    SqlVareValg valg;
    valg.tomTabellen = TomTabellen->isChecked();
    valg.publiserTilWeb = PubliserWeb->isChecked();
    valg.uid = *uid;
    valg.gid = *gid;
    valg.vendorId = *vendor;

    {
        // The inner block ends the progress window before the table is read again and a message
        // may appear.
        Fremdrift progress(this, QStringLiteral("Kopierer varer til product ..."), windowTitle());
        KonverterVarer(*varer, ProductModel->database(), valg,
                       [&](qint64 saved, qint64 total) { return progress.spor(saved, total); });
    }
    // The rows were written through the connection, not through the model, so the grid shows them
    // only after a new select.
    if (!ProductModel->select())
        MsgDialog(QStringLiteral("Kan ikke lese tabellen product"), ProductModel->lastError().text().simplified(),
                  QString(), MsgError);
}

void Tsql_vareform::TilkoblingClick()
{
    if (!EditMySqlTilkobling(kAlias, this))
        return;
    // Closing comes first because aapneProduct returns at once while a model exists, which would
    // keep the old connection in use.
    lukkProduct();
    aapneProduct();
}

SqlVareFormState& SqlVareForms()
{
    static SqlVareFormState state;
    return state;
}

void ResetSqlVareForm()
{
    SqlVareForms().form.reset();
}

void VisSqlVareForm()
{
    SqlVareFormState& s = SqlVareForms();
    if (!s.form) {
        BusyCursor busy;
        s.form = std::make_unique<Tsql_vareform>();
        if (!s.cleanupRegistered) {
            // The routine runs while the application object is being destroyed; a widget left to
            // the destruction of statics would outlive it. The flag keeps the registration to one,
            // even when the window is made again after ResetSqlVareForm.
            qAddPostRoutine(&ResetSqlVareForm);
            s.cleanupRegistered = true;
        }
    }
    // Shown from a window that runs modally (the item register), it must
    // belong to that window, which would otherwise block it.
    QWidget* modal = QApplication::activeModalWidget();
    // Forces the native window into being; before that windowHandle() may be null.
    s.form->winId();
    // Set at each showing, so a null clears the parent left from an earlier one. The form itself
    // is ruled out, as a window cannot be its own parent.
    s.form->windowHandle()->setTransientParent(modal && modal != s.form.get() ? modal->windowHandle() : nullptr);
    s.form->show();
    s.form->raise();
    s.form->activateWindow();
}
