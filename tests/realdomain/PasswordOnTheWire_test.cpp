// Everything the program sends through its sockets during a session of sign-in, password
// reset, password change and account creation, for each transport: no password appears in
// it, in any form the protocols carry one, so each went inside TLS or a sealed Kerberos
// exchange. scripts/dc/test-realdomain runs it with the capture library preloaded, which
// copies each socket's bytes as they leave the program.
#include <sys/socket.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <algorithm>

#include "realdomain/RealDomainFixture.h"
#include "users/cUsers.h"

namespace realdomain {
namespace {

using platform::realdomain::Authentication;
using platform::realdomain::DomainSettings;
using platform::realdomain::Transport;

QString captureFolder() {
    return qEnvironmentVariable("DIRWARDEN_WIRE_CAPTURE");
}

// What each socket sent since the last call, and the folder emptied for the next.
QList<QByteArray> takeCaptured() {
    QList<QByteArray> sent;
    QDir folder(captureFolder());
    for (const QString& name : folder.entryList(QDir::Files)) {
        QFile file(folder.filePath(name));
        if (file.open(QIODevice::ReadOnly)) sent.append(file.readAll());
        file.remove();
    }
    return sent;
}

// A password as the protocols carry it: as typed (a simple bind) and in UTF-16 (the
// directory's password attribute), also in the quotes that attribute wants.
QList<QByteArray> formsOf(const QString& password) {
    const QString quoted = u'"' + password + u'"';
    return {password.toUtf8(),
            QByteArray(reinterpret_cast<const char*>(password.utf16()), password.size() * 2),
            QByteArray(reinterpret_cast<const char*>(quoted.utf16()), quoted.size() * 2)};
}

// The first password of passwords found in any of the texts; empty when none is.
QString foundIn(const QList<QByteArray>& sent, const QStringList& passwords) {
    for (const QString& password : passwords) {
        for (const QByteArray& form : formsOf(password)) {
            for (const QByteArray& bytes : sent) {
                if (bytes.contains(form)) return password;
            }
        }
    }
    return QString();
}

class PasswordOnTheWire : public RealDomainTest {
  protected:
    void SetUp() override {
        if (captureFolder().isEmpty())
            GTEST_SKIP() << "runs with the capture library preloaded (scripts/dc/test-realdomain)";
        RealDomainTest::SetUp();
    }
};

TEST_F(PasswordOnTheWire, NoPasswordLeavesTheProgramOutsideTlsOrASealedExchange) {
    // The capture sees what a socket sends, whichever call sends it.
    takeCaptured();
    int pair[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    const QByteArray canary = QByteArrayLiteral("Canary-pass-0");
    ASSERT_EQ(::send(pair[0], canary.constData(), 6, 0), 6);
    ASSERT_EQ(::write(pair[0], canary.constData() + 6, canary.size() - 6), canary.size() - 6);
    ::close(pair[0]);
    ::close(pair[1]);
    ASSERT_EQ(foundIn(takeCaptured(), {QString::fromLatin1(canary)}), QString::fromLatin1(canary));

    shell(QStringLiteral(
              "samba-tool domain passwordsettings set --min-pwd-age=0 -H %1/private/sam.ldb")
              .arg(dcDir()));
    const QString kerberos = kinitAdministrator(dcDir() + QStringLiteral("/wire.ccache"));
    QFile passwordFile(dcDir() + QStringLiteral("/admin.pw"));
    ASSERT_TRUE(passwordFile.open(QIODevice::ReadOnly));
    const QString adminPassword = QString::fromUtf8(passwordFile.readAll()).trimmed();

    struct Case {
        const char* name;
        Transport transport;
        Authentication auth;
        const char* uri;
        QByteArray clearMark;  // sent in the clear: the transport was the one meant
    };
    const Case cases[] = {
        // A TLS record of application data begins so in TLS 1.2 and 1.3.
        {"ldaps", Transport::Ldaps, Authentication::PasswordFile, "ldaps://127.0.0.1",
         QByteArray::fromHex("170303")},
        {"starttls", Transport::StartTls, Authentication::PasswordFile, "ldap://127.0.0.1",
         "1.3.6.1.4.1.1466.20037"},
        {"plain, sealed Kerberos", Transport::Plain, Authentication::Kerberos,
         "ldap://dc1.samba.example", "GSSAPI"},
        {"ldaps, Kerberos", Transport::Ldaps, Authentication::Kerberos, "ldaps://dc1.samba.example",
         QByteArray::fromHex("170303")},
    };
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DomainSettings s = settings();
        s.transport = c.transport;
        s.auth = c.auth;
        s.uri = QString::fromLatin1(c.uri);
        if (c.auth == Authentication::Kerberos) s.controller = QStringLiteral("dc1.samba.example");
        const QString name = QStringLiteral("wire%1").arg(++i);
        // The server refuses a password that holds the account's name.
        const QStringList passwords = {adminPassword, QStringLiteral("Made-%1-pass").arg(i),
                                       QStringLiteral("Reset-%1-pass").arg(i),
                                       QStringLiteral("Changed-%1-pass").arg(i)};
        removeAccount(name);
        takeCaptured();
        serve(s);
        useDomain(kNt);
        cUsers users(chosen);
        const QString dc = QStringLiteral("DC1");
        const QString adsi = QStringLiteral("LDAP://CN=%1,").arg(name) + kUsers;
        ASSERT_TRUE(users.CreateUser(kNt, dc, name, QString(), name, QStringLiteral("On the wire"),
                                     passwords[1], true))
            << kerberos.toStdString();
        ASSERT_TRUE(users.SetPassword(kAd, dc, name, adsi, passwords[2], true));
        ASSERT_TRUE(users.ChangePassword(kNt, dc, name, name, passwords[2], passwords[3], true));
        const QList<QByteArray> sent = takeCaptured();
        EXPECT_TRUE(bindsAs(name, passwords[3]));
        EXPECT_EQ(foundIn(sent, passwords), QString());
        EXPECT_TRUE(std::any_of(sent.begin(), sent.end(),
                                [&](const QByteArray& b) { return b.contains(c.clearMark); }));
        removeAccount(name);
    }
}

}  // namespace
}  // namespace realdomain
