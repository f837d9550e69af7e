/*
 * Finds a domain's controllers through DNS service records. locateControllers builds one query per
 * record name, askAll sends them together over UDP and repeats a truncated one over TCP,
 * parseServiceAnswer reads the records and orderRecords puts them in the order to try. Queries and
 * answers are matched by id and kept at the same index throughout. The random source is passed in,
 * so a caller can make both the ids and the order repeatable. Faults travel as runtime_error up to
 * locateControllers, which then returns what it has found so far.
 */
#include "platform/adsi/realdomain/ServiceRecords.h"

#include <arpa/inet.h>
#include <arpa/nameser.h>
#include <netinet/in.h>
#include <poll.h>
#include <resolv.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <algorithm>
#include <cstring>
#include <random>
#include <stdexcept>

namespace platform::realdomain {

namespace {

constexpr uint16_t kTypeSrv = 33;
constexpr uint16_t kClassIn = 1;

// High byte first, as DNS messages and the TCP length prefix need it: 0x0100 becomes the bytes 01
// 00.
void putShort(QByteArray& out, uint16_t v) {
    out.append(char(v >> 8));
    out.append(char(v & 0xff));
}

// Owns the descriptor and closes it on every way out. It cannot be copied, or the same descriptor
// would be closed twice. When the constructor throws, the destructor does not run, so a negative
// descriptor is never closed.
class Socket {
  public:
    explicit Socket(int fd) : m_fd(fd) {
        if (fd < 0) throw std::runtime_error(std::strerror(errno));
    }
    ~Socket() { ::close(m_fd); }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int fd() const { return m_fd; }

  private:
    int m_fd;
};

// The result points into the server's own bytes and is valid only while that object lives
// unchanged.
const sockaddr* addressOf(const DnsServer& server) {
    return reinterpret_cast<const sockaddr*>(server.address.constData());
}

// Waits until fd has something to read or the deadline of the clock has passed.
bool readable(int fd, const QElapsedTimer& clock, int timeoutMs) {
    // Counting from the caller's clock lets several waits share one deadline: with a timeout of
    // 3000 and 1200 ms gone, this one lasts at most 1800 ms.
    const qint64 left = timeoutMs - clock.elapsed();
    if (left <= 0) return false;
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, int(left)) > 0;
}

// TCP may deliver the bytes in pieces, so this reads on until n have come. False means the
// deadline passed, the read failed or the peer closed early; the buffer may then be partly filled.
bool readFully(int fd, char* into, size_t n, const QElapsedTimer& clock, int timeoutMs) {
    while (n > 0) {
        if (!readable(fd, clock, timeoutMs)) return false;
        const ssize_t got = ::recv(fd, into, n, 0);
        if (got <= 0) return false;
        into += got;
        n -= size_t(got);
    }
    return true;
}

// The whole answer to one query over TCP, for an answer too large for UDP.
QByteArray askOverTcp(const DnsServer& server, const QByteArray& query, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    Socket s(::socket(addressOf(server)->sa_family, SOCK_STREAM | SOCK_NONBLOCK, 0));
    // The socket does not block, so a connect still under way reports EINPROGRESS, and the poll
    // for writing below bounds the wait. A refused connection can also end that poll; the send
    // then fails and the answer is empty.
    if (::connect(s.fd(), addressOf(server), socklen_t(server.address.size())) != 0 &&
        errno != EINPROGRESS)
        return {};
    pollfd p{s.fd(), POLLOUT, 0};
    if (::poll(&p, 1, timeoutMs) <= 0) return {};
    // Over TCP a DNS message follows its own length in two bytes: a query of 40 bytes goes out as
    // 00 28 and then the 40 bytes.
    QByteArray framed;
    putShort(framed, uint16_t(query.size()));
    framed += query;
    // MSG_NOSIGNAL turns a closed connection into an error return instead of a SIGPIPE. A partial
    // send counts as failure too.
    if (::send(s.fd(), framed.constData(), size_t(framed.size()), MSG_NOSIGNAL) != framed.size())
        return {};
    unsigned char length[2];
    if (!readFully(s.fd(), reinterpret_cast<char*>(length), 2, clock, timeoutMs)) return {};
    // The length is high byte first, so 05 DC announces 1500 bytes; two bytes keep the buffer to
    // 65535 at most.
    QByteArray answer(length[0] << 8 | length[1], '\0');
    if (!readFully(s.fd(), answer.data(), size_t(answer.size()), clock, timeoutMs)) return {};
    return answer;
}

uint16_t idOf(const QByteArray& message) {
    if (message.size() < 2) return 0;
    return uint16_t(uint8_t(message[0]) << 8 | uint8_t(message[1]));
}

// Tests the truncation bit in the header's flags. An empty answer counts as not truncated, so a
// query nobody answered is not repeated over TCP.
bool truncated(const QByteArray& answer) {
    return answer.size() >= 3 && (uint8_t(answer[2]) & 0x02);
}

}  // namespace

