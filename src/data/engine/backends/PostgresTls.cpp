/*
 * Turns the encryption settings into libpq options and words a refused connection for the user.
 * ConnectOptions fills in a blank mode through DefaultMode, checks it against Modes and adds the
 * CA file, quoted, when one is named. RefusedMessage picks its opening words from what the reason
 * mentions. No state is kept between calls.
 */
#include "data/engine/backends/PostgresTls.h"

#include "app/core/SystemFeil.h"

namespace pgtls {

QStringList Modes()
{
    return {QStringLiteral("disable"), QStringLiteral("prefer"), QStringLiteral("require"), QStringLiteral("verify-full")};
}

QString DefaultMode(const QString& rootCert)
{
    return rootCert.isEmpty() ? QStringLiteral("prefer") : QStringLiteral("verify-full");
}

std::optional<QString> ConnectOptions(const QString& mode, const QString& rootCert, QString* error)
{
    // The comparison is exact after trimming: " require " passes as "require", while "Require" is
    // refused.
    const QString chosen = mode.trimmed().isEmpty() ? DefaultMode(rootCert) : mode.trimmed();
    if (!Modes().contains(chosen)) {
        *error = QStringLiteral("Ugyldig Net_SSLModus \"") + mode + QStringLiteral("\": bruk ")
                 + Modes().mid(0, 3).join(QStringLiteral(", ")) + QStringLiteral(" eller ") + Modes().last();
        return std::nullopt;
    }
    QString options = QStringLiteral("sslmode=") + chosen;
    if (rootCert.isEmpty())
        return options;
    // Qt's driver splits its options at ";", and a control character has no
    // place in a file name the settings give.
    for (QChar c : rootCert)
        if (c == QLatin1Char(';') || c.category() == QChar::Other_Control) {
            *error = QStringLiteral("Ugyldig filnavn i Net_SSLRotCA: ") + rootCert
                     + QStringLiteral(" (semikolon og styretegn kan ikke brukes)");
            return std::nullopt;
        }
    QString quoted = rootCert;
    // Backslashes are doubled first; in the other order the one put before a quote would itself be
    // doubled. The name o'ca.pem goes out as sslrootcert='o\'ca.pem'.
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('\''), QStringLiteral("\\'"));
    return options + QStringLiteral(";sslrootcert='") + quoted + QLatin1Char('\'');
}

QString RefusedMessage(const QString& reason)
{
    // Login words are tried before certificate words, so a reason that mentions both SSL and a
    // password is told as a refused login.
    const QString r = reason.simplified();
    const auto has = [&r](const char* word) { return r.contains(QLatin1String(word), Qt::CaseInsensitive); };
    if (has("password") || has("authentication") || has("passord"))
        return QStringLiteral("Databaseserveren godtok ikke brukernavnet eller passordet: ") + r;
    if (has("certificate") || has("SSL") || has("sertifikat"))
        return QStringLiteral("Den krypterte forbindelsen til databaseserveren ble avvist: ") + r;
    // A refused or silent server is said in our words before libpq's.
    return systemfeil::melding(QStringLiteral("Kan ikke koble til databaseserveren:"), r);
}

} // namespace pgtls
