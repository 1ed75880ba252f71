/*
 * Shows a modal window of tabs about the program, its files, the machine, the database engine and
 * the printing. The constructor only builds the labels and leaves most of them empty; FormShow
 * reads the values once, at the first show. Labels that open a path get their click action after
 * their text is known, from the pairs collected in opensText_, while the others mostly get theirs
 * when built. The test page goes through the shared print page and preview, and the preview is
 * tied to this window while it is up and released in done.
 */
#include "info/isysinfo.h"
#include "app/dialogs/TitleBar.h"

#include "app/IniStore.h"
#include "app/WindowSystem.h"
#include "app/core/Paths.h"
#include "app/dialogs/MsgForm.h"
#include "app/kt_reg.h"
#include "app/platform/MachineInfo.h"
#include "info/EngineInUse.h"
#include "info/InfoLabel.h"
#include "info/InfoOpen.h"
#include "info/MemoryStatus.h"
#include "info/ModuleName.h"
#include "info/Placement.h"
#include "info/ProgramPicture.h"
#include "info/ProgramVersion.h"
#include "print/TPrintForm.h"
#include "print/utskrift.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QWindow>

namespace {

// The tabs start at 82 + 4 = 86 and are 246 high, so they end at 332; the close button starts at
// 375 - 8 - 27 = 340. The positions on the tabs are fixed too and do not follow a change of these
// sizes.
constexpr int kWidth = 527;
constexpr int kHeight = 375;
constexpr int kHeadingHeight = 82;
constexpr int kCaptionX = 12;
constexpr int kRowHeight = 20;
constexpr int kRight = 497; // right edge of the values on a tab

// This platform's counterpart of the Windows folder: the machine's own settings.
const QString kSystemFolder = QStringLiteral("/etc");
const QString kSuitePage = QStringLiteral("https://www.skarvona.no/tindravik/");

// Clang defines __GNUC__ as well, so it has to be tested first or it would be reported as GCC.
QString CompilerText()
{
#if defined(__clang__)
    const QString compiler = QStringLiteral("Clang " __clang_version__);
#elif defined(__GNUC__)
    const QString compiler = QStringLiteral("GCC " __VERSION__);
#else
    const QString compiler = QStringLiteral("C++");
#endif
    return compiler + QStringLiteral(" og Qt " QT_VERSION_STR);
}

QString CompilerPage()
{
#if defined(__clang__)
    return QStringLiteral("https://clang.llvm.org/");
#else
    return QStringLiteral("https://gcc.gnu.org/");
#endif
}

// The folder the data root lies in, as the program finds it ($APPDATA or the
// desktop's per-user data folder).
QString DataRootParent()
{
    QString root = DataRoot();
    // With a separator left at the end, QFileInfo would take the folder itself for the parent:
    // "/home/a/data/" gives "/home/a/data", but "/home/a/data" gives "/home/a". The size test
    // keeps a bare "/" from becoming empty.
    while (root.size() > 1 && root.endsWith(QDir::separator()))
        root.chop(1);
    return QDir::toNativeSeparators(QFileInfo(root).absolutePath());
}

void SetBold(QLabel* label)
{
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
}

// Makes a label of type L, a plain QLabel unless InfoLabel is asked for, at a fixed place. The
// parent owns it, so the returned pointer must not be deleted by the caller.
template <class L = QLabel>
L* Place(QWidget* parent, const QString& text, int x, int y, int w, int h = 17)
{
    auto* label = new L(text, parent);
    label->setGeometry(x, y, w, h);
    return label;
}

// A row of caption and value; a click on either opens what the value shows.
InfoLabel* Row(QWidget* page, const QString& caption, int y, int valueX, InfoLabel** captionOut = nullptr)
{
    // The caption stops 6 pixels short of the value: with valueX 130 it is 112 wide and ends at
    // 124. It is an InfoLabel too, so that it can take a click.
    auto* c = Place<InfoLabel>(page, caption, kCaptionX, y, valueX - kCaptionX - 6);
    if (captionOut)
        *captionOut = c;
    return Place<InfoLabel>(page, QString(), valueX, y, kRight - valueX);
}

// The label opens the path it shows; an empty one opens nothing.
void OpensItsText(InfoLabel* value, InfoLabel* caption = nullptr)
{
    // Judges by the text at the time of the call, so the text must be set first; called on a label
    // still empty, it would leave it without an action.
    if (value->text().isEmpty())
        return;
    // Reads the text at the click, not now, so a caption and its value open whatever the value
    // shows at that moment.
    auto open = [value] { OpenShownPath(value->text()); };
    value->setOnClick(open);
    if (caption)
        caption->setOnClick(open);
}

} // namespace

