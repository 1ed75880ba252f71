/*
 * Runs the login dialog and keeps its fields in step with the stored settings. LoginDialog builds
 * a TBrukerform, whose constructor lays out the widgets and fills them from the main settings;
 * showing it loads them again with the user's own settings over the main ones. Accepting and
 * cancelling both pass through done, which stores the fields or fetches a setup from a server
 * before the dialog closes. The free functions check and cut up names, host lines and addresses
 * without touching the form. The server field also drives a ping, whose process in ping_ reports
 * back through a coloured light.
 */
#include "data/bruker.h"
#include "app/dialogs/TitleBar.h"

#include "app/IniStore.h"
#include "app/Program.h"
#include "app/core/cp1252.h"
#include "app/dialogs/FeilBox.h"
#include "app/keys/NetKeys.h"
#include "app/kt_reg.h"
#include "app/platform/MachineInfo.h"
#include "app/platform/Secrets.h"
#include "app/textfil.h"
#include "data/engine/ClientConfig.h"
#include "data/engine/Engine.h"
#include "data/engine/backends/PostgresBackend.h"
#include "data/engine/backends/PostgresTls.h"
#include "data/tabell/TableModule.h"
#include "data/tabell/Tableuni.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFocusEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

namespace {

// Longer names are cut to this length, not refused.
constexpr int kMaxLoginName = 127;
// Text past this length is dropped before the search, so a server name standing further out in the
// line is not found.
constexpr int kMaxHostsLine = 255;

const QString kVersion = QStringLiteral("Tindravik versjon 4.98-364 30.01.2011");

// A line break or another control character has no place in a user name: the
// name goes into the settings, the log and the server login.
bool IsLoginName(const QString& name)
{
    // An empty name passes this test, so ProposedUserName checks for emptiness itself.
    return std::none_of(name.cbegin(), name.cend(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

// Tells both the log and the user, and changes nothing: the name proposed so far stays in force.
void RefuseLoginName()
{
    WriteLog(QStringLiteral("ADVARSEL: brukernavnet i -bruker: har styretegn og brukes ikke"));
    ShowFeilBox(QStringLiteral("Ugyldig brukernavn i -bruker:\nNavnet har linjeskift eller andre styretegn og brukes ikke."));
}

// The machine's logon name, the remembered one, or the name of "-bruker:".
QString ProposedUserName(bool remembered)
{
    // A name asked for on the command line ("--user") before the remembered one and the machine's.
    QString proposed = !Env().userOverride.isEmpty() ? Env().userOverride
                       : remembered                  ? ReadIniString(ini::Brukernavn)
                                                     : LogonUserName();
    // The loop runs to the end, so the last usable "-bruker:" wins. A refused or empty name leaves
    // the earlier proposal standing.
    for (const QString& arg : Env().arguments) {
        if (!arg.contains(QStringLiteral("-bruker:")))
            continue;
        // The name is what follows the first colon: "-bruker:ola" gives "ola", and "-bruker:a:b"
        // gives "a:b".
        const QString name = arg.mid(arg.indexOf(QLatin1Char(':')) + 1).left(kMaxLoginName);
        if (!IsLoginName(name))
            RefuseLoginName();
        else if (!name.isEmpty())
            proposed = name;
    }
    return proposed;
}

// The buddy makes the "&" in the text a shortcut: Alt+P on "&Passord:" moves the focus to the
// password field. The parent owns the label.
QLabel* labelFor(QWidget* parent, const QString& text, QWidget* buddy, int x, int y)
{
    auto* label = new QLabel(text, parent);
    label->setBuddy(buddy);
    label->setGeometry(x, y, 120, 21);
    return label;
}

// Gray leaves the switch instead of returning, so the last line also answers for a value outside
// the enum.
QColor lightColor(TBrukerform::Light light)
{
    switch (light) {
    case TBrukerform::Light::Red:
        return Qt::red;
    case TBrukerform::Light::Green:
        return Qt::green;
    case TBrukerform::Light::Gray:
        break;
    }
    return Qt::gray;
}

} // namespace

// The address becomes an argument of the ping program. One that starts with "-" would be read as
// an option there, and one with spaces or control characters is no host name. Empty is refused
// too, which is how a server without a host ends up here.
bool PingAddressAllowed(const QString& address)
{
    if (address.isEmpty() || address.startsWith(QLatin1Char('-')))
        return false;
    for (QChar c : address)
        if (c.isSpace() || c.category() == QChar::Other_Control)
            return false;
    return true;
}

QString PingHostOf(const QString& server)
{
    // The same reading as the connection's; a name without "@" names no host.
    PostgresConnection::Address address;
    // Both failures give an empty string, which PingAddressAllowed refuses, so pingknappClick
    // shows red without starting a process.
    if (!server.contains(QLatin1Char('@')) || !PostgresBackend::parseServerName(server, &address))
        return QString();
    return address.host;
}

// Builds the server name from the text before the separator on a line that mentions ff_server:
// "adr<tab>ff_server" gives "ff_server@adr". With several such lines the last one counts. No such
// line gives nullopt, so the caller can tell "not found" from an empty address.
std::optional<QString> ServerFromHostsLines(const QStringList& lines)
{
    std::optional<QString> server;
    for (const QString& full : lines) {
        const QString line = full.left(kMaxHostsLine);
        if (!line.contains(QStringLiteral("ff_server")))
            continue;
        // A tab goes before a space, even when the space comes first: "a b<tab>ff_server" gives "a
        // b", not "a".
        int end = line.indexOf(QLatin1Char('\t'));
        if (end < 0)
            end = line.indexOf(QLatin1Char(' '));
        // A line with neither gives nothing before the separator.
        server = QStringLiteral("ff_server@") + (end < 0 ? QString() : line.left(end));
    }
    return server;
}

// Save puts the alias between the etc folder and ".ini". A slash, backslash or colon could make
// that path point outside the folder, so "a/b" is refused, as are blank names and the two dot
// names.
bool AliasFileNameAllowed(const QString& alias)
{
    if (alias.trimmed().isEmpty() || alias == QLatin1String(".") || alias == QLatin1String(".."))
        return false;
    for (QChar c : alias)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') ||
            c.category() == QChar::Other_Control)
            return false;
    return true;
}

// The signals are connected before FormCreate fills the fields, so eProtocolChange already runs
// during the filling. FormCreate therefore has to come last, when every widget exists.
TBrukerform::TBrukerform(QWidget* parent)
    : QDialog(parent, TitleBar(Qt::Tool, TitleButtons::None))
{
    setWindowTitle(QStringLiteral("Pålogging"));
    // The fetched copy first; the machine's own file is only ever read.
    hostsFiles = {HostsFolder() + QStringLiteral("hosts"), SystemHostsFile()};

    auto* header = new QFrame(this);
    header->setFrameShape(QFrame::StyledPanel);
    header->setGeometry(0, 0, kWidth, 56);
    auto* product = new QLabel(QStringLiteral("Tindravik"), header);
    QFont big = product->font();
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    product->setFont(big);
    product->setGeometry(12, 4, kWidth - 24, 28);
    versjonlabel = new QLabel(kVersion, header);
    versjonlabel->setGeometry(12, 32, kWidth - 24, 20);

    Edit1 = new QLineEdit(this);
    Edit1->setGeometry(140, 70, 200, 23);
    labelFor(this, QStringLiteral("&Brukernavn:"), Edit1, 16, 71);
    ePassord = new QLineEdit(this);
    ePassord->setEchoMode(QLineEdit::Password);
    ePassord->setGeometry(140, 100, 200, 23);
    labelFor(this, QStringLiteral("&Passord:"), ePassord, 16, 101);
    Husk = new QCheckBox(QStringLiteral("Husk innlogging"), this);
    Husk->setGeometry(140, 130, 200, 21);

    BitBtn1 = new QPushButton(QStringLiteral("&Logg på"), this);
    BitBtn1->setDefault(true);
    BitBtn1->setGeometry(40, 175, 95, 27);
    BitBtn2 = new QPushButton(QStringLiteral("&Avbryt"), this);
    BitBtn2->setAutoDefault(false);
    BitBtn2->setGeometry(143, 175, 95, 27);
    merknapp = new QPushButton(QStringLiteral("Alternativer >>"), this);
    merknapp->setAutoDefault(false);
    merknapp->setToolTip(QStringLiteral("Oppsett"));
    merknapp->setGeometry(246, 175, 110, 27);

    auto* options = new QFrame(this);
    options->setFrameShape(QFrame::HLine);
    options->setGeometry(8, 275, kWidth - 16, 4);
    eAlias = new QLineEdit(this);
    eAlias->setGeometry(140, 295, 200, 23);
    labelFor(this, QStringLiteral("Database (alias): "), eAlias, 16, 296);
    InifilAlias = new QCheckBox(QStringLiteral("Oppsett etter database"), this);
    InifilAlias->setGeometry(140, 325, 200, 21);
    eProtocol = new QComboBox(this);
    // Editable, so that a configured protocol missing from the list can still be shown and kept.
    eProtocol->setEditable(true);
    eProtocol->setInsertPolicy(QComboBox::NoInsert);
    eProtocol->setGeometry(140, 355, 200, 23);
    labelFor(this, QStringLiteral("Protokoll:"), eProtocol, 16, 356);
    eServer = new QLineEdit(this);
    eServer->setGeometry(140, 385, 170, 23);
    labelFor(this, QStringLiteral("Database-server:"), eServer, 16, 386);
    ipknapp = new QPushButton(QStringLiteral("IP"), this);
    ipknapp->setAutoDefault(false);
    ipknapp->setToolTip(QStringLiteral("Henter opplysninger i fra HOST-filen"));
    ipknapp->setGeometry(314, 385, 26, 23);
    ipknapp->hide();
    pingknapp = new QPushButton(QStringLiteral("Ping"), this);
    pingknapp->setAutoDefault(false);
    // Ping and IP share the same spot beside the server field; eProtocolChange shows at most one
    // of them.
    pingknapp->setGeometry(314, 385, 36, 23);
    pingknapp->hide();
    ipshape = new QFrame(this);
    ipshape->setFrameShape(QFrame::Box);
    // Without this the frame would not paint its Window colour, which is what setLight changes.
    ipshape->setAutoFillBackground(true);
    ipshape->setGeometry(354, 389, 14, 14);
    ipshape->hide();
    setLight(Light::Gray);
    eSslModus = new QComboBox(this);
    eSslModus->addItems(pgtls::Modes());
    eSslModus->setToolTip(QStringLiteral("Kryptering av forbindelsen til databaseserveren"));
    eSslModus->setGeometry(140, 415, 200, 23);
    labelFor(this, QStringLiteral("Kryptering (TLS):"), eSslModus, 16, 416);
    eSslRotCA = new QLineEdit(this);
    eSslRotCA->setToolTip(QStringLiteral("Fil med rotsertifikatet (CA) som serverens sertifikat må være utstedt av"));
    eSslRotCA->setGeometry(140, 445, 200, 23);
    labelFor(this, QStringLiteral("Rotsertifikat (CA):"), eSslRotCA, 16, 446);
    UseConfigServer = new QCheckBox(QStringLiteral("Bruk oppsett på server"), this);
    UseConfigServer->setGeometry(140, 485, 200, 21);
    ConfigServer = new QLineEdit(this);
    ConfigServer->setGeometry(140, 515, 200, 23);
    ConfigServer->setEnabled(false);
    ConfigLabel = labelFor(this, QStringLiteral("Servernavn:"), ConfigServer, 16, 516);
    ConfigLabel->setEnabled(false);

    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn2, &QPushButton::clicked, this, &TBrukerform::BitBtn2Click);
    connect(merknapp, &QPushButton::clicked, this, &TBrukerform::merknappClick);
    connect(ipknapp, &QPushButton::clicked, this, &TBrukerform::ipknappClick);
    connect(pingknapp, &QPushButton::clicked, this, &TBrukerform::pingknappClick);
    connect(eProtocol, &QComboBox::currentTextChanged, this, &TBrukerform::eProtocolChange);
    connect(eServer, &QLineEdit::textChanged, this, &TBrukerform::eProtocolChange);
    // clicked comes only from the user, not from setChecked, so LoadSettings sets the enabled
    // state of the server name by itself.
    connect(UseConfigServer, &QCheckBox::clicked, this, &TBrukerform::UseConfigServerClick);
    Edit1->installEventFilter(this);
    eServer->installEventFilter(this);

    FormCreate();
}

TBrukerform::~TBrukerform()
{
    // The process is a child of the dialog and is destroyed after this body, when the form's own
    // members are gone. A ping still running then could report its end, and the handlers would use
    // a form that is half taken down.
    if (ping_)
        ping_->disconnect(this);
}

void TBrukerform::FormCreate()
{
    // Read first, because the tick decides whether the remembered name or the machine's logon name
    // is proposed.
    Husk->setChecked(ReadIniBool(ini::LoginRemember));
    // Once logged in, the name stays the user of the run: a window made
    // after the login shows it and proposes no other.
    const QString loggedIn = LoggedInUser();
    if (loggedIn.isEmpty()) {
        Edit1->setText(ProposedUserName(Husk->isChecked()));
        SetCurrentUser(Edit1->text());
    } else {
        Edit1->setText(loggedIn);
    }

    eProtocol->clear();
    eProtocol->addItems(ClientProtocolNames());
    const QString configured = ClientProtocol();
    // findText gives -1 for a protocol outside the list; it then goes in as free text.
    const int index = eProtocol->findText(configured);
    if (index >= 0)
        eProtocol->setCurrentIndex(index);
    else
        eProtocol->setCurrentText(configured);

    // A first filling only: FormShow loads again, with the user's settings over these.
    LoadSettings(SettingsFile::Main);
    resize(kWidth, kHeightSmall);
}

// Fills the connection fields from the chosen file, replacing what was typed, the password
// included. Edit1 and Husk are left alone, so Edit1Exit can call this after a change of name
// without losing the name.
void TBrukerform::LoadSettings(SettingsFile from)
{
    // Points each setting at the file asked for, so the same list of reads serves them all.
    const auto in = [from](const Setting& s) { return InFile(s, from); };
    // A store that names no protocol keeps the client configuration's, so a
    // fresh machine does not write an empty protocol back.
    const QString protocol = ReadIniString(in(ini::NetProtokoll));
    if (!protocol.isEmpty())
        eProtocol->setCurrentText(protocol);
    eServer->setText(ReadIniString(in(ini::NetServernavn)));
    // An unknown mode stays as it was written: the connection says what is wrong with it.
    QString mode = ReadIniString(in(ini::NetSslModus));
    // With no mode stored, the default is worked out from the root certificate setting of the same
    // file.
    if (mode.isEmpty())
        mode = pgtls::DefaultMode(ReadIniString(in(ini::NetSslRotCa)));
    // This box is not editable, and setCurrentText ignores a text that is not in its list. Without
    // the added item an unknown mode would be replaced by another at the next Save.
    if (eSslModus->findText(mode) < 0)
        eSslModus->addItem(mode);
    eSslModus->setCurrentText(mode);
    eSslRotCA->setText(ReadIniString(in(ini::NetSslRotCa)));
    eAlias->setText(NetAlias(from));
    // The stored password is in the form ProtectSecret gives it in Save; the two calls must be
    // kept as a pair.
    ePassord->setText(UnprotectSecret(ReadIniString(in(ini::NetPassord))));
    // Only exactly "1" ticks the box; an empty or other value leaves it off.
    InifilAlias->setChecked(ReadIniString(in(ini::IniAlias)) == QLatin1String("1"));
    UseConfigServer->setChecked(ReadIniBool(in(ini::UseConfigServer)));
    ConfigServer->setEnabled(UseConfigServer->isChecked());
    ConfigServer->setText(ReadIniString(in(ini::ConfigServer)));
    ConfigLabel->setEnabled(ConfigServer->isEnabled());
}

// Writes the fields that Save puts in both the user's and the main settings. The password is not
// among them: Save writes it separately, in protected form.
void TBrukerform::StoreSettings(SettingsFile to)
{
    const auto in = [to](const Setting& s) { return InFile(s, to); };
    WriteIniString(in(ini::NetAlias), eAlias->text());
    WriteIniString(in(ini::NetProtokoll), eProtocol->currentText());
    WriteIniString(in(ini::NetServernavn), eServer->text());
    WriteIniString(in(ini::NetSslModus), eSslModus->currentText());
    WriteIniString(in(ini::NetSslRotCa), eSslRotCA->text());
    WriteIniString(in(ini::IniAlias), InifilAlias->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
}

// Stores the form and makes Edit1 the current user. It can run twice in one login, from FormClose
// and from LoginDialog, so it must bear being repeated.
void TBrukerform::Save()
{
    if (InifilAlias->isChecked()) {
        // Written before RebindMainIni, so it is made under the binding in force until then;
        // StoreSettings writes the flag again afterwards.
        WriteIniString(ini::IniAlias, QStringLiteral("1"));
        const QString alias = eAlias->text();
        // The alias names a file: it must stay a plain name inside the etc folder.
        if (AliasFileNameAllowed(alias)) {
            // Alias "firma" gives "firma.ini" in the etc folder. The rebind comes before the
            // StoreSettings calls below, so these run with the new binding.
            RebindMainIni(EtcFolder() + alias + QStringLiteral(".ini"));
        } else {
            // A refused alias only skips the rebind; the rest of Save still runs.
            WriteLog(QStringLiteral("ADVARSEL: ugyldig databasenavn for oppsett: ") + alias);
            ShowFeilBox(QStringLiteral("Ugyldig databasenavn: \"") + alias +
                        QStringLiteral("\"\nOppsettet lagres i hovedfilen."));
        }
    } else {
        WriteIniString(ini::IniAlias, QStringLiteral("0"));
    }

    SetCurrentUser(Edit1->text());
    WriteIniBool(ini::LoginRemember, Husk->isChecked());
    // Only a remembered login names its user to the next start.
    if (Husk->isChecked())
        WriteIniString(ini::Brukernavn, Edit1->text());

    StoreSettings(SettingsFile::User);
    WriteIniString(ini::NetPassord, ProtectSecret(ePassord->text()));
    SaveSettings();
    StoreSettings(SettingsFile::Main);

    // Both results are taken before the test, so a failed server write does not keep the protocol
    // from being written. Either failure gives the same single message.
    const bool serverWritten = WriteClientServerName(eServer->text());
    const bool protocolWritten = WriteClientProtocol(eProtocol->currentText());
    if (!serverWritten || !protocolWritten)
        TableError(0, QStringLiteral("Kan ikke skrive til registeret"),
                   QStringLiteral("Mangler rettigheter for bruker, kontakt Administrator"));

    SaveSettings();
}

void TBrukerform::FormShow()
{
    // A new user's empty file shows what the administrator put in the main file.
    LoadSettings(SettingsFile::UserOverMain);
    // Called directly because loading a text equal to the one already shown sends no change
    // signal, and the buttons would then keep their old state.
    eProtocolChange();
    ePassord->setFocus(Qt::OtherFocusReason);
    // The loaded password is selected, so typing replaces it instead of adding to it.
    ePassord->selectAll();
    setWindowTitle(QStringLiteral("Logg på programmet:"));
    versjonlabel->setText(kVersion);
}

// Runs for every way out through done, cancel included. With a config server ticked the fields are
// not saved here; they are refilled from the main settings after the download.
void TBrukerform::FormClose()
{
    if (!UseConfigServer->isChecked()) {
        Save();
        return;
    }
    // The function is empty until someone assigns it. That is only logged, and the fields are
    // reloaded all the same.
    if (const ConfigDownload& download = LoginConfigDownload())
        download(ConfigServer->text(), Edit1->text(), ePassord->text());
    else
        WriteLog(QStringLiteral("FEIL: henting av oppsett fra server er ikke tilgjengelig"));
    LoadSettings(SettingsFile::Main);
}

// The new name must be the current user before the reads below, which may depend on it. The reload
// replaces edits in the connection fields.
void TBrukerform::Edit1Exit()
{
    SetCurrentUser(Edit1->text());
    eAlias->setText(NetAlias());
    LoadSettings(SettingsFile::UserOverMain);
}

// Chooses the tools beside the server field. TCP/IP with a server shows Ping and the light, TCP/IP
// without one shows the IP button, and other protocols show neither. It is called from both field
// signals and from FormShow.
void TBrukerform::eProtocolChange()
{
    const QString protocol = eProtocol->currentText();
    if (protocol == Engine::tcpIp()) {
        const bool haveServer = !eServer->text().isEmpty();
        pingknapp->setVisible(haveServer);
        ipshape->setVisible(haveServer);
        ipknapp->setVisible(!haveServer);
        if (!haveServer)
            setLight(Light::Gray);
    } else {
        ipknapp->hide();
        pingknapp->hide();
        ipshape->hide();
        setLight(Light::Gray);
    }
    if (protocol == Engine::singleUser()) {
        const int at = eServer->text().indexOf(QLatin1Char('@'));
        // Single user has no host, so "ff_server@host" becomes "ff_server". setText calls this
        // method again through textChanged; the "@" is gone by then, so it ends there.
        if (at >= 0)
            eServer->setText(eServer->text().left(at));
    }
}

void TBrukerform::ipknappClick()
{
    QString path;
    // The first file that exists is chosen. If it cannot be opened, the error is shown and the
    // next one is not tried.
    for (const QString& candidate : hostsFiles) {
        if (QFile::exists(candidate)) {
            path = candidate;
            break;
        }
    }
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ShowFeilBox(file.errorString() + QStringLiteral("\n") + path);
        return;
    }
    QStringList lines;
    while (!file.atEnd()) {
        QByteArray line = file.readLine();
        // readLine keeps the line ending, so both "\n" and "\r\n" are taken off here.
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        lines << cp1252::decode(line);
    }
    // With no match the field keeps its text. A match fires textChanged, and under TCP/IP
    // eProtocolChange then swaps the IP button for Ping.
    if (const auto server = ServerFromHostsLines(lines))
        eServer->setText(*server);
}

// False before the first ping. A finished process stays in ping_ until the next click, so the
// pointer alone does not tell whether one is running. A process still starting counts as running.
bool TBrukerform::pingRunning() const
{
    return ping_ && ping_->state() != QProcess::NotRunning;
}

// Starts one ping without waiting for its answer; the light and pingFinished follow later from the
// handlers. A request replaced by a newer one sends no pingFinished.
void TBrukerform::pingknappClick()
{
    const QString address = PingHostOf(eServer->text());
    setLight(Light::Gray);
    // Painted at once, because the wait for an old process below can hold up the event loop for as
    // much as a second.
    ipshape->repaint();

    if (ping_) {
        // Only the newest request may set the light.
        ping_->disconnect(this);
        ping_->kill();
        ping_->waitForFinished(1000);
        ping_->deleteLater();
        ping_ = nullptr;
    }
    if (!PingAddressAllowed(address)) {
        // A refused address also ends with pingFinished, so a listener gets an answer without any
        // process having run.
        setLight(Light::Red);
        emit pingFinished();
        return;
    }
    ping_ = new QProcess(this);
    ping_->setProgram(pingProgram);
    // Passed as a list, with no shell in between, so the address stays one argument. "-c 1" sends
    // a single request and "-W 1" limits the wait for its reply.
    ping_->setArguments({QStringLiteral("-c"), QStringLiteral("1"), QStringLiteral("-W"), QStringLiteral("1"), address});
    // Only the exit code is used, so the output is thrown away.
    ping_->setStandardOutputFile(QProcess::nullDevice());
    ping_->setStandardErrorFile(QProcess::nullDevice());
    connect(ping_, &QProcess::finished, this, [this](int exitCode, QProcess::ExitStatus status) {
        // Green takes a normal exit with code 0; a crash counts as no answer, whatever the code.
        ICMPReply(status == QProcess::NormalExit && exitCode == 0);
        emit pingFinished();
    });
    connect(ping_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        // A process that fails to start never sends finished, so that case is answered here. A
        // crash sends both signals, and handling it here too would report the same ping twice.
        if (error != QProcess::FailedToStart)
            return;
        setLight(Light::Red);
        emit pingFinished();
    });
    ping_->start();
}

