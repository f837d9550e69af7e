// Answers a directory server gets wrong: cut short, not LDAP at all, a length no answer can
// have, an entry whose attributes cannot be read, a referral, a size limit. A small server on
// loopback sends them; each must end in the directory's error number, quickly, or in a sound
// partial result, and never in a crash (the sanitizers watch).
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <functional>
#include <thread>

#include "directory/DirError.h"
#include "directory/ErrorCodes.h"
#include "platform/adsi/ldap/LdapConnection.h"

namespace {

namespace err = directory::err;
using platform::ldap::LdapConnection;
using platform::ldap::LdapEntry;
using platform::ldap::SearchScope;

// BER as LDAP frames it: tag, definite length, content.
QByteArray tlv(uint8_t tag, const QByteArray& content) {
    QByteArray out(1, char(tag));
    const qsizetype n = content.size();
    if (n < 0x80) {
        out += char(n);
    } else {
        out += char(0x82);
        out += char(n >> 8);
        out += char(n & 0xff);
    }
    return out + content;
}

QByteArray small(uint8_t tag, int value) {
    return tlv(tag, QByteArray(1, char(value)));
}

QByteArray octets(const QByteArray& s) {
    return tlv(0x04, s);
}

QByteArray message(int id, const QByteArray& op) {
    return tlv(0x30, small(0x02, id) + op);
}

// A bind response (0x61) or search result (0x65) with that result code.
QByteArray result(int id, uint8_t op, int code, const QByteArray& extra = {}) {
    return message(id, tlv(op, small(0x0a, code) + octets({}) + octets("fake") + extra));
}

QByteArray entry(int id, const QByteArray& dn, const QByteArray& attributes) {
    return message(id, tlv(0x64, octets(dn) + tlv(0x30, attributes)));
}

QByteArray attribute(const QByteArray& type, const QByteArray& value) {
    return tlv(0x30, octets(type) + tlv(0x31, octets(value)));
}

constexpr uint8_t kBind = 0x60, kSearch = 0x63, kUnbind = 0x42;

// Serves one connection after another on a free loopback port; for each request the test's
// answer gives the bytes to send back (its id and operation given), and an empty answer hangs
// up, as does every answer of a server that hangs up after answering.
class FakeServer {
  public:
    using Answer = std::function<QByteArray(uint8_t op, int id)>;

    explicit FakeServer(Answer answer, bool hangUp = false)
        : m_answer(std::move(answer)), m_hangUp(hangUp) {
        m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t n = sizeof a;
        ::bind(m_listen, reinterpret_cast<sockaddr*>(&a), n);
        ::listen(m_listen, 4);
        ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&a), &n);
        m_port = ntohs(a.sin_port);
        m_thread = std::thread([this] { serve(); });
    }
    ~FakeServer() {
        m_stop = true;
        ::shutdown(m_listen, SHUT_RDWR);
        m_thread.join();
        ::close(m_listen);
    }
    int port() const { return m_port; }
    int accepted() const { return m_accepted; }

  private:
    void serve() {
        while (!m_stop) {
            pollfd p{m_listen, POLLIN, 0};
            if (::poll(&p, 1, 100) <= 0) continue;
            const int fd = ::accept(m_listen, nullptr, nullptr);
            if (fd < 0) continue;
            ++m_accepted;
            talk(fd);
            ::close(fd);
        }
    }

    // Reads requests (short lengths or the long forms libldap writes) and answers them.
    void talk(int fd) {
        QByteArray in;
        while (!m_stop) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 100) <= 0) continue;
            char buffer[4096];
            const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
            if (got <= 0) return;
            in.append(buffer, got);
            for (;;) {
                if (in.size() < 2) break;
                qsizetype header = 2, length = uint8_t(in[1]);
                if (length & 0x80) {
                    header += length & 0x7f;
                    if (in.size() < header) break;
                    length = 0;
                    for (qsizetype i = 2; i < header; ++i) length = (length << 8) | uint8_t(in[i]);
                }
                if (in.size() < header + length) break;
                const QByteArray request = in.mid(header, length);
                in.remove(0, header + length);
                // The message id (a short INTEGER), then the operation's tag.
                const int idLength = uint8_t(request[1]);
                int id = 0;
                for (int i = 0; i < idLength; ++i) id = (id << 8) | uint8_t(request[2 + i]);
                const uint8_t op = uint8_t(request[2 + idLength]);
                if (op == kUnbind) return;
                const QByteArray out = m_answer(op, id);
                if (out.isEmpty()) return;
                ::send(fd, out.constData(), size_t(out.size()), MSG_NOSIGNAL);
                if (m_hangUp) return;
            }
        }
    }

    Answer m_answer;
    bool m_hangUp;
    int m_listen = -1;
    int m_port = 0;
    std::atomic<int> m_accepted{0};
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