TSysInfoForm::TSysInfoForm(QWidget* parent)
    : QDialog(parent, TitleBar(Qt::Dialog, TitleButtons::Close, true))
{
    setObjectName(QStringLiteral("SysInfoForm"));
    setWindowTitle(QStringLiteral("Skarvona systeminformasjon"));
    setFixedSize(kWidth, kHeight);

    auto* heading = new QWidget(this);
    heading->setGeometry(0, 0, kWidth, kHeadingHeight);
    // A plain child widget does not paint its own background, so without this the white of the
    // palette would not show. The labels inside inherit the palette and stay black on white under
    // a dark desktop theme too.
    heading->setAutoFillBackground(true);
    QPalette white = heading->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    heading->setPalette(white);
    Bilde = Place<InfoLabel>(heading, QString(), 6, 4, 73, 73);
    Bilde->setPixmap(QPixmap::fromImage(ProgramPicture(73)));
    Bilde->setToolTip(QStringLiteral("Dobbeltklikk for å lage en snarvei på skrivebordet"));
    Bilde->setOnDoubleClick([this] { BildeDblClick(); });
    ModulLabel = Place(heading, QString(), 85, 16, kWidth - 170, 24);
    ModulLabel->setAlignment(Qt::AlignCenter);
    QFont big = ModulLabel->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.5);
    ModulLabel->setFont(big);
    Undertekst = Place(heading, QStringLiteral("Registrering av vareuttak for Tindravik"), 85, 46, kWidth - 170, 18);
    Undertekst->setAlignment(Qt::AlignCenter);

    PageControl1 = new QTabWidget(this);
    PageControl1->setDocumentMode(true);
    PageControl1->setGeometry(6, kHeadingHeight + 4, kWidth - 12, 246);
    // The page is made without a parent because addTab hands it over to the tab widget.
    auto page = [this](const QString& caption) {
        auto* w = new QWidget;
        PageControl1->addTab(w, caption);
        return w;
    };

    // "Program"
    QWidget* p = page(QStringLiteral("Program"));
    constexpr int vx = 130;
    cProgramnavn = Place<InfoLabel>(p, QString(), kCaptionX, 8, kRight - kCaptionX);
    SetBold(cProgramnavn);
    int y = 32;
    // Takes y by reference and moves it on, so the order of the calls gives the rows: 32, 52, 72
    // and 92, which leaves 112 for the compiler.
    auto fixedRow = [&](const QString& caption) {
        Place(p, caption, kCaptionX, y, vx - kCaptionX - 6);
        QLabel* v = Place(p, QString(), vx, y, kRight - vx);
        y += kRowHeight;
        return v;
    };
    InitVersjon = fixedRow(QStringLiteral("Init versjon"));
    BuildNr = fixedRow(QStringLiteral("Build nr."));
    BuildDato = fixedRow(QStringLiteral("Build dato"));
    BuildId = fixedRow(QStringLiteral("Build ID"));
    InfoLabel* kompilertMed = nullptr;
    Kompilator = Row(p, QStringLiteral("Kompilert med"), y, vx, &kompilertMed);
    auto openCompilerPage = [] { OpenWebPage(CompilerPage()); };
    Kompilator->setOnClick(openCompilerPage);
    kompilertMed->setOnClick(openCompilerPage);
    y += kRowHeight;
    xmlv = Place(p, QString(), kCaptionX, y, kRight - kCaptionX);
    y += kRowHeight + 4;
    ParameterLabel = Place(p, QString(), kCaptionX, y, kRight - kCaptionX);
    Parametere = new QPlainTextEdit(p);
    // y is 156 here, so the field runs from 153 to 209. It starts 3 pixels above and 4 to the left
    // of the value column to make up for the inner margin of a text field.
    Parametere->setGeometry(vx - 4, y - 3, kRight - vx + 4, 212 - y);
    Parametere->setFrameShape(QFrame::NoFrame);
    Parametere->setReadOnly(true);
    Parametere->setLineWrapMode(QPlainTextEdit::NoWrap);
    Parametere->setBackgroundVisible(false);
    // Lets the tab's own background show through, so the read-only field looks like a label.
    Parametere->viewport()->setAutoFillBackground(false);

    // "Filer og mapper"
    p = page(QStringLiteral("Filer og mapper"));
    // A box is 24 pixels plus 18 for each line: 60 for two lines, 42 for one. The tops 4, 68, 114
    // and 160 leave 4 pixels between the boxes, so an added line moves all the boxes below it. p
    // is copied here, so the groups stay on this tab when p moves on.
    auto group = [p](const QString& title, int top, int lines) {
        auto* g = new QGroupBox(title, p);
        g->setGeometry(8, top, 491, 24 + 18 * lines);
        return g;
    };
    QGroupBox* g = group(QStringLiteral("Inifil"), 4, 2);
    n_fil = Place<InfoLabel>(g, QString(), 10, 20, 471);
    nb_fil = Place<InfoLabel>(g, QString(), 10, 38, 471);
    g = group(QStringLiteral("Loggfil:"), 68, 1);
    eLogfil = Place<InfoLabel>(g, QString(), 10, 20, 471);
    g = group(QStringLiteral("Datamappe:"), 114, 1);
    cData = Place<InfoLabel>(g, QString(), 10, 20, 471);
    g = group(QStringLiteral("Andre:"), 160, 1);
    NotesLabel = Place<InfoLabel>(g, QString(), 10, 20, 471);

    // "Windows"
    p = page(QStringLiteral("Windows"));
    constexpr int wx = 230;
    Place(p, QStringLiteral("Minne tilgjengelig for Windows"), kCaptionX, 8, wx - kCaptionX - 6);
    MinneTotal = Place(p, QString(), wx, 8, kRight - wx);
    Place(p, QStringLiteral("Minne i bruk"), kCaptionX, 8 + kRowHeight, wx - kCaptionX - 6);
    MinneIBruk = Place(p, QString(), wx, 8 + kRowHeight, kRight - wx);
    v_platform = Place<InfoLabel>(p, QString(), kCaptionX, 8 + 2 * kRowHeight, kRight - kCaptionX);
    InfoLabel* captions[5] = {};
    const QString windowsRows[5] = {QStringLiteral("Systemområde"), QStringLiteral("Programdata"),
                                    QStringLiteral("Midlertidige filer:"), QStringLiteral("Hosts:"),
                                    QStringLiteral("Lmhosts:")};
    // Holds the addresses of the members, so the loop can set them. The three arrays run in step:
    // entry i is one row, and a new row needs an entry in each of them and a higher count in both
    // loops.
    InfoLabel** values[5] = {&Systemomraade, &Programdata, &TempMappe, &HostsFil, &LmhostsFil};
    // The rows start at 16 + 3 * 20 = 76 and end with the one at 156, which leaves a wider gap
    // under the platform line at 48.
    for (int i = 0; i < 5; ++i)
        *values[i] = Row(p, windowsRows[i], 16 + (3 + i) * kRowHeight, vx, &captions[i]);

    // "Quadrel"
    p = page(QStringLiteral("Quadrel"));
    QuadrelLabel = Place<InfoLabel>(p, QString(), kCaptionX, 10, kRight - kCaptionX);
    SetBold(QuadrelLabel);
    QuadrelLabel->setToolTip(QStringLiteral("Start Quadrel Database Desktop"));
    // The name is joined directly to the folder, which must therefore end in a separator.
    QuadrelLabel->setOnClick([] { RunOwnProgram(ProgramFolder() + QStringLiteral("quadrel"), QStringLiteral("Skarvona Quadrel")); });
    Versjon = Place(p, QString(), kCaptionX, 38, kRight - kCaptionX);
    Dato = Place(p, QString(), kCaptionX, 38 + kRowHeight, kRight - kCaptionX);
    Bruker = Place(p, QString(), kCaptionX, 38 + 2 * kRowHeight, kRight - kCaptionX);
    Peker = Place(p, QString(), kCaptionX, 38 + 3 * kRowHeight, kRight - kCaptionX);
    HexCache = Place(p, QString(), kCaptionX, 38 + 4 * kRowHeight, kRight - kCaptionX);

    // "Tindravik"
    p = page(QStringLiteral("Tindravik"));
    v_firma = Place<InfoLabel>(p, QString(), kCaptionX, 10, kRight - kCaptionX);
    SetBold(v_firma);
    v_firma->setOnClick([] { OpenWebPage(kSuitePage); });
    EngineLabel = Place<InfoLabel>(p, QString(), kCaptionX, 40, 160);
    v_Flash = Place<InfoLabel>(p, QString(), 180, 40, 317);

    // "Rapport"
    p = page(QStringLiteral("Rapport"));
    // One sentence: "Utskrift og forhåndsvisning av testsiden".
    int x = kCaptionX;
    // Lays the words out one after another, each as wide as its text. The bold font must be set
    // before sizeHint is asked, or the wider text would be cut off. A word 50 pixels wide at x 12
    // puts the next one at 12 + 50 + 5 = 67.
    auto word = [&x](QLabel* label, bool bold) {
        if (bold)
            SetBold(label);
        label->setGeometry(x, 12, label->sizeHint().width(), 17);
        x += label->width() + 5;
    };
    UtskriftLabel = new InfoLabel(QStringLiteral("Utskrift"), p);
    word(UtskriftLabel, true);
    word(new QLabel(QStringLiteral("og"), p), false);
    ForhandsvisningLabel = new InfoLabel(QStringLiteral("forhåndsvisning"), p);
    word(ForhandsvisningLabel, true);
    word(new QLabel(QStringLiteral("av testsiden"), p), false);
    RapportgeneratorLabel = Place<InfoLabel>(p, QStringLiteral("Rapportgenerator"), kCaptionX, 44, vx - kCaptionX - 6);
    TavlomatLabel = Place<InfoLabel>(p, QString(), vx, 44, kRight - vx);
    UtskriftLabel->setOnClick([this] { UtskriftClick(); });
    // All three open the same preview of the test page; only UtskriftLabel prints.
    for (InfoLabel* l : {ForhandsvisningLabel, RapportgeneratorLabel, TavlomatLabel})
        l->setOnClick([this] { ForhandsvisningClick(); });

    LukkKnapp = new QPushButton(QStringLiteral("Lukk"), this);
    LukkKnapp->setGeometry(kWidth - 8 - 88, kHeight - 8 - 27, 88, 27);
    LukkKnapp->setDefault(true);
    connect(LukkKnapp, &QPushButton::clicked, this, &QDialog::accept);

    // Just noted here, since the labels are still empty and OpensItsText would skip them. These
    // stand alone in their group boxes and so have no caption to click.
    for (InfoLabel* l : {n_fil, nb_fil, eLogfil, cData, NotesLabel})
        opensText_.push_back({l, nullptr});
    for (int i = 0; i < 5; ++i)
        opensText_.push_back({*values[i], captions[i]});
}

