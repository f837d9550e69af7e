// Several controllers of the domain: found through the DNS records the controller serves,
// and the next one taking over when the first refuses, says nothing, is stopped or killed,
// while a listing runs or before a create. The first controller is a relay of the test's
// own in a child process, passing connections on to the controller, so that it can be
// stopped (SIGSTOP) and killed like a controller while the real one serves as the next.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QSet>

#include "directory/Binding.h"
#include "directory/DirError.h"
#include "platform/adsi/ldap/RealDomain.h"
#include "platform/adsi/realdomain/Controllers.h"
#include "realdomain/RealDomainFixture.h"

namespace realdomain {
namespace {

using platform::realdomain::DomainSettings;
using FailOver = RealDomainTest;

int listenOn(const char* address, int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(uint16_t(port));
    ::inet_pton(AF_INET, address, &a.sin_addr);
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, 16) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

int portOf(int fd) {
    sockaddr_in a{};
    socklen_t n = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
    return ntohs(a.sin_port);
}

// Passes each connection to 127.0.0.1:port on to the controller's ldaps port, in a child
// process that only makes system calls.
class Relay {
  public:
    Relay() : m_listen(listenOn("127.0.0.1", 0)), m_port(portOf(m_listen)) {
        m_pid = ::fork();
        if (m_pid == 0) {
            run();
            ::_exit(0);
        }
        ::close(m_listen);
    }
    ~Relay() { kill(); }
    int port() const { return m_port; }
    void stop() { ::kill(m_pid, SIGSTOP); }
    void kill() {
        if (m_pid <= 0) return;
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }

  private:
    [[noreturn]] void run() {
        constexpr int kMost = 64;
        pollfd fds[kMost];
        int peer[kMost];
        int n = 1;
        fds[0] = {m_listen, POLLIN, 0};
        char buffer[16384];
        for (;;) {
            if (::poll(fds, nfds_t(n), -1) <= 0) continue;
            if ((fds[0].revents & POLLIN) && n + 2 <= kMost) {
                const int client = ::accept(m_listen, nullptr, nullptr);
                const int server = ::socket(AF_INET, SOCK_STREAM, 0);
                sockaddr_in a{};
                a.sin_family = AF_INET;
                a.sin_port = htons(636);
                a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
                ::connect(server, reinterpret_cast<sockaddr*>(&a), sizeof a);
                fds[n] = {client, POLLIN, 0};
                peer[n++] = server;
                fds[n] = {server, POLLIN, 0};
                peer[n++] = client;
            }
            for (int i = 1; i < n; ++i) {
                if (!fds[i].revents) continue;
                const ssize_t got = ::read(fds[i].fd, buffer, sizeof buffer);
                if (got > 0 && ::send(peer[i], buffer, size_t(got), MSG_NOSIGNAL) == got) continue;
                ::close(fds[i].fd);
                ::close(peer[i]);
                // Both ends go; the pair's other entry is dropped when found closed.
                fds[i].fd = -1;
                for (int j = 1; j < n; ++j) {
                    if (fds[j].fd == peer[i]) fds[j].fd = -1;
                }
            }
            int kept = 1;
            for (int i = 1; i < n; ++i) {
                if (fds[i].fd < 0) continue;
                fds[kept] = fds[i];
                peer[kept++] = peer[i];
            }
            n = kept;
        }
    }

    int m_listen;
    int m_port;
    pid_t m_pid = -1;
};

// The first controller at the relay (by the name its certificate holds), then the real one.
DomainSettings behindRelay(const Relay& relay) {
    DomainSettings s = RealDomainTest::settings();
    s.controller = QStringLiteral("localhost");
    s.uri = QStringLiteral("ldaps://localhost:%1").arg(relay.port());
    s.controllers = {QStringLiteral("localhost:%1").arg(relay.port()), QStringLiteral("127.0.0.1")};
    s.timeoutSeconds = 2;
    return s;
}

// Every name in the domain, as ldapsearch reads it from the controller.
QSet<QString> namesOnTheController() {
    QSet<QString> names;
    const QString out =
        RealDomainTest::ldapsearch(QStringLiteral("(objectClass=*)"), QStringLiteral("1.1"));
    for (const QString& line : out.split(u'\n')) {
        if (line.startsWith(QLatin1String("dn: "))) names << line.mid(4).toLower();
    }
    return names;
}

TEST_F(FailOver, ControllersAreFoundThroughTheDomainsDnsRecords) {
    DomainSettings s = platform::realdomain::parseDomainConfig(
        QStringLiteral("[SAMBA]\ndns-name = samba.example\ndns-server = 127.0.0.1\n"
                       "site = Default-First-Site-Name\n"),
        QStringLiteral("domains.conf"))[0];
    platform::realdomain::Controllers controllers(s);
    const std::vector<platform::realdomain::Controller> found = controllers.toTry();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].host, QStringLiteral("dc1.samba.example"));
    EXPECT_EQ(found[0].uri, QStringLiteral("ldaps://dc1.samba.example"));
    // The controller's name reaches it where the machine knows the name (nss_wrapper gives
    // it to this program in scripts/dc/test-realdomain): both namespaces are served.
    if (qEnvironmentVariable("NSS_WRAPPER_HOSTS").isEmpty()) return;
    s.caFile = settings().caFile;
    s.auth = settings().auth;
    s.bindUser = settings().bindUser;
    s.passwordFile = settings().passwordFile;
    serve(s);
    EXPECT_EQ(directory::ADsGetObject(kAd)->Get(QStringLiteral("name")).toText(),
              QStringLiteral("samba"));
    QStringList users;
    directory::ObjectPtr domain = directory::ADsGetObject(kNt);
    domain->SetFilter({QStringLiteral("User")});
    for (const directory::ObjectPtr& u : directory::children(domain)) users << u->Name();
    EXPECT_TRUE(users.contains(QStringLiteral("Administrator")));
}