class BadAnswers : public ::testing::Test {
  protected:
    platform::realdomain::DomainSettings settingsFor(const FakeServer& server) {
        if (m_password.isEmpty()) {
            m_password = m_dir.filePath(QStringLiteral("pw"));
            QFile f(m_password);
            f.open(QIODevice::WriteOnly);
            f.write("secret");
            f.close();
            f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        }
        platform::realdomain::DomainSettings s;
        s.netbiosName = QStringLiteral("FAKE");
        s.dnsName = QStringLiteral("fake.example");
        s.baseDn = QStringLiteral("DC=fake,DC=example");
        s.uri = QStringLiteral("ldap://127.0.0.1:%1").arg(server.port());
        s.transport = platform::realdomain::Transport::Plain;
        s.auth = platform::realdomain::Authentication::PasswordFile;
        s.bindUser = QStringLiteral("CN=admin,DC=fake,DC=example");
        s.passwordFile = m_password;
        s.timeoutSeconds = 2;
        return s;
    }

    // Every entry of a subtree search of the domain, or the error that ended it.
    std::pair<QStringList, int32_t> listing(const FakeServer& server, int pageSize = 0) {
        LdapConnection connection(settingsFor(server));
        QStringList dns;
        try {
            auto cursor =
                connection.search(QStringLiteral("DC=fake,DC=example"), SearchScope::Subtree,
                                  QStringLiteral("(cn=*)"), {QStringLiteral("cn")}, pageSize);
            LdapEntry e;
            while (cursor->next(e)) dns << e.dn();
        } catch (const directory::DirError& e) {
            EXPECT_FALSE(e.description().isEmpty());
            return {dns, e.number()};
        }
        return {dns, 0};
    }

    QTemporaryDir m_dir;
    QString m_password;
};

// A server that signs in well and answers the root entry's read with nothing.
QByteArray signedIn(uint8_t op, int id) {
    if (op == kBind) return result(id, 0x61, 0);
    return result(id, 0x65, 0);
}

bool rootRead(int id) {
    return id <= 2;  // the bind is message 1, the root entry's read message 2
}

TEST_F(BadAnswers, AnAnswerThatIsNoLdapEndsTheConnectionWithItsNumber) {
    const QByteArray bound = result(1, 0x61, 0);
    struct Case {
        const char* what;
        QByteArray answer;
        bool hangUp;
        int32_t number;
    };
    const Case cases[] = {
        {"cut short, then hung up", bound.left(5), true, err::E_DS_SERVER_DOWN},
        {"cut short, then silent", bound.left(5), false, err::E_TIMEOUT},
        {"not LDAP", QByteArray("HTTP/1.1 400 Bad Request\r\n\r\n"), true, err::E_DS_SERVER_DOWN},
        {"a length of 2 GB", QByteArray::fromHex("30847fffffff020101"), true,
         err::E_DS_SERVER_DOWN},
        {"a length of eight octets", QByteArray::fromHex("3088ffffffffffffffff020101"), true,
         err::E_DS_SERVER_DOWN},
        {"a bind response that is a search result", result(1, 0x65, 0), true,
         err::E_DS_SERVER_DOWN},
        {"a result code of the wrong type", message(1, tlv(0x61, octets("x"))), true,
         err::E_INVALID_DATA},
    };
    for (const Case& c : cases) {
        FakeServer server([&](uint8_t op, int) { return op == kBind ? c.answer : QByteArray(); },
                          c.hangUp);
        LdapConnection connection(settingsFor(server));
        QElapsedTimer clock;
        clock.start();
        try {
            connection.open();
            ADD_FAILURE() << c.what << ": signed in";
        } catch (const directory::DirError& e) {
            EXPECT_EQ(e.number(), c.number) << c.what << ": " << std::hex << e.number();
            EXPECT_FALSE(e.description().isEmpty()) << c.what;
        }
        EXPECT_LT(clock.elapsed(), 3000) << c.what;
    }
}

TEST_F(BadAnswers, AnEntryWhoseAttributesCannotBeReadIsAnError) {
    FakeServer server([](uint8_t op, int id) {
        if (op != kSearch || rootRead(id)) return signedIn(op, id);
        // An attribute without its set of values.
        return entry(id, "CN=a,DC=fake,DC=example", tlv(0x30, octets("cn"))) + result(id, 0x65, 0);
    });
    EXPECT_EQ(listing(server).second, err::E_INVALID_DATA);
}

