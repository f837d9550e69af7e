// Finding a domain's controllers through DNS as its members do: the service records read
// from an answer, put in the order of their priorities and weights, asked of a DNS server of
// the test's own in one round trip; and the list of controllers that passes over one that
// did not answer for a while.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QMap>
#include <atomic>
#include <deque>
#include <stdexcept>
#include <thread>

#include "platform/adsi/realdomain/Controllers.h"
#include "platform/adsi/realdomain/DomainConfig.h"
#include "platform/adsi/realdomain/ServiceRecords.h"

namespace {

using platform::realdomain::Controller;
using platform::realdomain::Controllers;
using platform::realdomain::ServiceRecord;
namespace rd = platform::realdomain;

// DNS numbers travel with the high byte first: 0xc00c becomes the bytes c0 0c.
void putShort(QByteArray& out, uint16_t v) {
    out.append(char(v >> 8));
    out.append(char(v & 0xff));
}

QByteArray nameBytes(const QString& name) {
    QByteArray out;
    for (const QString& label : name.split(u'.', Qt::SkipEmptyParts)) {
        out.append(char(label.size()));
        out += label.toLatin1();
    }
    out.append('\0');
    return out;
}

// The answer a DNS server gives to query: its question, then the records, each naming the
// question through a compression pointer as servers do.
QByteArray answerTo(const QByteArray& query, const std::vector<ServiceRecord>& records,
                    uint16_t flags = 0x8180) {
    // The first two bytes are the query's id, which a client uses to match the answer to its
    // question.
    QByteArray out = query.left(2);
    putShort(out, flags);
    // The four counts of the header: one question, the answer records, and no authority or
    // additional records.
    putShort(out, 1);
    putShort(out, uint16_t(records.size()));
    putShort(out, 0);
    putShort(out, 0);
    // The DNS header is 12 bytes long, so this copies all that follows it. The counts above
    // announce a single question, so the query must hold nothing after its question.
    out += query.mid(12);
    for (const ServiceRecord& r : records) {
        // The pointer's two top bits mark it as one and the rest is an offset, here 12, where the
        // question's name begins. After it come type 33 (SRV), class 1 (Internet) and a 32-bit
        // lifetime of 600 seconds, written as two halves.
        putShort(out, 0xc00c);
        putShort(out, 33);
        putShort(out, 1);
        putShort(out, 0);
        putShort(out, 600);
        // The data is built apart because its length goes before it. For dc1.corp.example it is 6
        // bytes of numbers and 18 of name, so 24.
        QByteArray data;
        putShort(data, r.priority);
        putShort(data, r.weight);
        putShort(data, r.port);
        data += nameBytes(r.target);
        putShort(out, uint16_t(data.size()));
        out += data;
    }
    return out;
}

// Reads the name back out of a query, the reverse of nameBytes. It starts behind the 12-byte
// header and steps over each length byte and its label: with 3 dc1 4 corp 0 it stops at 12, 16 and
// 21. It does not follow compression pointers, so the name must be written out in the question.
QString nameAsked(const QByteArray& query) {
    QStringList labels;
    for (qsizetype at = 12; at < query.size() && query[at] != 0; at += 1 + query[at])
        labels << QString::fromLatin1(query.mid(at + 1, query[at]));
    return labels.join(u'.');
}

// Reduces records to their names in order, so that one comparison checks both the content and the
// sequence.
QStringList targets(const std::vector<ServiceRecord>& records) {
    QStringList out;
    for (const ServiceRecord& r : records) out << r.target;
    return out;
}

TEST(ServiceRecords, AreReadFromTheAnswerAsTheServerSentThem) {
    const QString name = QStringLiteral("_ldap._tcp.dc._msdcs.corp.example");
    const QByteArray query = rd::serviceQuery(name, 7);
    const std::vector<ServiceRecord> sent = {{QStringLiteral("dc1.corp.example"), 389, 0, 100},
                                             {QStringLiteral("dc2.corp.example"), 3268, 5, 0}};
    // The answer is parsed with the name that was asked, because the parser matches the records
    // against it.
    const std::vector<ServiceRecord> got = rd::parseServiceAnswer(answerTo(query, sent), name);
    ASSERT_EQ(got.size(), 2u);
    // The second record differs from the first in port, priority and weight, so fields that were
    // mixed up or taken from the wrong record would show.
    EXPECT_EQ(got[1].target, QStringLiteral("dc2.corp.example"));
    EXPECT_EQ(got[1].port, 3268);
    EXPECT_EQ(got[1].priority, 5);
    EXPECT_EQ(got[0].weight, 100);
    // Records for another name than the one asked about are not the domain's.
    EXPECT_TRUE(
        rd::parseServiceAnswer(answerTo(query, sent), QStringLiteral("other.example")).empty());
    // "No such name" is a domain without such records; a failed server or a broken answer
    // is a fault.
    EXPECT_TRUE(rd::parseServiceAnswer(answerTo(query, {}, 0x8183), name).empty());
    // The flags differ from the line above in the last digit only, the response code: 3 is an
    // empty result, 2 throws. A caller can so tell a domain without records from a server in
    // trouble.
    EXPECT_THROW(rd::parseServiceAnswer(answerTo(query, {}, 0x8182), name), std::runtime_error);
    // Forty bytes are the 12 of the header and 28 of the 35 that the name takes, so the answer
    // breaks off inside its question. The parser has to notice the end and throw, not read past
    // it.
    EXPECT_THROW(rd::parseServiceAnswer(answerTo(query, sent).left(40), name), std::runtime_error);
}

// A draw that answers the numbers given, one after the other.
rd::RandomDraw scripted(std::vector<uint32_t> draws) {
    // The remaining draws are held through a shared pointer, so copies of the returned function
    // continue one sequence and do not each start again.
    auto left = std::make_shared<std::deque<uint32_t>>(draws.begin(), draws.end());
    return [left](uint32_t bound) {
        // Once the list is used up each draw is 0. scripted({}) therefore always draws the lowest
        // number, which makes the order predictable.
        const uint32_t d = left->empty() ? 0 : left->front();
        if (!left->empty()) left->pop_front();
        // The bound itself is a possible result, as it is for weighted service records, where a
        // draw runs from 0 to the sum of the weights with both ends included.
        return std::min(d, bound);
    };
}

TEST(ServiceRecords, AreOrderedByPriorityThenDrawnByWeight) {
    auto r = [](const char* target, uint16_t priority, uint16_t weight) {
        return ServiceRecord{QString::fromLatin1(target), 389, priority, weight};
    };
    struct Case {
        const char* what;
        std::vector<ServiceRecord> records;
        std::vector<uint32_t> draws;
        QStringList order;
    };
    // A draw picks the first record whose running sum of weights reaches it. With weights 10 and
    // 20 the sums are 10 and 30, so 5 picks a and 15 picks b. With 0 and 5 a draw of 0 picks z and
    // 1 picks w. In the row with two priorities, a and b have sums 1 and 2, so the draw of 2 takes
    // b first, and the zeros after it keep the remaining order a, c, d.
    const Case cases[] = {
        {"lowest priority first", {r("b", 10, 0), r("a", 0, 0)}, {}, {"a", "b"}},
        {"a draw inside the first weight", {r("a", 0, 10), r("b", 0, 20)}, {5}, {"a", "b"}},
        {"a draw past the first weight", {r("a", 0, 10), r("b", 0, 20)}, {15}, {"b", "a"}},
        {"weight 0 only on a draw of 0", {r("z", 0, 0), r("w", 0, 5)}, {0}, {"z", "w"}},
        {"weight 0 after a draw above 0", {r("z", 0, 0), r("w", 0, 5)}, {1}, {"w", "z"}},
        {"weights within each priority",
         {r("c", 1, 1), r("a", 0, 1), r("d", 1, 1), r("b", 0, 1)},
         {2, 0, 0, 0},
         {"b", "a", "c", "d"}},
        {"a lone \".\": the service is not offered", {r("", 0, 0)}, {}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(targets(rd::orderRecords(c.records, scripted(c.draws))), c.order) << c.what;
}

// This uses real random numbers, so the result is checked within a tolerance. A uniform draw from
// 0 to 30 with both ends included picks "twenty" for 20 of 31 values, about 0.645, which lies
// within 0.04 of two thirds. Over 6000 rounds chance alone moves the share by about 0.006, so
// fewer rounds would need a wider tolerance.
TEST(ServiceRecords, AWeightOfTwentyComesFirstTwiceAsOftenAsTen) {
    const std::vector<ServiceRecord> records = {{QStringLiteral("ten"), 389, 0, 10},
                                                {QStringLiteral("twenty"), 389, 0, 20}};
    const rd::RandomDraw random = rd::systemRandom();
    int twenty = 0;
    constexpr int kRounds = 6000;
    for (int i = 0; i < kRounds; ++i)
        twenty += rd::orderRecords(records, random).front().target == QLatin1String("twenty");
    EXPECT_NEAR(double(twenty) / kRounds, 2.0 / 3.0, 0.04);
}

// A DNS server on a free loopback UDP port that answers from its table, but only once every
// query it expects has come: a client that waited for one answer before asking the next
// question would get none. Names marked large are answered over UDP cut short (the
// truncation flag, no records), and whole over TCP on the same port.
class FakeDns {
  public:
    // expected is the number of UDP queries held back before any is answered, so it must equal
    // what the client sends at once. A higher number makes a server that stays silent.
    FakeDns(QMap<QString, std::vector<ServiceRecord>> table, int expected, QStringList large = {})
        : m_table(std::move(table)),
          m_large(std::move(large)),
          m_expected(expected),
          m_fd(::socket(AF_INET, SOCK_DGRAM, 0)),
          m_tcp(::socket(AF_INET, SOCK_STREAM, 0)) {
        // The port is left at 0, so the system picks a free one and tests running side by side do
        // not collide.
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t n = sizeof a;
        ::bind(m_fd, reinterpret_cast<sockaddr*>(&a), n);
        ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&a), &n);
        // getsockname has filled the chosen port into the address, and the TCP socket is bound to
        // that same address next. A client that turns from UDP to TCP keeps the port it was given.
        m_port = ntohs(a.sin_port);
        ::bind(m_tcp, reinterpret_cast<sockaddr*>(&a), n);
        ::listen(m_tcp, 4);
        // Started last, since serve() uses both sockets at once from the other thread.
        m_thread = std::thread([this] { serve(); });
    }
    ~FakeDns() {
        // The thread sees the flag at the latest when its 50 ms poll runs out. It is joined before
        // the sockets are closed, so it never polls a descriptor that is closed or already used
        // for something else.
        m_stop = true;
        m_thread.join();
        ::close(m_fd);
        ::close(m_tcp);
    }
    QString address() const { return QStringLiteral("127.0.0.1:%1").arg(m_port); }
    // Counts UDP queries only. One repeated over TCP is not added.
    int queries() const { return m_queries; }

  private:
    // A name outside the table gets "no such name" and not silence, so a test need only list the
    // names that exist. The truncation case applies to UDP alone, so the same name asked over TCP
    // falls through to the full answer.
    QByteArray answer(const QByteArray& query, bool overUdp) const {
        const QString name = nameAsked(query);
        if (!m_table.contains(name)) return answerTo(query, {}, 0x8183);
        if (overUdp && m_large.contains(name)) return answerTo(query, {}, 0x8380);
        return answerTo(query, m_table[name]);
    }

    // One query over TCP: its length first, both ways.
    void serveTcp() {
        // Called only after poll has reported a waiting connection, so accept has one to take. The
        // connection is served to its end on the server's only thread, and UDP queries wait
        // meanwhile.
        const int c = ::accept(m_tcp, nullptr, nullptr);
        unsigned char length[2];
        char query[512];
        // TCP may deliver a message in pieces, and MSG_WAITALL waits for all of them. The length
        // bytes are unsigned so that values above 127 do not turn negative when joined: 1 and 44
        // give 300.
        if (::recv(c, length, 2, MSG_WAITALL) == 2) {
            const int n = length[0] << 8 | length[1];
            // The length comes from the client, so it is compared with the buffer before that many
            // bytes are read into it.
            if (n <= int(sizeof query) && ::recv(c, query, size_t(n), MSG_WAITALL) == n) {
                const QByteArray out = answer(QByteArray(query, n), false);
                // The answer gets the same two-byte length in front. MSG_NOSIGNAL on the send
                // keeps a client that has already hung up from ending the test program with
                // SIGPIPE.
                QByteArray framed;
                putShort(framed, uint16_t(out.size()));
                framed += out;
                ::send(c, framed.constData(), size_t(framed.size()), MSG_NOSIGNAL);
            }
        }
        ::close(c);
    }

    void serve() {
        // Each query is kept with its sender, because the answers go out later and each may belong
        // to a different client socket.
        std::vector<std::pair<QByteArray, sockaddr_in>> held;
        while (!m_stop) {
            pollfd ps[2] = {{m_fd, POLLIN, 0}, {m_tcp, POLLIN, 0}};
            // The timeout is there for m_stop: without it a server that gets no more queries would
            // wait here for ever and the destructor would hang in join. An interrupted or failed
            // poll just goes round again.
            if (::poll(ps, 2, 50) <= 0) continue;
            if (ps[1].revents & POLLIN) serveTcp();
            if (!(ps[0].revents & POLLIN)) continue;
            char buffer[512];
            sockaddr_in from{};
            socklen_t n = sizeof from;
            const ssize_t got =
                ::recvfrom(m_fd, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &n);
            // Drops a failed receive, which gives -1, and anything with no more than a header, as
            // it holds no question to answer.
            if (got <= 12) continue;
            ++m_queries;
            held.emplace_back(QByteArray(buffer, int(got)), from);
            // Answers nothing until the batch is complete. With 3 expected, the first two queries
            // stay unanswered until the third arrives.
            if (int(held.size()) < m_expected) continue;
            for (const auto& [query, to] : held) {
                const QByteArray out = answer(query, true);
                ::sendto(m_fd, out.constData(), size_t(out.size()), 0,
                         reinterpret_cast<const sockaddr*>(&to), sizeof to);
            }
            // Emptying the list starts a new batch, so one server can serve several rounds of
            // locating, each with the same number of queries.
            held.clear();
        }
    }

    QMap<QString, std::vector<ServiceRecord>> m_table;
    QStringList m_large;
    int m_expected;
    int m_fd;
    int m_tcp;
    int m_port = 0;
    // Written by the server's thread and read by the test's, hence atomic, as is m_stop. m_port
    // needs no such care: it is set before the thread starts and not changed afterwards.
    std::atomic<int> m_queries{0};
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

TEST(ServiceRecords, LocatingAsksEverythingInOneRoundTripSiteFirst) {
    const QString site = QStringLiteral("_ldap._tcp.Berlin._sites.dc._msdcs.corp.example");
    const QString domain = QStringLiteral("_ldap._tcp.dc._msdcs.corp.example");
    const QString kerberos = QStringLiteral("_kerberos._tcp.corp.example");
    struct Case {
        const char* what;
        QMap<QString, std::vector<ServiceRecord>> table;
        const char* site;
        QStringList found;
    };
    // Priorities put dc1 before dc9. In the first case the site lists dc9 alone, so dc9 moves to
    // the front, dc1 follows from the domain's records, and the repeated dc9 is dropped.
    const std::vector<ServiceRecord> all = {{QStringLiteral("dc1.corp.example"), 389, 0, 0},
                                            {QStringLiteral("dc9.corp.example"), 389, 5, 0}};
    const Case cases[] = {
        {"the site's own first, the others after, none twice",
         {{site, {{QStringLiteral("dc9.corp.example"), 389, 0, 0}}},
          {domain, all},
          {kerberos, all}},
         "Berlin",
         {"dc9.corp.example", "dc1.corp.example"}},
        {"no site written", {{domain, all}}, "", {"dc1.corp.example", "dc9.corp.example"}},
        {"a site that publishes nothing",
         {{domain, all}},
         "Berlin",
         {"dc1.corp.example", "dc9.corp.example"}},
        {"only Kerberos records",
         {{kerberos, {{QStringLiteral("kdc.corp.example"), 88, 0, 0}}}},
         "",
         {"kdc.corp.example"}},
        {"no records at all", {}, "", {}},
    };
    for (const Case& c : cases) {
        const QString siteName = QString::fromLatin1(c.site);
        // Two queries go out for the domain, LDAP and Kerberos, and a third if a site is written.
        // The server waits for all of them, so a client that asked them one by one would locate
        // nothing and fail the comparison.
        FakeDns dns(c.table, siteName.isEmpty() ? 2 : 3);
        const std::vector<ServiceRecord> found = rd::locateControllers(
            QStringLiteral("corp.example"), siteName, dns.address(), 3000, scripted({}));
        EXPECT_EQ(targets(found), c.found) << c.what;
        // The exact count also shows that no query was sent twice, and that a site without records
        // is still asked about.
        EXPECT_EQ(dns.queries(), siteName.isEmpty() ? 2 : 3) << c.what;
        // A Kerberos record's port is the KDC's: the LDAP port stays the default.
        for (const ServiceRecord& r : found) {
            // The record says port 88, where Kerberos listens. It comes back as 0, meaning that no
            // LDAP port is known.
            if (r.target.startsWith(QLatin1String("kdc"))) {
                EXPECT_EQ(r.port, 0) << c.what;
            }
        }
    }
}

TEST(ServiceRecords, AnAnswerTooLargeForUdpIsAskedForAgainOverTcp) {
    const QString domain = QStringLiteral("_ldap._tcp.dc._msdcs.corp.example");
    // Two UDP queries are expected, for LDAP and for Kerberos. The LDAP name is marked large, so
    // its answer over UDP carries no records and dc1 can only have come over TCP.
    FakeDns dns({{domain, {{QStringLiteral("dc1.corp.example"), 389, 0, 0}}}}, 2, {domain});
    EXPECT_EQ(targets(rd::locateControllers(QStringLiteral("corp.example"), QString(),
                                            dns.address(), 3000, scripted({}))),
              QStringList{"dc1.corp.example"});
}

TEST(ServiceRecords, ADnsServerThatDoesNotAnswerLeavesTheWrittenNames) {
    FakeDns silent({}, 99);  // waits for more queries than come
    // The written timeout of 2 bounds how long the silent server can hold the test up.
    rd::DomainSettings s = rd::parseDomainConfig(
        QStringLiteral("[CORP]\ndns-name = corp.example\ndns-server = %1\ntimeout = 2\n")
            .arg(silent.address()),
        QStringLiteral("f.conf"))[0];
    Controllers controllers(s);
    const std::vector<Controller> list = controllers.toTry();
    // A failed lookup does not surface as an exception. The list falls back to the domain's own
    // DNS name, with the address of the default transport.
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].host, QStringLiteral("corp.example"));
    EXPECT_EQ(list[0].uri, QStringLiteral("ldaps://corp.example"));
}

