// Signing in to the domain controller and the failures a user must be able to act on: each
// gives the directory's error number and a description, quickly, never a hang.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include "directory/Binding.h"
#include "directory/DirError.h"
#include "directory/ErrorCodes.h"
#include "platform/adsi/ldap/RealDomain.h"
#include "realdomain/RealDomainFixture.h"

namespace realdomain {
namespace {

namespace err = directory::err;
using platform::realdomain::Authentication;
using platform::realdomain::DomainSettings;
using platform::realdomain::Transport;

using SigningIn = RealDomainTest;

// A port on loopback that accepts connections and never says a word (any free port, or
// that port of that loopback address).
class SilentServer {
  public:
    explicit SilentServer(const char* address = "127.0.0.1", int port = 0)
        : m_fd(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<uint16_t>(port));
        ::inet_pton(AF_INET, address, &a.sin_addr);
        const int on = 1;
        ::setsockopt(m_fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        socklen_t n = sizeof a;
        m_bound = ::bind(m_fd, reinterpret_cast<sockaddr*>(&a), n) == 0;
        ::listen(m_fd, 8);
        ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&a), &n);
        m_port = ntohs(a.sin_port);
    }
    bool bound() const { return m_bound; }
    ~SilentServer() { ::close(m_fd); }
    int port() const { return m_port; }

  private:
    int m_fd;
    int m_port = 0;
    bool m_bound = false;
};

// The error of binding the domain head with these settings, or 0 when it binds.
int32_t bindError(const DomainSettings& s, QString* description = nullptr) {
    RealDomainTest::serve(s);
    try {
        directory::ADsGetObject(kAd)->Get(QStringLiteral("name"));
        return 0;
    } catch (const directory::DirError& e) {
        if (description) *description = e.description();
        return e.number();
    }
}

TEST_F(SigningIn, APasswordFileBindReadsTheDomain) {
    EXPECT_EQ(bindError(settings()), 0);
    // StartTLS verifies the certificate as ldaps does.
    DomainSettings tls = settings();
    tls.uri = QStringLiteral("ldap://127.0.0.1");
    tls.transport = Transport::StartTls;
    EXPECT_EQ(bindError(tls), 0);
}

TEST_F(SigningIn, KerberosBindsWithTheUsersTicket) {
    const QString cache = dcDir() + QStringLiteral("/test.ccache");
    const QString out = kinitAdministrator(cache);
    DomainSettings s = settings();
    s.auth = Authentication::Kerberos;
    EXPECT_EQ(bindError(s), 0) << out.toStdString();
    // Without a ticket the sign-in fails with a hint, not a prompt or a hang.
    shell(QStringLiteral("KRB5CCNAME=FILE:%1 kdestroy").arg(cache));
    QString description;
    EXPECT_EQ(bindError(s, &description), err::E_LOGON_FAILURE);
    EXPECT_TRUE(description.contains(QStringLiteral("kinit"))) << description.toStdString();
}

// Kerberos to the network calls needs the controller's name, not its address (Samba refuses
// a ticket for an address): scripts/dc/test-realdomain runs this once more with nss_wrapper,
// which gives the name to this program alone.
TEST_F(SigningIn, KerberosServesTheNetworkCallsToo) {
    if (qEnvironmentVariable("NSS_WRAPPER_HOSTS").isEmpty())
        GTEST_SKIP() << "runs with nss_wrapper (scripts/dc/test-realdomain)";
    const QString cache = dcDir() + QStringLiteral("/netapi.ccache");
    const QString out = kinitAdministrator(cache);
    DomainSettings s = settings();
    s.auth = Authentication::Kerberos;
    s.controller = QStringLiteral("dc1.samba.example");
    serve(s);
    QStringList users;
    directory::ObjectPtr domain = directory::ADsGetObject(kNt);
    domain->SetFilter({QStringLiteral("User")});
    for (const directory::ObjectPtr& u : directory::children(domain)) users << u->Name();
    EXPECT_TRUE(users.contains(QStringLiteral("Administrator"))) << out.toStdString();
    QStringList shares;
    for (const directory::ObjectPtr& share :
         directory::children(directory::ADsGetObject(kNt + QStringLiteral("/DC1/LanmanServer"))))
        shares << share->Name();
    EXPECT_TRUE(shares.contains(QStringLiteral("sysvol"), Qt::CaseInsensitive))
        << shares.join(u' ').toStdString();
    // The ticket the calls were made with is the one for the controller's file service.
    EXPECT_TRUE(shell(QStringLiteral("KRB5CCNAME=FILE:%1 klist").arg(cache))
                    .contains(QStringLiteral("cifs/dc1.samba.example"), Qt::CaseInsensitive));
}

