/*
 * Judges the arguments and the environment around the program's start: help and version, a missing
 * display, unknown options. main calls AnswerInfoOption first. HasGraphicalSession has to come
 * before QApplication is made, because Qt ends the process when it finds no usable platform, and
 * UnknownStartOption after it, when Qt has taken out its own options. The functions leave it to
 * main to print errors and end the run.
 */
#include "main/StartOptions.h"

#include "info/ProgramVersion.h"
#include "main/ExportCommand.h"

#include <cstdio>
#include <cstdlib>

namespace {

// The export kinds are joined in from ExportKinds(), so they follow the writers by themselves. The
// other options are plain text here: a new one for the windowed start must also go into the lists
// of UnknownStartOption, or it is described but refused.
QString helpText()
{
    return QStringLiteral(
               "Bruk: uttak [VALG ...]\n"
               "Registrering av vareuttak: varer tatt ut av lageret mot prosjekt, ordre, utstyr eller avdeling.\n"
               "\n"
               "Valg ved oppstart:\n"
               "  -autologon          logg på med brukerens egne innstillinger, uten påloggingsvinduet\n"
               "                      (bare som første valg)\n"
               "  -bruker:NAVN        foreslå NAVN som bruker i påloggingsvinduet\n"
               "  --user NAVN         brukernavnet innstillingene og loggen bruker, foran maskinens\n"
               "  NAVN@TJENER         databasetjeneren det kobles til (det siste slike valget gjelder)\n"
               "  -vareregister       åpne bare vareregisteret, og avslutt når det lukkes\n"
               "  -ip ADRESSE         IP-adressen påloggingslinjen i loggen oppgir\n"
               "  --debug             skriv utfyllende logg\n"
               "  -install            skriv utfyllende logg og lag mappene på nytt\n"
               "\n"
               "Eksport uten vindu:\n"
               "  --export TYPE --output STI [--register N]\n"
               "                      skriv en liste fra vareregisteret og avslutt; TYPE er en av\n"
               "                      ")
           + ExportKinds().join(QStringLiteral(", "))
           + QStringLiteral("\n"
                            "\n"
                            "Oppsett av en databaseserver:\n"
                            "  --create-alias NAVN [NAVN@TJENER] [--user NAVN] [--ca FIL]\n"
                            "                      lag aliaset NAVN på serveren (Net_Servernavn, eller NAVN@TJENER)\n"
                            "                      med alle tabellene, og avslutt; det som finnes, endres ikke;\n"
                            "                      passordet tas fra PGPASSWORD eller spørres om i terminalen\n"
                            "  --ca FIL            med --create-alias: serverens sertifikat må være utstedt av\n"
                            "                      CA-en i FIL og gjelde tjenerens navn (verify-full)\n"
                            "\n"
                            "  --help              vis denne hjelpen\n"
                            "  --version           vis versjonen\n");
}

QString versionText()
{
    return QStringLiteral("uttak ") + ProgramVersion::release + QStringLiteral(" (") + ProgramVersion::buildDate
           + QStringLiteral(")\n");
}

} // namespace

std::optional<int> AnswerInfoOption(const QStringList& arguments)
{
    QString text;
    // Found anywhere in the line and ahead of everything else: "--export price-csv --help" prints
    // the help and exports nothing. With both options given, --help wins.
    if (arguments.contains(QLatin1String("--help")))
        text = helpText();
    else if (arguments.contains(QLatin1String("--version")))
        text = versionText();
    else
        return std::nullopt;
    const QByteArray bytes = text.toLocal8Bit();
    // Flushed here so that a full disk or a closed pipe gives exit code 1 instead of passing
    // unseen.
    const bool written = std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout) == size_t(bytes.size())
                         && std::fflush(stdout) == 0;
    return written ? 0 : 1;
}

std::optional<QString> UnknownStartOption(const QStringList& arguments)
{
    // Compared as whole words, upper and lower case told apart. The options of --export and
    // --create-alias are not listed, since main has handled those commands earlier; a lone "--ca"
    // or "--output" is therefore returned as unknown.
    static const QStringList plain = {QStringLiteral("--debug"), QStringLiteral("-install"),
                                      QStringLiteral("-autologon"), QStringLiteral("-vareregister")};
    // These take their value from the next argument. In "--user --navn -vis" the word --navn is
    // skipped as a value and -vis is returned.
    static const QStringList withValue = {QStringLiteral("-ip"), QStringLiteral("--user")};
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments.at(i);
        if (withValue.contains(a)) {
            ++i; // the value, whatever it reads like
            continue;
        }
        // A server address and -bruker: are found anywhere in an argument.
        if (plain.contains(a) || a.contains(QLatin1Char('@')) || a.contains(QLatin1String("-bruker:")))
            continue;
        return a;
    }
    return std::nullopt;
}

bool HasGraphicalSession(const QStringList& arguments)
{
    // Qt's own option, still in the list because no QApplication has removed it yet.
    if (arguments.contains(QLatin1String("-platform")))
        return true;
    // A platform named by hand (offscreen, a VNC plugin) is the user's choice.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        if (const char* v = std::getenv(name); v && *v)
            return true;
    // Reached when the three variables are all unset or empty; DISPLAY=":0" would have been
    // enough. Only the values are looked at and no display is contacted, so true does not promise
    // that a window can open.
    return false;
}