TEST(ServiceRecords, LocatedControllersGetTheirAddressesAfterTheTransport) {
    const QString domain = QStringLiteral("_ldap._tcp.dc._msdcs.corp.example");
    // The batch size is 2 and not 4, because the sessions below run one after the other, each with
    // its own two queries.
    FakeDns dns({{domain,
                  {{QStringLiteral("dc1.corp.example"), 389, 0, 0},
                   {QStringLiteral("dc2.corp.example"), 1389, 1, 0}}}},
                2);
    for (const char* transport : {"ldaps", "starttls"}) {
        rd::DomainSettings s = rd::parseDomainConfig(
            QStringLiteral("[CORP]\ndns-name = corp.example\ndns-server = %1\ntransport = %2\n")
                .arg(dns.address(), QString::fromLatin1(transport)),
            QStringLiteral("f.conf"))[0];
        // Neither a controller nor a uri is written, and that is what turns locating on.
        ASSERT_TRUE(s.locate);
        Controllers controllers(s);
        std::vector<Controller> list = controllers.toTry();
        ASSERT_EQ(list.size(), 2u) << transport;
        EXPECT_EQ(list[0].host, QStringLiteral("dc1.corp.example"));
        if (QLatin1String(transport) == QLatin1String("ldaps")) {
            EXPECT_EQ(list[1].uri, QStringLiteral("ldaps://dc2.corp.example"));
        } else {
            EXPECT_EQ(list[0].uri, QStringLiteral("ldap://dc1.corp.example"));
            EXPECT_EQ(list[1].uri, QStringLiteral("ldap://dc2.corp.example:1389"));
        }
        // Located once for the session, however often asked.
        controllers.toTry();
        controllers.count();
        EXPECT_EQ(controllers.locations(), 1);
    }
    // Two transports with two queries each. The repeated toTry() and count() calls added none,
    // which confirms from the server's side what locations() reports.
    EXPECT_EQ(dns.queries(), 4);
}

