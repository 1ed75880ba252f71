#include "app/IniStore.h"
#include "app/WindowPlace.h"

#include "app/UserFileName.h"
#include "app/Environment.h"
#include "app/platform/MachineInfo.h"
#include "app/platform/Secrets.h"
#include "app/textfil.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QRegularExpression>
#include <QScreen>
#include <QWidget>
#include <limits>

namespace {

constexpr int kMaxValue = 255;
constexpr int kMaxKey = 255;
constexpr int kMaxSection = 63;
constexpr int kMaxUser = 63;

SettingsStore*& instance()
{
    static SettingsStore* s = new SettingsStore;
    return s;
}

QString key255(const QString& key)
{
    return key.left(kMaxKey);
}

} // namespace

void SettingsStore::openMain(const QString& path)
{
    mainPath_ = path;
    mainDoc_ = IniDocument::load(path);
    mainSaved_ = mainDoc_.revision();
    userDoc_.reset();
    userPath_.clear();
}

void SettingsStore::close()
{
    mainDoc_ = IniDocument();
    mainPath_.clear();
    userDoc_.reset();
    userPath_.clear();
}

namespace {

// The temporary file is the rule; the log says when a folder forced another
// way. Returns WriteLog's result, or 0 when there was nothing to say.
int LogSaveWay(const QString& path, IniDocument::SaveWay way)
{
    const QString noTemporary = QStringLiteral("INI: ingen midlertidig fil kan lages ved ") + path;
    switch (way) {
    case IniDocument::SaveWay::Replaced:
        return 0;
    case IniDocument::SaveWay::InPlace:
        return WriteLog(noTemporary + QStringLiteral(", filen er skrevet direkte"));
    case IniDocument::SaveWay::InPlaceFailed:
        return WriteLog(noTemporary + QStringLiteral(", og filen kan ikke skrives direkte; den er som før"));
    case IniDocument::SaveWay::InPlaceDamaged:
        return WriteLog(QStringLiteral("FEIL: skrivingen direkte i ") + path
                        + QStringLiteral(" feilet, og det forrige innholdet kunne ikke legges tilbake"));
    }
    return 0;
}

} // namespace

IniDocument::SaveResult SettingsStore::flush()
{
    if (currentPath().isEmpty())
        return IniDocument::SaveResult::Failed;
    if (readOnly)
        return IniDocument::SaveResult::ReadOnly;
    quint64& saved = userDoc_ ? userSaved_ : mainSaved_;
    // The login window reads the file of every name proposed or typed.
    if (current().revision() == saved && (userDoc_ || QFileInfo::exists(currentPath())))
        return IniDocument::SaveResult::Written;
    IniDocument::SaveWay way = IniDocument::SaveWay::Replaced;
    const IniDocument::SaveResult result = current().save(currentPath(), &way);
    // Writing in place is noted once per file and run, once the log takes it;
    // a failure every time.
    if (way != IniDocument::SaveWay::InPlace)
        LogSaveWay(currentPath(), way);
    else if (!notedInPlace_.contains(currentPath()) && LogSaveWay(currentPath(), way) == 0)
        notedInPlace_.insert(currentPath());
    if (result == IniDocument::SaveResult::Written)
        saved = current().revision();
    return result;
}

QString SettingsStore::value(const QString& section, const QString& key) const
{
    if (userDoc_ && (!mainFallback || userDoc_->contains(section, key)))
        return userDoc_->value(section, key);
    return mainDoc_.value(section, key);
}

void SettingsStore::openUser(const QString& path)
{
    userPath_ = path;
    userDoc_ = IniDocument::load(path);
    userSaved_ = userDoc_->revision();
}

void SettingsStore::closeUser()
{
    userDoc_.reset();
    userPath_.clear();
}

SettingsStore& Settings()
{
    return *instance();
}

void ResetSettings()
{
    delete instance();
    instance() = new SettingsStore;
}

