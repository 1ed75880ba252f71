/*
 * Describes one open table in a modal dialog, or shows it as an SQL script. The constructor builds
 * the rows of captions and values and fills them once, so they show the table as it was when the
 * dialog was made. The combo box switches the middle area: the script field lies exactly over the
 * description panel and is shown or hidden, while the panel itself stays in place. A script is
 * generated anew each time its entry is chosen, and one that fails leads back to the description.
 */
#include "info/Infodlg.h"
#include "app/dialogs/TitleBar.h"

#include "app/WindowSystem.h"
#include "data/engine/Table.h"
#include "data/tabell/Tableuni.h"
#include "export/Data_SQL.h"
#include "info/EngineInUse.h"
#include "info/InfoLabel.h"
#include "info/Placement.h"
#include "info/ProgramPicture.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

constexpr int kWidth = 629;
constexpr int kHeight = 406;
constexpr int kTopHeight = 56;
constexpr int kBottomHeight = 48;
constexpr int kValueX = 150;

// The values are the positions in the combo box, so they must follow the order of the texts given
// to addItems.
enum Entry { DatabaseInfo = 0, SqlCreate = 1, SqlInsert = 2 };

QFrame* Panel(QWidget* parent, int y, int h)
{
    auto* panel = new QFrame(parent);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setGeometry(0, y, kWidth, h);
    return panel;
}

} // namespace

// Keeps a reference to the table, which must therefore outlive the dialog.
TInfoDialog::TInfoDialog(Table& table, QWidget* parent)
    : QDialog(parent, TitleBar(Qt::Dialog, TitleButtons::None, true)),
      table_(table)
{
    setObjectName(QStringLiteral("InfoDialog"));
    setWindowTitle(QStringLiteral("Database informasjon"));
    setFixedSize(kWidth, kHeight);

    QFrame* top = Panel(this, 0, kTopHeight);
    auto* icon = new QLabel(top);
    icon->setPixmap(QPixmap::fromImage(ProgramPicture(40)));
    icon->setGeometry(10, 8, 40, 40);
    ComboBox1 = new QComboBox(top);
    ComboBox1->addItems({QStringLiteral("Databaseinformasjon"), QStringLiteral("SQL Create"), QStringLiteral("SQL Insert")});
    ComboBox1->setGeometry(kValueX, 15, 220, 26);

    // What the two outer panels leave: 406 - 56 - 48 = 302 pixels.
    const int middleHeight = kHeight - kTopHeight - kBottomHeight;
    MidtPanel = Panel(this, kTopHeight, middleHeight);
    int y = 16;
    // Each call places a caption and its value at y and moves y down by 30, so the order of the
    // calls is the order on screen. The eight rows start at 16, 46 and so on to 226, and the last
    // ends at 244, inside the 302 of the panel.
    auto row = [this, &y](const QString& caption) {
        auto* c = new QLabel(caption, MidtPanel);
        c->setGeometry(24, y, kValueX - 30, 18);
        auto* v = new InfoLabel(QString(), MidtPanel);
        v->setGeometry(kValueX, y, kWidth - kValueX - 20, 18);
        y += 30;
        return std::pair{c, v};
    };
    Filnavn = row(QStringLiteral("Filnavn:")).second;
    FilType = row(QStringLiteral("Fil-type:")).second;
    Modus = row(QStringLiteral("modus:")).second;
    // Cut from the full 459 pixels to 130 to make room on the same line for Deling, which starts
    // at x 290.
    Modus->resize(130, 18);
    Deling = new QLabel(MidtPanel);
    Deling->setGeometry(kValueX + 140, Modus->y(), 130, 18);
    AntallPoster = row(QStringLiteral("Antall poster:")).second;
    Filterstatus = row(QStringLiteral("Filterstatus:")).second;
    Filter = row(QStringLiteral("Filter:")).second;
    // These two rows keep their captions as well, because the captions get a font of their own
    // below.
    auto [databaseCaption, database] = row(QStringLiteral("database:"));
    Database = database;
    auto [sessionCaption, session] = row(QStringLiteral("sesjon:"));
    Sesjon = session;
    QFont bold = databaseCaption->font();
    bold.setBold(true);
    databaseCaption->setFont(bold);
    QFont boldItalic = bold;
    boldItalic.setItalic(true);
    sessionCaption->setFont(boldItalic);

    Memo1 = new QPlainTextEdit(this);
    // The same rectangle as the panel, so the script covers the description completely when it is
    // shown.
    Memo1->setGeometry(MidtPanel->geometry());
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont fixed = Memo1->font();
    fixed.setFamily(QStringLiteral("monospace"));
    fixed.setStyleHint(QFont::TypeWriter);
    Memo1->setFont(fixed);
    Memo1->hide();

    QFrame* bottom = Panel(this, kHeight - kBottomHeight, kBottomHeight);
    OkKnapp = new QPushButton(QStringLiteral("O&k"), bottom);
    OkKnapp->setGeometry((kWidth - 88) / 2, 10, 88, 27);
    OkKnapp->setDefault(true);
    connect(OkKnapp, &QPushButton::clicked, this, &QDialog::accept);

    // Connected only after the entries are in and Memo1 exists: adding the first entry changes the
    // current index and would otherwise call ComboBox1Change on a half-built dialog.
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, &TInfoDialog::ComboBox1Change);
    fill();
}