// A first controller that refuses, or accepts and says nothing: both namespaces go on to the
// next, and the silent one costs its time-out once, not on every call: what one namespace
// learnt of a controller the other knows too.
TEST_F(FailOver, ARefusingOrSilentControllerIsPassedOverForTheNext) {
    // The controller listens on 127.0.0.1 only: other loopback addresses have its ports free.
    const int silentLdap = listenOn("127.0.0.3", 636);
    const int silentSmb = listenOn("127.0.0.3", 445);
    ASSERT_GE(silentLdap, 0);
    ASSERT_GE(silentSmb, 0);
    for (const char* first : {"127.0.0.2", "127.0.0.3"}) {
        SCOPED_TRACE(first);
        DomainSettings s = settings();
        s.controller = QString::fromLatin1(first);
        s.uri = QStringLiteral("ldaps://") + s.controller;
        s.controllers = {s.controller, QStringLiteral("127.0.0.1")};
        s.timeoutSeconds = 2;
        serve(s);
        QElapsedTimer clock;
        clock.start();
        // The refusing one is met first by the network calls, the silent one by LDAP (the
        // network library holds a call to a silent server for about 20 s).
        const bool networkFirst = QLatin1String(first) == QLatin1String("127.0.0.2");
        auto networkCall = [] {
            QStringList users;
            directory::ObjectPtr domain = directory::ADsGetObject(kNt);
            domain->SetFilter({QStringLiteral("User")});
            for (const directory::ObjectPtr& u : directory::children(domain)) users << u->Name();
            EXPECT_TRUE(users.contains(QStringLiteral("Administrator")));
        };
        for (int call = 0; call < 3; ++call) {
            if (networkFirst) networkCall();
            EXPECT_EQ(directory::ADsGetObject(kAd)->Get(QStringLiteral("name")).toText(),
                      QStringLiteral("samba"));
            if (!networkFirst) networkCall();
        }
        // One time-out at most, for the first call.
        EXPECT_LT(clock.elapsed(), 2000 + 1500);
    }
    // The silent one was reached once: the calls after the first, of both namespaces,
    // passed it by.
    int attempts = 0;
    for (int fd : {silentLdap, silentSmb}) {
        ::fcntl(fd, F_SETFL, O_NONBLOCK);
        for (int c; (c = ::accept(fd, nullptr, nullptr)) >= 0; ++attempts) ::close(c);
        ::close(fd);
    }
    EXPECT_EQ(attempts, 1);
}

// A listing that loses its controller midway (stopped: silent; killed: refused) is done
// again on the next one: every entry comes, each once.
TEST_F(FailOver, AListingThatLosesItsControllerMidwayCompletesOnTheNext) {
    const QSet<QString> expected = namesOnTheController();
    ASSERT_GT(expected.size(), 100);
    for (bool killed : {false, true}) {
        SCOPED_TRACE(killed ? "killed" : "stopped");
        Relay relay;
        platform::ldap::RealDomain domain(behindRelay(relay));
        // Pages of 5 after an unpaged start of 3: the listing takes many round trips.
        auto cursor = domain.connection().search(kBase, platform::ldap::SearchScope::Subtree,
                                                 QStringLiteral("(objectClass=*)"),
                                                 {QStringLiteral("cn")}, 5, 3);
        QStringList names;
        platform::ldap::LdapEntry e;
        while (names.size() < 20 && cursor->next(e)) names << e.dn().toLower();
        EXPECT_EQ(domain.connection().controller(), QStringLiteral("localhost"));
        if (killed)
            relay.kill();
        else
            relay.stop();
        while (cursor->next(e)) names << e.dn().toLower();
        EXPECT_EQ(domain.connection().controller(), QStringLiteral("127.0.0.1"));
        const QSet<QString> got(names.begin(), names.end());
        EXPECT_EQ(got.size(), names.size()) << "an entry came twice";
        EXPECT_EQ(got, expected);
    }
}

// A create after the first controller went down (stopped or killed, with the connection to
// it still open) is made whole on the next one.
TEST_F(FailOver, ACreateAfterTheControllerWentDownIsMadeOnTheNext) {
    for (bool killed : {false, true}) {
        const QString name = killed ? QStringLiteral("failover2") : QStringLiteral("failover1");
        SCOPED_TRACE(name.toStdString());
        removeAccount(name);
        Relay relay;
        serve(behindRelay(relay));
        directory::ObjectPtr users = directory::ADsGetObject(QStringLiteral("LDAP://") + kUsers);
        EXPECT_FALSE(users->Get(QStringLiteral("name")).toText().isEmpty());
        if (killed)
            relay.kill();
        else
            relay.stop();
        directory::ObjectPtr made =
            users->Create(QStringLiteral("user"), QStringLiteral("CN=") + name);
        made->Put(QStringLiteral("sAMAccountName"), name);
        made->SetInfo();
        EXPECT_EQ(userShow(name, QStringLiteral("sAMAccountName")), name);
        removeAccount(name);
    }
}

}  // namespace
}  // namespace realdomain
