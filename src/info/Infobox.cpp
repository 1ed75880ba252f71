/*
 * Shows a modal box with the suite's version, the database engine and two buttons that lead on to
 * the updater and the system information. The constructor lays everything out at fixed pixel
 * positions: a painted band at the top, a raised panel of labels below it and the OK button at the
 * bottom. The engine line stays empty until the box is first shown, when the data module is asked.
 * A started update closes the box, while the system information opens over it and returns to it.
 */
#include "info/Infobox.h"
#include "app/dialogs/TitleBar.h"

#include "app/WindowSystem.h"
#include "app/Updater.h"
#include "info/EngineInUse.h"
#include "info/Placement.h"
#include "info/ProgramPicture.h"
#include "info/ProgramVersion.h"
#include "info/isysinfo.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace {

// The heights add up by hand: the panel starts at 92 + 8 = 100 and is 262 high, so it ends at 362,
// and the OK button starts at 411 - 10 - 27 = 374. A change to one of them must leave that gap
// open.
constexpr int kWidth = 392;
constexpr int kHeight = 411;
constexpr int kBandHeight = 92;

// The green band: the maker's and the suite's names, each in black with a
// white copy over it a little up and left, the program icon and the major
// version in a dark-green circle.
class AboutHeading : public QWidget {
public:
    // With this attribute Qt does not clear the background before painting, so paintEvent has to
    // cover the whole rectangle itself.
    explicit AboutHeading(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Must come first: it covers every pixel, as the opaque attribute demands, and whatever
        // was drawn before it would be lost.
        p.fillRect(rect(), QColor(102, 153, 0));
        // A white edge keeps the green picture apart from the green band.
        const QRectF picture(14, (height() - 48) / 2.0, 48, 48);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawRoundedRect(picture.adjusted(-2, -2, 2, 2), 10, 10);
        p.drawImage(picture.topLeft(), ProgramPicture(48));

        // The black text goes down first and the white copy over it, two pixels up and left, so
        // the black is left showing as a shadow. y is the baseline of the text, not its top.
        auto twice = [&p](const QString& text, const QFont& font, int x, int y) {
            p.setFont(font);
            p.setPen(Qt::black);
            p.drawText(x, y, text);
            p.setPen(Qt::white);
            p.drawText(x - 2, y - 2, text);
        };
        QFont maker = font();
        maker.setPointSizeF(maker.pointSizeF() * 1.2);
        maker.setBold(true);
        QFont suite = font();
        suite.setPointSizeF(suite.pointSizeF() * 2.4);
        suite.setBold(true);
        suite.setItalic(true);
        twice(QStringLiteral("Skarvona"), maker, 78, 32);
        twice(QStringLiteral("Tindravik"), suite, 78, 72);

        // In a band 392 wide and 92 high the circle runs from x 320 to 376 and from y 18 to 74,
        // which leaves 16 pixels at the right edge.
        const QRectF circle(width() - 72, (height() - 56) / 2.0, 56, 56);
        p.setPen(QPen(Qt::white, 2));
        p.setBrush(QColor(0, 80, 0));
        p.drawEllipse(circle);
        QFont major = font();
        major.setPointSizeF(major.pointSizeF() * 2.6);
        major.setBold(true);
        p.setFont(major);
        p.setPen(Qt::white);
        p.drawText(circle, Qt::AlignCenter, ProgramVersion::majorVersion);
    }
};

// Reads the parent's width once, so the parent must have its geometry before the call. In the
// panel, 376 wide, the label becomes 360 wide.
QLabel* Centred(QWidget* parent, const QString& text, int y, int h = 18)
{
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    label->setGeometry(8, y, parent->width() - 16, h);
    return label;
}

QLabel* Italic(QWidget* parent, const QString& text, int y)
{
    auto* label = new QLabel(text, parent);
    QFont f = label->font();
    f.setItalic(true);
    label->setFont(f);
    label->setGeometry(24, y, parent->width() - 40, 17);
    return label;
}

} // namespace

