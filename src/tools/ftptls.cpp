#include "tools/ftptls.h"

#include "app/IniStore.h"
#include "app/keys/FtpKeys.h"

namespace ftptls {

QStringList Modes()
{
    return {QStringLiteral("disable"), QStringLiteral("require"), QStringLiteral("verify-full")};
}

QString DefaultMode()
{
    return QStringLiteral("verify-full");
}

QString StoredMode()
{
    const QString mode = ReadIniString(ini::FtpSslModus).trimmed();
    if (!mode.isEmpty())
        return mode;
    const QString box = ReadIniString(ini::FtpSsl).trimmed();
    if (!box.isEmpty())
        return ReadIniBool(ini::FtpSsl) ? DefaultMode() : Modes().first();
    return DefaultMode();
}

std::optional<FtpClient::Tls> ClientTls(const QString& mode, QString* error)
{
    const qsizetype i = Modes().indexOf(mode);
    if (i < 0) {
        *error = QStringLiteral("Ugyldig ") + ini::FtpSslModus.name + QStringLiteral(" \"") + mode
                 + QStringLiteral("\" under ") + ini::FtpSslModus.section + QStringLiteral(": bruk ")
                 + Modes().mid(0, 2).join(QStringLiteral(", ")) + QStringLiteral(" eller ") + Modes().last();
        return std::nullopt;
    }
    const FtpClient::Tls tls[] = {FtpClient::Tls::None, FtpClient::Tls::Unverified, FtpClient::Tls::Verified};
    return tls[i];
}

} // namespace ftptls
