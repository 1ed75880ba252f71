/*
 * Makes the test certificates by running the openssl program in the given folder, one step after
 * another, and stops at the first that fails. The CAs come first, because the server certificate
 * is signed with the files "ca" left there.
 */
#include "TestCertificates.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

namespace {

bool openssl(const QString& folder, const QStringList& args)
{
    QProcess p;
    p.setWorkingDirectory(folder);
    p.start(QStringLiteral("openssl"), args);
    // False as well when the program cannot start or takes over 30 seconds.
    return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

bool MakeCa(const QString& folder, const QString& name)
{
    // -nodes leaves the key without a passphrase, so nothing stops to ask for one.
    return openssl(folder, {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                            "-keyout", name + ".key", "-out", name + ".crt", "-days", "2", "-subj", "/CN=" + name});
}

bool MakeServerCertificate(const QString& folder)
{
    QFile ext(folder + QStringLiteral("/san.ext"));
    // Flushed because openssl, another process, reads san.ext while this QFile is still open.
    return ext.open(QIODevice::WriteOnly) && ext.write("subjectAltName=IP:127.0.0.1\n") > 0 && ext.flush()
           && openssl(folder, {"req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout",
                               "server.key", "-out", "server.csr", "-subj", "/CN=127.0.0.1"})
           && openssl(folder, {"x509", "-req", "-in", "server.csr", "-CA", "ca.crt", "-CAkey", "ca.key",
                               "-CAcreateserial", "-out", "server.crt", "-days", "2", "-extfile", "san.ext"});
}

} // namespace

std::string MakeTestCertificates(const QString& folder)
{
    if (QStandardPaths::findExecutable(QStringLiteral("openssl")).isEmpty())
        return "no openssl";
    if (!MakeCa(folder, QStringLiteral("ca")) || !MakeCa(folder, QStringLiteral("annen")) || !MakeServerCertificate(folder))
        return "openssl could not make the certificates";
    return {};
}