TEST(Controllers, OneThatFailedIsPassedOverForAWhileThenTriedAgain) {
    // The clock is a plain variable that the list reads through a lambda, so the test moves time
    // forward by adding to it and never sleeps.
    auto now = std::chrono::steady_clock::time_point();
    const std::vector<Controller> three = {{QStringLiteral("dc1"), QStringLiteral("ldaps://dc1")},
                                           {QStringLiteral("dc2"), QStringLiteral("ldaps://dc2")},
                                           {QStringLiteral("dc3"), QStringLiteral("ldaps://dc3")}};
    int located = 0;
    // The locating function counts its calls, so the end of the test can show that passing over
    // and returning work on the list already found.
    Controllers list(
        [&] {
            ++located;
            return three;
        },
        [&] { return now; });
    auto hosts = [&] {
        QStringList out;
        for (const Controller& c : list.toTry()) out << c.host;
        return out;
    };
    EXPECT_EQ(hosts(), (QStringList{"dc1", "dc2", "dc3"}));
    // A controller is marked by its address, not its host name, so the text must match the uri in
    // the list exactly.
    list.passOver(QStringLiteral("ldaps://dc1"));
    // Thirty seconds must lie within the time a controller is passed over. If kPassedOverFor were
    // set to 30 seconds or less, the next check would no longer hold.
    now += std::chrono::seconds(30);
    EXPECT_EQ(hosts(), (QStringList{"dc2", "dc3"}));
    now += Controllers::kPassedOverFor;
    EXPECT_EQ(hosts(), (QStringList{"dc1", "dc2", "dc3"}));
    // When every one failed lately, one attempt goes to the one that failed longest ago.
    list.passOver(QStringLiteral("ldaps://dc2"));
    now += std::chrono::seconds(1);
    list.passOver(QStringLiteral("ldaps://dc3"));
    now += std::chrono::seconds(1);
    list.passOver(QStringLiteral("ldaps://dc1"));
    // The three failed one second apart, in the order dc2, dc3, dc1. All are still passed over, so
    // the list would be empty, and dc2, whose failure is the oldest, is offered alone.
    EXPECT_EQ(hosts(), (QStringList{"dc2"}));
    // One that answers takes its place again at once.
    list.answered(QStringLiteral("ldaps://dc3"));
    // Only dc3 has been cleared. With one usable controller the fallback to the oldest failure no
    // longer applies, so dc2 disappears from the list again.
    EXPECT_EQ(hosts(), (QStringList{"dc3"}));
    EXPECT_EQ(located, 1);
}