TEST_F(BadAnswers, AReferralIsNotFollowed) {
    FakeServer server([](uint8_t op, int id) {
        if (op != kSearch || rootRead(id)) return signedIn(op, id);
        return result(id, 0x65, 10, tlv(0xa3, octets("ldap://elsewhere.example/DC=fake")));
    });
    EXPECT_EQ(listing(server).second, err::E_DS_REFERRAL);
}

TEST_F(BadAnswers, AnAnswerCutAtTheServersSizeLimitIsASoundPartialResult) {
    FakeServer server([](uint8_t op, int id) {
        if (op != kSearch || rootRead(id)) return signedIn(op, id);
        // A reference to another server between them is passed over, not followed.
        return entry(id, "CN=a,DC=fake,DC=example", attribute("cn", "a")) +
               message(id, tlv(0x73, octets("ldap://elsewhere.example/DC=fake"))) +
               entry(id, "CN=b,DC=fake,DC=example", attribute("cn", "b")) + result(id, 0x65, 4);
    });
    const auto [dns, number] = listing(server);
    EXPECT_EQ(number, 0);
    EXPECT_EQ(dns, (QStringList{"CN=a,DC=fake,DC=example", "CN=b,DC=fake,DC=example"}));
    // Without a single entry the limit is the answer.
    FakeServer none([](uint8_t op, int id) {
        if (op != kSearch || rootRead(id)) return signedIn(op, id);
        return result(id, 0x65, 4);
    });
    EXPECT_NE(listing(none).second, 0);
}

}  // namespace

namespace {

// A server that caps unpaged answers at its page size, as Active Directory does (its policy
// says MaxPageSize=2): the search goes on in pages without repeating what came unpaged. When
// more came unpaged than that page size, what came is the answer: never an entry twice.
TEST_F(BadAnswers, AServersCapOnUnpagedAnswersGoesOnInPagesWithoutRepeats) {
    auto capped = [](int unpaged) {
        return [unpaged](uint8_t op, int id) {
            const char* names[] = {"CN=a,DC=fake,DC=example", "CN=b,DC=fake,DC=example",
                                   "CN=c,DC=fake,DC=example"};
            if (op == kBind) return result(id, 0x61, 0);
            if (id == 2)  // the root entry
                return entry(id, "",
                             attribute("configurationNamingContext",
                                       "CN=Configuration,DC=fake,DC=example")) +
                       result(id, 0x65, 0);
            if (id == 3)  // the query policy
                return entry(
                           id,
                           "CN=Default Query Policy,CN=Query-Policies,CN=Directory "
                           "Service,CN=Windows NT,CN=Services,CN=Configuration,DC=fake,DC=example",
                           attribute("lDAPAdminLimits", "MaxPageSize=2")) +
                       result(id, 0x65, 0);
            QByteArray out;
            // Unpaged (message 4) the cap ends the answer; the pages hold every entry.
            const int sent = id == 4 ? unpaged : 3;
            for (int i = 0; i < sent; ++i) out += entry(id, names[i], attribute("cn", "x"));
            return out + result(id, 0x65, id == 4 ? 4 : 0);
        };
    };
    const QStringList all = {"CN=a,DC=fake,DC=example", "CN=b,DC=fake,DC=example",
                             "CN=c,DC=fake,DC=example"};
    FakeServer server(capped(2));
    EXPECT_EQ(listing(server, LdapConnection::kPageSize), std::make_pair(all, 0));
    FakeServer more(capped(3));
    EXPECT_EQ(listing(more, LdapConnection::kPageSize), std::make_pair(all, 0));
}

}  // namespace