TEST_F(SigningIn, EachFaultGivesItsNumberQuickly) {
    QTemporaryDir dir;
    auto fileWith = [&](const char* name, const QByteArray& content, QFileDevice::Permissions p) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        f.open(QIODevice::WriteOnly);
        f.write(content);
        f.close();
        f.setPermissions(p);
        return f.fileName();
    };
    const auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    DomainSettings wrong = settings();
    wrong.passwordFile = fileWith("wrong", "not-the-password", ownerOnly);
    DomainSettings open = settings();
    QFile admin(dcDir() + QStringLiteral("/admin.pw"));
    admin.open(QIODevice::ReadOnly);
    const QByteArray password = admin.readAll();
    open.passwordFile = fileWith("open", password, ownerOnly | QFileDevice::ReadOther);
    DomainSettings down = settings();
    down.uri = QStringLiteral("ldaps://127.0.0.1:1");
    DomainSettings untrusted = settings();
    untrusted.caFile = fileWith("ca.pem", "", ownerOnly);  // trusts nothing
    SilentServer quiet;
    DomainSettings silent = settings();
    silent.uri = QStringLiteral("ldaps://127.0.0.1:%1").arg(quiet.port());
    silent.timeoutSeconds = 2;
    DomainSettings plain = settings();
    plain.uri = QStringLiteral("ldap://127.0.0.1");
    plain.transport = Transport::Plain;
    // A refused connection under StartTLS or plain LDAP: the first write goes to a closed
    // socket, which must be an error, not the end of the program.
    DomainSettings refusedTls = settings();
    refusedTls.uri = QStringLiteral("ldap://127.0.0.1:1");
    refusedTls.transport = Transport::StartTls;
    DomainSettings refusedPlain = refusedTls;
    refusedPlain.transport = Transport::Plain;

    struct Case {
        const char* what;
        DomainSettings settings;
        int32_t number;
    };
    const Case cases[] = {
        {"wrong password", wrong, err::E_LOGON_FAILURE},
        {"password file others can read", open, err::E_ACCESSDENIED},
        {"no server", down, err::E_DS_SERVER_DOWN},
        {"a server that never answers", silent, err::E_DS_SERVER_DOWN},
        {"certificate not trusted", untrusted, err::E_DS_SERVER_DOWN},
        {"simple bind without encryption", plain, err::E_DS_STRONG_AUTH_REQUIRED},
        {"refused under StartTLS", refusedTls, err::E_DS_SERVER_DOWN},
        {"refused under plain LDAP", refusedPlain, err::E_DS_SERVER_DOWN},
    };
    for (const Case& c : cases) {
        QElapsedTimer clock;
        clock.start();
        QString description;
        EXPECT_EQ(bindError(c.settings, &description), c.number) << c.what;
        EXPECT_FALSE(description.isEmpty()) << c.what;
        EXPECT_FALSE(description.contains(QString::fromUtf8(password))) << c.what;
        EXPECT_LT(clock.elapsed(), 8000) << c.what;
    }
}

// The network calls sign in with the same password over a protocol that checks no
// certificate: when the directory refuses the controller's certificate, they refuse too.
TEST_F(SigningIn, ACertificateTheDirectoryRefusesKeepsTheNetworkCallsOut) {
    QTemporaryDir dir;
    QFile ca(dir.filePath(QStringLiteral("ca.pem")));
    ca.open(QIODevice::WriteOnly);
    ca.close();  // trusts nothing
    DomainSettings s = settings();
    s.caFile = ca.fileName();
    serve(s);
    struct Case {
        const char* what;
        QString path;
        QString filter;
    };
    const Case cases[] = {{"users", kNt, QStringLiteral("User")},
                          {"shares", kNt + QStringLiteral("/DC1/LanmanServer"), QString()}};
    for (const Case& c : cases) {
        QStringList names;
        int32_t number = 0;
        try {
            directory::ObjectPtr container = directory::ADsGetObject(c.path);
            if (!c.filter.isEmpty()) container->SetFilter({c.filter});
            for (const directory::ObjectPtr& o : directory::children(container)) names << o->Name();
        } catch (const directory::DirError& e) {
            number = e.number();
        }
        EXPECT_EQ(number, err::E_DS_SERVER_DOWN) << c.what;
        EXPECT_EQ(names, QStringList()) << c.what;
    }
}