TEST(Controllers, WrittenOnesAreTriedInTheirOrder) {
    struct Case {
        const char* text;
        std::vector<Controller> list;
        bool locate;
    };
    const Case cases[] = {
        {"controller = dc1.corp.example, dc2.corp.example:1636",
         {{"dc1.corp.example", "ldaps://dc1.corp.example"},
          {"dc2.corp.example", "ldaps://dc2.corp.example:1636"}},
         false},
        {"controller = dc1, dc2\ntransport = starttls",
         {{"dc1", "ldap://dc1"}, {"dc2", "ldap://dc2"}},
         false},
        // The uri is the first controller's; the others get its kind of address.
        {"controller = dc1, dc2\nuri = ldaps://dc1.corp.example:1636",
         {{"dc1", "ldaps://dc1.corp.example:1636"}, {"dc2", "ldaps://dc2"}},
         false},
        {"uri = ldaps://dc7.corp.example", {{"corp.example", "ldaps://dc7.corp.example"}}, false},
        {"timeout = 3", {{"corp.example", "ldaps://corp.example"}}, true},
    };
    for (const Case& c : cases) {
        // Each row's text goes below the dns-name line of one section, so a row may hold several
        // settings parted by a line break.
        const rd::DomainSettings s =
            rd::parseDomainConfig(QStringLiteral("[CORP]\ndns-name = corp.example\n%1\n")
                                      .arg(QString::fromLatin1(c.text)),
                                  QStringLiteral("f.conf"))[0];
        EXPECT_EQ(s.locate, c.locate) << c.text;
        const std::vector<Controller> got = rd::writtenControllers(s);
        // Stops the test when the lengths differ, since the loop below uses one index for both
        // lists.
        ASSERT_EQ(got.size(), c.list.size()) << c.text;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].host, c.list[i].host) << c.text;
            EXPECT_EQ(got[i].uri, c.list[i].uri) << c.text;
        }
    }
}

}  // namespace