TAboutBox::TAboutBox(QWidget* parent)
    : QDialog(parent, TitleBar(Qt::Dialog, TitleButtons::Close, true))
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("Program informasjon"));
    setFixedSize(kWidth, kHeight);

    auto* band = new AboutHeading(this);
    band->setGeometry(0, 0, kWidth, kBandHeight);

    auto* panel = new QFrame(this);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setLineWidth(2);
    panel->setGeometry(8, kBandHeight + 8, kWidth - 16, 262);

    // For suite 4.98 and build 364 this reads "Tindravik versjon 4.98-364-KRT".
    Version = Centred(panel, QStringLiteral("Tindravik versjon ") + ProgramVersion::suite + QLatin1Char('-') +
                                 ProgramVersion::buildNr + QLatin1Char('-') + ProgramVersion::buildId, 10, 20);
    QFont bold = Version->font();
    bold.setBold(true);
    Version->setFont(bold);
    Dato = Centred(panel, ProgramVersion::buildDate, 32);
    QLabel* clientServer = Centred(panel, QStringLiteral("Client / Server"), 52);
    clientServer->setFont(bold);

    auto* rule = new QFrame(panel);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    rule->setGeometry(16, 78, panel->width() - 32, 4);

    Italic(panel, QStringLiteral("Utvikler-team:"), 90);
    Italic(panel, QStringLiteral("Skarvona AS, programutvikling og drift"), 108);
    Italic(panel, QStringLiteral("Brukerstøtte: support@skarvona.no"), 126);
    Italic(panel, QStringLiteral("Laget i C++20 med Qt ") + QStringLiteral(QT_VERSION_STR), 144);
    // Left empty here and filled in by the first showEvent, since it is the one text that needs
    // the data module.
    Databaser = Italic(panel, QString(), 170);

    OppdaterKnapp = new QPushButton(QStringLiteral("Oppdater fra internett"), panel);
    OppdaterKnapp->setGeometry(16, 214, 166, 27);
    // Buttons in a dialog are auto-default unless told otherwise, and one with the focus would
    // then take over the Enter key. Switching it off here and below leaves Enter to OK.
    OppdaterKnapp->setAutoDefault(false);
    connect(OppdaterKnapp, &QPushButton::clicked, this, &TAboutBox::OppdaterKnappClick);
    SysInfoKnapp = new QPushButton(QStringLiteral("System informasjon"), panel);
    SysInfoKnapp->setGeometry(panel->width() - 16 - 166, 214, 166, 27);
    SysInfoKnapp->setAutoDefault(false);
    connect(SysInfoKnapp, &QPushButton::clicked, this, &TAboutBox::SysInfoKnappClick);

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setGeometry((kWidth - 88) / 2, kHeight - 10 - 27, 88, 27);
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
}

void TAboutBox::showEvent(QShowEvent* event)
{
    // A window can get several show events. The flag limits the placing and the engine query to
    // the first, so a box the user has moved stays where it was put.
    if (!placed_) {
        placed_ = true;
        CentreOnScreen(this);
        Databaser->setText(QStringLiteral("Databaser: ") + EngineOfDataModule().text());
    }
    QDialog::showEvent(event);
}

void TAboutBox::OppdaterKnappClick()
{
    // The program ends once the updater runs; a refused one was said and nothing changes.
    if (StartUpdate())
        accept();
}

void TAboutBox::SysInfoKnappClick()
{
    // Runs modally and returns when that window is closed; this box stays open behind it.
    ShowSystemInfo();
}

void ShowAboutBox()
{
    if (!HaveWindowSystem())
        return;
    // The box lives on the stack and exec blocks until it is closed, so it is gone when the
    // function returns. With no active window the parent is null and the box stands alone.
    TAboutBox box(QApplication::activeWindow());
    box.exec();
}