void TInfoDialog::fill()
{
    Filnavn->setText(table_.tableName);
    FilType->setText(EngineOfTable(table_).text() + QStringLiteral(" tabell"));
    Modus->setText(table_.readOnly ? QStringLiteral("Skrivebeskyttet") : QStringLiteral("Les/Skriv"));
    Deling->setText(table_.exclusive ? QStringLiteral("Eksklusiv") : QStringLiteral("Delt"));
    // A count that cannot be read says why rather than showing none.
    const std::optional<qint64> count = table_.countRecords();
    AntallPoster->setText(count ? QString::number(*count) : QStringLiteral("kan ikke telles: ") + table_.lastError());
    Filterstatus->setText(table_.filtered() ? QStringLiteral("PÅ") : QStringLiteral("AV"));
    Filter->setText(table_.filterText());
    Database->setText(table_.databaseName);
    Sesjon->setText(ConnectionOfTable(table_));
}

void TInfoDialog::showEvent(QShowEvent* event)
{
    // Centres at the first show only, so a later show event does not undo a move by the user.
    if (!placed_) {
        placed_ = true;
        CentreOnScreen(this);
    }
    QDialog::showEvent(event);
}

void TInfoDialog::ComboBox1Change()
{
    const int entry = ComboBox1->currentIndex();
    // Takes in the description and also -1, the index of a combo box with nothing selected.
    if (entry != SqlCreate && entry != SqlInsert) {
        Memo1->hide();
        return;
    }
    // Emptied before the generator runs, so an earlier script is not left standing while the new
    // one is made or after it fails.
    Memo1->clear();
    QStringList lines;
    const bool made = entry == SqlCreate ? SqlCreateScript(lines, table_, table_.tableName)
                                         : SqlInsertScript(lines, table_, table_.tableName);
    if (!made) {
        // The generator has said why; the description is what there is to show.
        Memo1->hide();
        // Without the blocker, setting the index would call this method again from inside itself.
        // Memo1 is therefore hidden by hand above.
        const QSignalBlocker quiet(ComboBox1);
        ComboBox1->setCurrentIndex(DatabaseInfo);
        return;
    }
    Memo1->setPlainText(lines.join(QLatin1Char('\n')));
    Memo1->show();
    Memo1->raise();
}

void ShowTableInfo(Table& table)
{
    if (!HaveWindowSystem())
        return;
    // Lives on the stack, so the dialog and its reference to the table are gone once exec returns.
    TInfoDialog dialog(table, QApplication::activeWindow());
    dialog.exec();
}

void InstallTableInfo()
{
    // The hook captures nothing and gets its table at each call, so it can stay installed while
    // tables come and go.
    TableKeys().showTableInfo = [](Table& table) { ShowTableInfo(table); };
}