QByteArray serviceQuery(const QString& name, uint16_t id) {
    QByteArray q;
    putShort(q, id);
    putShort(q, 0x0100);  // a standard query, recursion desired
    putShort(q, 1);       // one question
    // The three zeros after it are the counts of answer, authority and additional records, which
    // complete the 12-byte header.
    putShort(q, 0);
    putShort(q, 0);
    putShort(q, 0);
    // Each label is written after its length, and a zero byte ends the name: "_ldap._tcp" becomes
    // 5 "_ldap" 4 "_tcp" 0. Empty parts are skipped because their zero length would end the name
    // early.
    for (const QString& label : name.split(u'.', Qt::SkipEmptyParts)) {
        // DNS allows 63 bytes in a label; the two top bits of a length byte have another meaning,
        // so a larger length would be misread.
        const QByteArray bytes = label.toUtf8().left(63);
        q.append(char(bytes.size()));
        q += bytes;
    }
    q.append('\0');
    putShort(q, kTypeSrv);
    putShort(q, kClassIn);
    return q;
}

// Returns the records in the order of the answer. A name that does not exist gives an empty list,
// while another error code or an unreadable message throws.
std::vector<ServiceRecord> parseServiceAnswer(const QByteArray& answer, const QString& name) {
    const auto* msg = reinterpret_cast<const unsigned char*>(answer.constData());
    ns_msg handle;
    if (ns_initparse(msg, int(answer.size()), &handle) != 0)
        throw std::runtime_error("the DNS answer cannot be read");
    const int rcode = ns_msg_getflag(handle, ns_f_rcode);
    if (rcode == ns_r_nxdomain) return {};
    if (rcode != ns_r_noerror)
        throw std::runtime_error("the DNS server answered with error " + std::to_string(rcode));
    std::vector<ServiceRecord> records;
    const int count = ns_msg_count(handle, ns_s_an);
    for (int i = 0; i < count; ++i) {
        ns_rr rr;
        if (ns_parserr(&handle, ns_s_an, i, &rr) != 0)
            throw std::runtime_error("the DNS answer cannot be read");
        // An answer may also carry other kinds of records or other owners; only service records of
        // the name asked for count, compared without case or trailing dot.
        if (ns_rr_type(rr) != kTypeSrv || ns_rr_class(rr) != kClassIn) continue;
        QString owner = QString::fromUtf8(ns_rr_name(rr));
        if (owner.endsWith(u'.')) owner.chop(1);
        if (owner.compare(name, Qt::CaseInsensitive) != 0) continue;
        const unsigned char* rdata = ns_rr_rdata(rr);
        // Priority, weight and port take two bytes each, and the target needs at least one more,
        // hence 7.
        if (ns_rr_rdlen(rr) < 7) throw std::runtime_error("a DNS service record is cut short");
        char target[NS_MAXDNAME];
        // Names may be compressed into offsets from the start of the message, so the expansion
        // needs the whole message and not just this record.
        if (dn_expand(msg, ns_msg_end(handle), rdata + 6, target, sizeof target) < 0)
            throw std::runtime_error("a DNS service record is cut short");
        ServiceRecord r;
        r.priority = ns_get16(rdata);
        r.weight = ns_get16(rdata + 2);
        r.port = ns_get16(rdata + 4);
        r.target = QString::fromUtf8(target);
        // A root target ends up as an empty string, which orderRecords tests for.
        if (r.target.endsWith(u'.')) r.target.chop(1);
        records.push_back(std::move(r));
    }
    return records;
}