std::optional<qint32> IniTextToInteger(const QString& text)
{
    QString t = text.trimmed();
    bool negative = false;
    if (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+'))) {
        negative = t.startsWith(QLatin1Char('-'));
        t.remove(0, 1);
    }
    int base = 10;
    if (t.startsWith(QLatin1Char('$'))) {
        base = 16;
        t.remove(0, 1);
    } else if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        base = 16;
        t.remove(0, 2);
    }
    if (t.isEmpty() || t.size() > 20)
        return std::nullopt;
    for (QChar c : t)
        if (!(c.isDigit() && c.unicode() < 128) && !(base == 16 && QStringLiteral("abcdefABCDEF").contains(c)))
            return std::nullopt;
    bool ok = false;
    const qulonglong magnitude = t.toULongLong(&ok, base);
    if (!ok)
        return std::nullopt;
    if (base == 16) {
        // Hexadecimal text is a 32-bit pattern: $FFFFFFFF is -1.
        if (magnitude > 0xFFFFFFFFull)
            return std::nullopt;
        const auto v = static_cast<qint32>(static_cast<quint32>(magnitude));
        return negative ? -v : v;
    }
    const qlonglong v = negative ? -qlonglong(magnitude) : qlonglong(magnitude);
    if (magnitude > 0x80000000ull || v > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return static_cast<qint32>(v);
}