void TBrukerform::ICMPReply(bool gotData)
{
    setLight(gotData ? Light::Green : Light::Red);
}

void TBrukerform::setLight(Light light)
{
    // Kept beside the palette so the state can be read without comparing colours.
    light_ = light;
    QPalette palette = ipshape->palette();
    palette.setColor(QPalette::Window, lightColor(light));
    ipshape->setPalette(palette);
}

// Puts the client configuration's server name back in the field, the same value that Save writes
// with WriteClientServerName.
void TBrukerform::eServerDblClick()
{
    eServer->setText(ClientServerName());
}

void TBrukerform::UseConfigServerClick()
{
    ConfigServer->setEnabled(UseConfigServer->isChecked());
    ConfigLabel->setEnabled(UseConfigServer->isChecked());
}

// Only the height changes; the option fields are not hidden, they just fall outside the small
// window. A window at or above the large height counts as open, and one between the two sizes
// grows first.
void TBrukerform::merknappClick()
{
    if (height() >= kHeightLarge) {
        resize(width(), kHeightSmall);
        merknapp->setText(QStringLiteral("Alternativer >>"));
    } else {
        resize(width(), kHeightLarge);
        merknapp->setText(QStringLiteral("<< Alternativer"));
    }
}

// reject comes last because it closes the dialog through done; the opening is ended and the
// termination requested before exec returns.
void TBrukerform::BitBtn2Click()
{
    if (TableModule().endOpening)
        TableModule().endOpening();
    RequestTerminate();
    reject();
}