// The bound itself can be drawn, which orderRecords counts on. Each thread has its own engine,
// seeded once, so draws need no lock.
RandomDraw systemRandom() {
    return [](uint32_t bound) {
        static thread_local std::mt19937 engine{std::random_device{}()};
        return std::uniform_int_distribution<uint32_t>(0, bound)(engine);
    };
}

std::vector<ServiceRecord> orderRecords(std::vector<ServiceRecord> records,
                                        const RandomDraw& random) {
    // A lone "." is the domain saying it offers no such service (an empty target after the
    // trailing dot is gone).
    if (records.size() == 1 && records.front().target.isEmpty()) return {};
    // Lower priority values are tried first; the loop below then handles one run of equal priority
    // at a time.
    std::stable_sort(
        records.begin(), records.end(),
        [](const ServiceRecord& a, const ServiceRecord& b) { return a.priority < b.priority; });
    std::vector<ServiceRecord> ordered;
    ordered.reserve(records.size());
    auto group = records.begin();
    while (group != records.end()) {
        auto end = std::find_if(group, records.end(), [&](const ServiceRecord& r) {
            return r.priority != group->priority;
        });
        std::vector<ServiceRecord> left(group, end);
        // Those of weight 0 go first, so that they are chosen only when the draw is 0.
        std::stable_partition(left.begin(), left.end(),
                              [](const ServiceRecord& r) { return r.weight == 0; });
        // Each round draws one record in proportion to its weight and removes it, until the group
        // is used up. With weights 0, 10 and 30 the sum is 40: a draw of 0 takes the first, 1 to
        // 10 the second and 11 to 40 the third. When all weights are 0, a draw of 0 takes them in
        // their given order.
        while (!left.empty()) {
            uint32_t sum = 0;
            for (const ServiceRecord& r : left) sum += r.weight;
            const uint32_t draw = random(sum);
            uint32_t running = 0;
            auto chosen = left.begin();
            for (; chosen != left.end(); ++chosen) {
                running += chosen->weight;
                if (running >= draw) break;
            }
            // Reached only if the passed-in source draws more than the sum; the last record is
            // taken so that the iterator stays valid.
            if (chosen == left.end()) chosen = left.end() - 1;
            ordered.push_back(*chosen);
            left.erase(chosen);
        }
        group = end;
    }
    return ordered;
}

// Takes an address with or without a port, 53 by default. An IPv6 address needs brackets to carry
// a port; without them, more than one colon means a bare address.
DnsServer dnsServerOf(const QString& setting) {
    QString host = setting;
    uint16_t port = 53;
    if (host.startsWith(u'[')) {
        const qsizetype close = host.indexOf(u']');
        if (close > 0 && host.mid(close + 1).startsWith(u':'))
            port = uint16_t(host.mid(close + 2).toUInt());
        host = host.mid(1, close - 1);
    } else if (host.count(u':') == 1) {
        port = uint16_t(host.section(u':', 1).toUInt());
        host = host.section(u':', 0, 0);
    }
    DnsServer server;
    if (host.isEmpty()) {
        struct __res_state state {};
        if (res_ninit(&state) != 0 || state.nscount < 1)
            throw std::runtime_error("the system names no DNS server");
        // Takes the system's first name server together with its port. The bytes are copied out
        // before the resolver state is closed.
        server.address =
            QByteArray(reinterpret_cast<const char*>(&state.nsaddr_list[0]), sizeof(sockaddr_in));
        res_nclose(&state);
        return server;
    }
    sockaddr_in v4{};
    sockaddr_in6 v6{};
    const QByteArray text = host.toLatin1();
    // Only numeric addresses are accepted, IPv4 tried first; a host name throws below, as it would
    // itself need DNS to resolve.
    if (inet_pton(AF_INET, text.constData(), &v4.sin_addr) == 1) {
        v4.sin_family = AF_INET;
        v4.sin_port = htons(port);
        server.address = QByteArray(reinterpret_cast<const char*>(&v4), sizeof v4);
    } else if (inet_pton(AF_INET6, text.constData(), &v6.sin6_addr) == 1) {
        v6.sin6_family = AF_INET6;
        v6.sin6_port = htons(port);
        server.address = QByteArray(reinterpret_cast<const char*>(&v6), sizeof v6);
    } else {
        throw std::runtime_error("the DNS server is no address");
    }
    return server;
}

