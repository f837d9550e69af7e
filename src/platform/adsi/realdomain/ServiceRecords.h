#pragma once
// Finding a domain's controllers as its member machines do: the DNS service (SRV) records
// of the domain, asked of one DNS server all at once (one round trip), and put in the order
// their priorities and weights give (RFC 2782).
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

namespace platform::realdomain {

struct ServiceRecord {
    QString target;  // host name, without the trailing dot
    uint16_t port = 0;
    uint16_t priority = 0;
    uint16_t weight = 0;
};

// A DNS query (recursion desired) for the SRV records of name, with that id.
QByteArray serviceQuery(const QString& name, uint16_t id);

// The SRV records for name in a DNS answer. Throws std::runtime_error for an answer that
// cannot be read or that the server marked as failed (other than "no such name").
std::vector<ServiceRecord> parseServiceAnswer(const QByteArray& answer, const QString& name);

// Draws a number from 0 to bound, both included.
using RandomDraw = std::function<uint32_t(uint32_t bound)>;
RandomDraw systemRandom();

// The records in the order to try them: lowest priority first; within one priority drawn
// by weight, so that a record of weight 20 comes first twice as often as one of 10. A lone
// record with the target "." says the service is not offered: none then.
std::vector<ServiceRecord> orderRecords(std::vector<ServiceRecord> records,
                                        const RandomDraw& random);

// "10.0.0.53", "10.0.0.53:5353", "::1" or "[::1]:5353"; empty: the first server of the
// system's resolver configuration.
struct DnsServer {
    QByteArray address;  // sockaddr_in or sockaddr_in6 bytes
};
DnsServer dnsServerOf(const QString& setting);

// The answers to the queries, sent together to server over UDP; an answer cut short there
// is asked for again over TCP. An answer that does not come within timeoutMs is an empty
// QByteArray. Throws std::runtime_error when nothing can be sent.
std::vector<QByteArray> askAll(const DnsServer& server, const std::vector<QByteArray>& queries,
                               int timeoutMs);

// The host names to try for the domain dnsName, with their LDAP ports: the site's own
// controllers first when a site is given, then the domain's; the Kerberos records when the
// domain publishes no LDAP ones. Empty when DNS gives none or cannot be asked.
std::vector<ServiceRecord> locateControllers(const QString& dnsName, const QString& site,
                                             const QString& dnsServer, int timeoutMs,
                                             const RandomDraw& random = systemRandom());

}  // namespace platform::realdomain