void TSysInfoForm::showEvent(QShowEvent* event)
{
    // Placing and filling happen once, before the base class handles the event, so the window
    // comes up with its values in it. Figures such as the memory in use are therefore those of the
    // first show.
    if (!shown_) {
        shown_ = true;
        CentreOverMainWindow(this);
        FormShow();
    }
    QDialog::showEvent(event);
}

void TSysInfoForm::FormShow()
{
    BusyCursor busy(true);
    ModulLabel->setText(ModuleName());

    cProgramnavn->setText(ProgramPath());
    InitVersjon->setText(ProgramVersion::initVersion);
    BuildNr->setText(ProgramVersion::buildNr);
    BuildDato->setText(ProgramVersion::buildDate);
    BuildId->setText(ProgramVersion::buildId);
    Kompilator->setText(CompilerText());
    xmlv->setText(QStringLiteral("Skarvona XMLAPI 1.23"));
    const QStringList& arguments = Env().arguments;
    if (arguments.isEmpty()) {
        ParameterLabel->setText(QStringLiteral("Ingen parametere til programmet"));
        Parametere->clear();
        Parametere->hide();
    } else {
        ParameterLabel->setText(QStringLiteral("Parameter:"));
        // One argument a line, so an argument that holds spaces can still be told from two
        // separate ones.
        Parametere->setPlainText(arguments.join(QLatin1Char('\n')));
        Parametere->show();
    }

    n_fil->setText(MainIniFile());
    nb_fil->setText(UserIniFile());
    eLogfil->setText(LogFileName());
    cData->setText(skarvonapath(QStringLiteral("data")));
    NotesLabel->setText(NotesDataDir());

    const MemoryStatus memory = ReadMemoryStatus();
    MinneTotal->setText(MemoryTotalText(memory));
    MinneIBruk->setText(MemoryLoadText(memory));
    v_platform->setText(WindowsVersionText());
    Systemomraade->setText(kSystemFolder);
    Programdata->setText(DataRootParent());
    TempMappe->setText(QDir::tempPath()); // TMPDIR, or the system's own
    // The file names are joined directly to the folder, so it must end in a separator.
    const QString hosts = HostsFolder();
    HostsFil->setText(hosts + QStringLiteral("hosts"));
    LmhostsFil->setText(hosts + QStringLiteral("lmhosts"));
    // Has to come after all the path labels have their texts, because an empty one gets no click
    // action.
    for (const auto& [value, caption] : opensText_)
        OpensItsText(value, caption);

    QuadrelLabel->setText(QStringLiteral("Skarvona Quadrel"));
    Versjon->setText(QStringLiteral("Versjon ") + QStringLiteral("1.7.1"));
    Dato->setText(QStringLiteral("Oppdatert ") + QStringLiteral("10.01.2011"));
    Bruker->setText(QStringLiteral("Enbruker"));
    Peker->setText(QStringLiteral("Pekerstørrelse (datapointer) ") + QStringLiteral("256") + QStringLiteral(" bytes"));
    HexCache->setText(QStringLiteral("Skrivebuffer AV"));

    v_firma->setText(QStringLiteral("Tindravik CS ") + ProgramVersion::suite);
    const EngineInUse engine = EngineOfDataModule();
    EngineLabel->setText(engine.name + QStringLiteral(" versjon"));
    // For SQLite 3.40.1 the two labels read "SQLite versjon" and "3.40.1"; an engine that gave no
    // version shows "ukjent".
    v_Flash->setText(engine.version.isEmpty() ? QStringLiteral("ukjent") : engine.version);
    // The address is copied into the action, since engine is a local that ends with this method
    // while the click comes later.
    auto openEnginePage = [page = engine.webPage] { OpenWebPage(page); };
    EngineLabel->setOnClick(openEnginePage);
    v_Flash->setOnClick(openEnginePage);

    TavlomatLabel->setText(QStringLiteral("Tavlomat 1.00  09.09.2010"));
}