// The result has one entry per query at the same index, empty where no answer came. The ids must
// differ within one call, or answers could land at the wrong index. All the UDP waits share one
// deadline.
std::vector<QByteArray> askAll(const DnsServer& server, const std::vector<QByteArray>& queries,
                               int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    Socket s(::socket(addressOf(server)->sa_family, SOCK_DGRAM, 0));
    // Connecting a UDP socket makes the kernel deliver only datagrams from this server and report
    // its refusals as receive errors.
    if (::connect(s.fd(), addressOf(server), socklen_t(server.address.size())) != 0)
        throw std::runtime_error(std::strerror(errno));
    for (const QByteArray& q : queries) ::send(s.fd(), q.constData(), size_t(q.size()), 0);
    std::vector<QByteArray> answers(queries.size());
    size_t open = queries.size();
    while (open > 0 && readable(s.fd(), clock, timeoutMs)) {
        QByteArray buffer(65535, '\0');
        const ssize_t got = ::recv(s.fd(), buffer.data(), size_t(buffer.size()), 0);
        if (got < 12) continue;  // a refusal (ICMP) or noise
        buffer.truncate(got);
        for (size_t i = 0; i < queries.size(); ++i) {
            // An index already filled is passed over, so a repeated answer does not lower the
            // count of open queries a second time.
            if (answers[i].isEmpty() && idOf(queries[i]) == idOf(buffer)) {
                answers[i] = buffer;
                --open;
                break;
            }
        }
    }
    for (size_t i = 0; i < queries.size(); ++i) {
        if (truncated(answers[i])) {
            // TCP gets what is left of the time, at least 1 ms: of 5000 with 1200 used, 3800. If
            // it fails, the entry becomes empty and the cut answer is dropped.
            const int left = int(std::max<qint64>(1, timeoutMs - clock.elapsed()));
            answers[i] = askOverTcp(server, queries[i], left);
        }
    }
    return answers;
}

std::vector<ServiceRecord> locateControllers(const QString& dnsName, const QString& site,
                                             const QString& dnsServer, int timeoutMs,
                                             const RandomDraw& random) {
    // The order is the preference: the site's controllers, those of the whole domain, then the
    // Kerberos servers. The code below relies on Kerberos being last.
    QStringList names;
    if (!site.isEmpty())
        names << QStringLiteral("_ldap._tcp.%1._sites.dc._msdcs.%2").arg(site, dnsName);
    names << QStringLiteral("_ldap._tcp.dc._msdcs.%1").arg(dnsName)
          << QStringLiteral("_kerberos._tcp.%1").arg(dnsName);
    std::vector<QByteArray> queries;
    // Consecutive ids from a random start stay distinct even when they wrap: 65535 is followed by
    // 0 and 1.
    const uint16_t first = uint16_t(random(0xffff));
    for (qsizetype i = 0; i < names.size(); ++i)
        queries.push_back(serviceQuery(names[i], uint16_t(first + i)));
    std::vector<ServiceRecord> found;
    // A fault in one answer ends the loop, but controllers found from earlier names are kept.
    try {
        const std::vector<QByteArray> answers = askAll(dnsServerOf(dnsServer), queries, timeoutMs);
        for (qsizetype i = 0; i < names.size(); ++i) {
            if (answers[size_t(i)].isEmpty()) continue;
            const bool kerberos = i == names.size() - 1;
            // Kerberos records are a substitute, used only when the LDAP names gave no controller.
            if (kerberos && !found.empty()) break;
            for (ServiceRecord& r :
                 orderRecords(parseServiceAnswer(answers[size_t(i)], names[i]), random)) {
                // The Kerberos records name the KDC's port, which says nothing of LDAP's.
                if (kerberos) r.port = 0;
                // A site's controller normally appears again among those of the whole domain;
                // keeping the first entry preserves its earlier place. Only the host name is
                // compared, not the port.
                const bool listed =
                    std::any_of(found.begin(), found.end(), [&](const ServiceRecord& f) {
                        return f.target.compare(r.target, Qt::CaseInsensitive) == 0;
                    });
                if (!listed) found.push_back(std::move(r));
            }
        }
    } catch (const std::runtime_error&) {
        // Without DNS the domain is reached by the names its settings give.
    }
    return found;
}

}  // namespace platform::realdomain