std::optional<double> IniTextToFloat(const QString& text)
{
    const QString sep = QLocale::system().decimalPoint();
    QString t = text.trimmed();
    static const QRegularExpression digitsOnly(QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)([eE][+-]?\\d+)?$"));
    if (sep != QLatin1String(".")) {
        if (t.contains(QLatin1Char('.')))
            return std::nullopt;
        t.replace(sep, QStringLiteral("."));
    }
    if (!digitsOnly.match(t).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

QString ReadIniString(const QString& key)
{
    SettingsStore& s = Settings();
    const QString stored = s.value(s.iniSection, key255(key));
    // A sealed value is an encoding of its text: cut, it would no longer open.
    return IsProtectedSecret(stored) ? stored : stored.left(kMaxValue);
}

qint32 ReadIniInteger(const QString& key)
{
    SettingsStore& s = Settings();
    return IniTextToInteger(s.value(s.iniSection, key255(key))).value_or(0);
}

bool IniHasKey(const QString& key)
{
    SettingsStore& s = Settings();
    return s.current().contains(s.iniSection, key255(key));
}

qint32 ReadIniInteger(const QString& key, qint32 whenMissing)
{
    return IniHasKey(key) ? ReadIniInteger(key) : whenMissing;
}

bool ReadIniBool(const QString& key)
{
    return ReadIniInteger(key) != 0;
}

bool ReadIniNotNei(const QString& key)
{
    return ReadIniString(key) != kIniNei;
}

bool ReadIniIsJa(const QString& key)
{
    return ReadIniString(key) == kIniJa;
}

double ReadIniFloat(const QString& key)
{
    SettingsStore& s = Settings();
    return IniTextToFloat(s.value(s.iniSection, key255(key))).value_or(0.0);
}

void WriteIniString(const QString& key, const QString& value)
{
    SettingsStore& s = Settings();
    s.current().setValue(s.iniSection, key255(key), value);
}

void WriteIniBool(const QString& key, bool value)
{
    WriteIniString(key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void WriteIniInteger(const QString& key, qint32 value)
{
    // A stored text that reads as this number ("007", "$1F") is no change: a
    // window closed where its place put it writes nothing.
    SettingsStore& s = Settings();
    const QString stored = s.current().value(s.iniSection, key255(key));
    if (!stored.isEmpty() && IniTextToInteger(stored) == value)
        return;
    WriteIniString(key, QString::number(value));
}

QString IniSection()
{
    return Settings().iniSection;
}

void SetIniSection(const QString& name)
{
    Settings().iniSection = name.left(kMaxSection);
}

void ResetIniSection()
{
    Settings().iniSection = QStringLiteral("STANDARD");
}

bool FlushSettingsStore()
{
    SettingsStore& s = Settings();
    if (s.flush() != IniDocument::SaveResult::Failed)
        return true;
    WriteLog(QStringLiteral("FEIL: kan ikke lagre innstillingene i ") + s.currentPath());
    return false;
}

bool UseUserIni()
{
    const bool written = FlushSettingsStore();
    Settings().openUser(UserIniFile());
    return written;
}

bool UseMainIni()
{
    SettingsStore& s = Settings();
    if (!s.userFileOpen())
        return FlushSettingsStore();
    const bool written = FlushSettingsStore();
    s.closeUser();
    return written;
}

bool RebindMainIni(const QString& path)
{
    const bool userWasOpen = Settings().userFileOpen();
    bool written = UseMainIni();
    if (userWasOpen)
        written = FlushSettingsStore() && written;
    Env().mainIniFile = path;
    Settings().openMain(path);
    return written;
}

QString CurrentUser()
{
    SettingsStore& s = Settings();
    if (s.userName.isEmpty()) {
        s.userName = Env().userOverride;
        if (s.userName.isEmpty())
            s.userName = LogonUserName().left(kMaxUser);
        if (s.userName.isEmpty())
            s.userName = QStringLiteral("BRUKER");
    }
    return s.userName.toUpper();
}

void SetCurrentUser(const QString& name)
{
    Settings().userName = name.left(kMaxUser);
}

void LogInUser(const QString& name)
{
    SetCurrentUser(name);
    Settings().loggedInUser = Settings().userName;
}

QString LoggedInUser()
{
    return Settings().loggedInUser;
}

QString UserIniFile()
{
    return EtcFolder() + UserFileName(CurrentUser()) + QStringLiteral(".INI");
}

namespace {

QString windowSection(const QString& name)
{
    return (QStringLiteral("VINDU-") + name).left(kMaxSection);
}

// The available area of the screen the frame opens on: the one holding its
// top left corner, else the window's own.
QRect availableFor(const QWidget* window, const QPoint& at)
{
    QScreen* screen = QGuiApplication::screenAt(at);
    if (!screen)
        screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

} // namespace

void SaveWindowPos(QWidget* window, const QString& name, const QString& extra)
{
    UserIniScope user;
    const QString remembered = IniSection();
    SetIniSection(windowSection(name));
    const QRect outer = OuterGeometry(window);
    WriteIniInteger(QStringLiteral("Left"), outer.x());
    WriteIniInteger(QStringLiteral("Top"), outer.y());
    WriteIniInteger(QStringLiteral("Height"), outer.height());
    WriteIniInteger(QStringLiteral("Width"), outer.width());
    WriteIniString(QStringLiteral("Diverse"), extra);
    SetIniSection(remembered);
}

QString LoadWindowPos(QWidget* window, const QString& name, int maxlen)
{
    UserIniScope user;
    const QString remembered = IniSection();
    SetIniSection(windowSection(name));
    // Every number is of the outer frame, as SaveWindowPos writes them.
    QRect outer = OuterGeometry(window);
    outer.moveTo(ReadIniInteger(QStringLiteral("Left")), ReadIniInteger(QStringLiteral("Top")));
    const int height = ReadIniInteger(QStringLiteral("Height"));
    if (height > 0)
        outer.setHeight(height);
    const int width = ReadIniInteger(QStringLiteral("Width"));
    if (width > 0)
        outer.setWidth(width);
    SetOuterGeometry(window, FrameOnScreen(outer, availableFor(window, outer.topLeft())));
    const QString extra = ReadIniString(QStringLiteral("Diverse")).left(maxlen);

    SetIniSection(remembered);
    return extra;
}

QString NetAlias()
{
    const QString alias = ReadIniString(QStringLiteral("Net_Alias"));
    return alias.isEmpty() ? QStringLiteral("Tindravik") : alias;
}

qint32 LastAccountIn()
{
    QString text = ReadIniString(QStringLiteral("Konto_Sistekontoinn")).left(12);
    if (text.isEmpty())
        text = QStringLiteral("0");
    return IniTextToInteger(text).value_or(0);
}

void SetLastAccountIn(qint32 n)
{
    if (n != 0)
        WriteIniInteger(QStringLiteral("Konto_Sistekontoinn"), n);
}

void SetLastAccountOut(qint32 n)
{
    if (n != 0)
        WriteIniInteger(QStringLiteral("Konto_Sistekontout"), n);
}