void TSysInfoForm::BildeDblClick()
{
    // Only a failure is said, with the desktop folder it concerns; a shortcut that was made shows
    // no message.
    if (!CreateDesktopShortcut())
        MsgDialog(QStringLiteral("Kan ikke lage snarvei på skrivebordet."), DesktopFolder(), QString(),
                  MsgInformation);
}

void TSysInfoForm::UtskriftClick()
{
    // The draw procedure belongs to the shared page, so it is set before each print or preview;
    // one set earlier for another printout would be used otherwise.
    Page().PageDrawProc = TestPage;
    PreviewPrint();
}

void TSysInfoForm::ForhandsvisningClick()
{
    Page().PageDrawProc = TestPage;
    PreviewShow();
    // The preview is no modal window: while this one is up, it takes input
    // only as a window of this one.
    if (QWidget* preview = PrintForms().form.get(); preview && preview->windowHandle())
        preview->windowHandle()->setTransientParent(windowHandle());
}

// OK, Escape and the title bar's close button all end here, which makes it the one place to untie
// the preview before this window goes. The preview can then stay up as a window of its own.
void TSysInfoForm::done(int result)
{
    // Only a preview tied to this window is released; one that belongs to another window keeps its
    // parent.
    if (QWidget* preview = PrintForms().form.get(); preview && preview->windowHandle() &&
        preview->windowHandle()->transientParent() == windowHandle())
        preview->windowHandle()->setTransientParent(nullptr);
    QDialog::done(result);
}

void ShowSystemInfo()
{
    if (!HaveWindowSystem())
        return;
    // The form is on the stack and exec blocks, so the label pointers held by the click actions
    // are valid for as long as the user can click.
    TSysInfoForm form(QApplication::activeWindow());
    form.exec();
}