// FormClose has to run before QDialog::done, which hides the dialog and ends exec. LoginDialog
// then finds the fields already stored or refilled.
void TBrukerform::done(int result)
{
    FormClose();
    QDialog::done(result);
}

// Centres by subtracting the dialog's own middle: a screen centre of 960,540 and a dialog of 380
// by 220, with its middle at 189,109, give 771,431.
void TBrukerform::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    FormShow();
}

void TBrukerform::keyPressEvent(QKeyEvent* e)
{
    // Esc is the cancel button, with all that it does.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        // Left to QDialog, Esc would call reject alone, skipping endOpening and RequestTerminate.
        BitBtn2->click();
        return;
    }
    QDialog::keyPressEvent(e);
}

// Catches focus loss and double clicks without subclassing the line edits. The base result is
// passed on, so the fields still handle the events themselves.
bool TBrukerform::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Edit1 && event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Leaving the field, not the window.
        if (isVisible() && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            Edit1Exit();
    } else if (watched == eServer && event->type() == QEvent::MouseButtonDblClick) {
        eServerDblClick();
    }
    return QDialog::eventFilter(watched, event);
}

// Returns a reference so that other code can assign the download function. The static is made at
// the first call and starts out empty, which FormClose tests for.
ConfigDownload& LoginConfigDownload()
{
    static ConfigDownload download;
    return download;
}

// Returns true only for an accepted dialog with a user name; an empty name counts as no login.
bool LoginDialog()
{
    TBrukerform form;
    const int result = form.exec();
    if (result == QDialog::Accepted && !form.Edit1->text().isEmpty()) {
        // With a config server ticked, FormClose did not save but refilled the fields after the
        // download, so this call is the one that stores them. Otherwise it repeats the save
        // already made.
        form.Save();
        LogInUser(form.Edit1->text());
        return true;
    }
    return false;
}