namespace {

constexpr uint8_t kAdd = 0x68, kModify = 0x66;

// Two controllers of one domain, the first (a) and the next (b), as the settings list them.
platform::realdomain::DomainSettings twoControllers(platform::realdomain::DomainSettings s,
                                                    const FakeServer& a, const FakeServer& b) {
    s.controller = QStringLiteral("127.0.0.1");
    s.controllers = {QStringLiteral("127.0.0.1:%1").arg(a.port()),
                     QStringLiteral("127.0.0.1:%1").arg(b.port())};
    return s;
}

QByteArray entries(int id, const QList<QByteArray>& names, bool done) {
    QByteArray out;
    for (const QByteArray& n : names)
        out += entry(id, "CN=" + n + ",DC=fake,DC=example", attribute("cn", n));
    return done ? out + result(id, 0x65, 0) : out;
}

// The end of a page that says more follows (the paged-results control with a cookie).
QByteArray pageDone(int id) {
    const QByteArray value = tlv(0x30, small(0x02, 0) + octets("more"));
    const QByteArray control = tlv(0x30, octets("1.2.840.113556.1.4.319") + octets(value));
    return tlv(0x30, small(0x02, id) + tlv(0x65, small(0x0a, 0) + octets({}) + octets({})) +
                         tlv(0xa0, control));
}

// A controller that hangs up in the middle of a listing, after a first page: the listing
// starts again, whole, on the next one, which sends the entries in another order; each comes
// once. The one that failed is passed over: a second connection of the domain goes straight
// to the next.
TEST_F(BadAnswers, AListingCutOffMidwayIsDoneWholeOnTheNextControllerWithoutRepeats) {
    FakeServer first([](uint8_t op, int id) {
        if (op != kSearch || rootRead(id)) return signedIn(op, id);
        // Unpaged, a server's cap after one entry; then a page of one, then it hangs up.
        if (id == 3) return entries(id, {"a"}, false) + result(id, 0x65, 4);
        if (id == 4) return entries(id, {"b"}, false) + pageDone(id);
        return QByteArray();
    });
    FakeServer next([](uint8_t op, int id) {
        if (op != kSearch || rootRead(id)) return signedIn(op, id);
        return entries(id, {"c", "B", "a"}, true);
    });
    const platform::realdomain::DomainSettings s = twoControllers(settingsFor(first), first, next);
    auto controllers = std::make_shared<platform::realdomain::Controllers>(s);
    QStringList dns;
    {
        LdapConnection connection(s, controllers);
        auto cursor = connection.search(QStringLiteral("DC=fake,DC=example"), SearchScope::Subtree,
                                        QStringLiteral("(cn=*)"), {}, LdapConnection::kPageSize);
        LdapEntry e;
        while (cursor->next(e)) dns << e.dn().section(u',', 0, 0);
        EXPECT_EQ(connection.controller(), QStringLiteral("127.0.0.1"));
    }
    EXPECT_EQ(dns, (QStringList{"CN=a", "CN=b", "CN=c"}));
    LdapConnection again(s, controllers);
    again.open();
    again.open();
    EXPECT_EQ(first.accepted(), 1);
    EXPECT_EQ(next.accepted(), 2);
}

// The writes of one action go to one controller. When it fails during one, that one is not
// sent again, and the rest of the action is not made on the next controller; a new action
// goes there. A connection to a controller that went away since it was last used is found
// out before an action's first write, which then goes to the next.
TEST_F(BadAnswers, AnActionsWritesStayOnTheControllerThatBeganThem) {
    FakeServer first([](uint8_t op, int id) {
        if (op == kAdd) return result(id, 0x69, 0);
        if (op == kModify) return QByteArray();  // hangs up
        return signedIn(op, id);
    });
    std::atomic<int> writesOnNext{0};
    FakeServer next([&](uint8_t op, int id) {
        if (op == kAdd || op == kModify) {
            ++writesOnNext;
            return result(id, op + 1, 0);
        }
        return signedIn(op, id);
    });
    const QString dn = QStringLiteral("CN=new,DC=fake,DC=example");
    const std::vector<platform::ldap::Modification> change = {
        {platform::ldap::Modification::Replace, QStringLiteral("description"), {"x"}}};
    {
        // The server serves one connection at a time: this one ends before the next begins.
        LdapConnection connection(twoControllers(settingsFor(first), first, next));
        platform::ldap::WritePin pin;
        connection.add(dn, {{platform::ldap::Modification::Add, QStringLiteral("cn"), {"new"}}},
                       &pin);
        auto failure = [&](platform::ldap::WritePin* p) -> QString {
            try {
                connection.modify(dn, change, p);
            } catch (const directory::DirError& e) {
                EXPECT_EQ(e.number(), err::E_DS_SERVER_DOWN);
                return e.description();
            }
            return {};
        };
        EXPECT_TRUE(failure(&pin).contains(QStringLiteral("during this change")));
        EXPECT_TRUE(failure(&pin).contains(QStringLiteral("in the middle of this change")));
        EXPECT_EQ(writesOnNext, 0);
        platform::ldap::WritePin fresh;
        EXPECT_EQ(failure(&fresh), QString());
        EXPECT_EQ(writesOnNext, 1);
    }
    auto gone = std::make_unique<FakeServer>(signedIn);
    LdapConnection stale(twoControllers(settingsFor(*gone), *gone, next));
    stale.open();
    gone.reset();
    platform::ldap::WritePin another;
    stale.add(dn, {{platform::ldap::Modification::Add, QStringLiteral("cn"), {"new"}}}, &another);
    EXPECT_EQ(writesOnNext, 2);
}

}  // namespace