// The directory's sign-in goes on while the first network call runs: a wrong password still
// fails the call with the sign-in's number (the library's own would say only that the
// controller's IPC$ share could not be reached), and nothing is listed.
TEST_F(SigningIn, AWrongPasswordFailsTheNetworkCallsWithTheSignInsNumber) {
    QTemporaryDir dir;
    QFile wrong(dir.filePath(QStringLiteral("wrong")));
    wrong.open(QIODevice::WriteOnly);
    wrong.write("not-the-password");
    wrong.close();
    wrong.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    DomainSettings s = settings();
    s.passwordFile = wrong.fileName();
    serve(s);
    for (const QString& path : {kNt, kNt + QStringLiteral("/DC1/LanmanServer")}) {
        QStringList names;
        int32_t number = 0;
        try {
            directory::ObjectPtr container = directory::ADsGetObject(path);
            if (path == kNt) container->SetFilter({QStringLiteral("User")});
            for (const directory::ObjectPtr& o : directory::children(container)) names << o->Name();
        } catch (const directory::DirError& e) {
            number = e.number();
        }
        EXPECT_EQ(number, err::E_LOGON_FAILURE) << path.toStdString();
        EXPECT_EQ(names, QStringList()) << path.toStdString();
    }
}

// The network calls (users through WinNT, shares) to a server that accepts and then says
// nothing, or that nobody serves: an error within the time-out, never a hang. The library
// itself would wait about 20 seconds.
TEST_F(SigningIn, ANetworkCallToASilentServerEndsWithinTheTimeOut) {
    // The controller listens on 127.0.0.1 only, so another loopback address has port 445 free.
    SilentServer quiet("127.0.0.2", 445);
    ASSERT_TRUE(quiet.bound());
    struct Case {
        const char* what;
        const char* controller;
        bool silent;
    };
    for (const Case& c :
         {Case{"silent", "127.0.0.2", true}, Case{"nobody there", "127.0.0.3", false}}) {
        DomainSettings s = settings();
        s.controller = QString::fromLatin1(c.controller);
        s.timeoutSeconds = 2;
        serve(s);
        QElapsedTimer clock;
        clock.start();
        int32_t number = 0;
        QString description;
        try {
            directory::ObjectPtr domain = directory::ADsGetObject(kNt);
            domain->SetFilter({QStringLiteral("User")});
            for (const directory::ObjectPtr& user : directory::children(domain)) (void)user;
        } catch (const directory::DirError& e) {
            number = e.number();
            description = e.description();
        }
        EXPECT_NE(number, 0) << c.what;
        EXPECT_FALSE(description.isEmpty()) << c.what;
        EXPECT_LT(clock.elapsed(), 4000) << c.what;
        if (c.silent) {
            // It says which server did not answer in time.
            EXPECT_EQ(number, err::E_BAD_NETPATH);
            EXPECT_TRUE(description.contains(QStringLiteral("127.0.0.2")))
                << description.toStdString();
        }
    }
}

TEST_F(SigningIn, AServersCapOnUnpagedAnswersContinuesInPagesWithoutRepeats) {
    platform::ldap::RealDomain domain(settings());
    const QString filter = QStringLiteral("(objectClass=*)");
    auto collect = [&](int cap) {
        QStringList dns;
        auto cursor = domain.connection().search(kBase, platform::ldap::SearchScope::Subtree,
                                                 filter, {QStringLiteral("cn")}, 5, cap);
        platform::ldap::LdapEntry e;
        while (cursor->next(e)) dns << e.dn().toLower();
        return dns;
    };
    const QStringList whole = collect(0);
    ASSERT_GT(whole.size(), 50);
    for (int cap : {1, 7, 23}) {
        QStringList capped = collect(cap);
        EXPECT_EQ(capped.size(), whole.size()) << cap;
        capped.removeDuplicates();
        EXPECT_EQ(capped.size(), whole.size()) << cap;
    }
}

}  // namespace
}  // namespace realdomain
