#pragma once
// The real domains this machine administers, as the platform configuration file names them:
// one section per domain with its names, its controller, how to reach it and how to sign in.
#include <QString>
#include <QStringList>
#include <vector>

namespace platform::realdomain {

enum class Transport { Ldaps, StartTls, Plain };
enum class Authentication { Kerberos, PasswordFile };

struct DomainSettings {
    QString netbiosName;  // the section name, upper case: "CORP"
    QString dnsName;      // "corp.example"
    QString baseDn;       // from the DNS name: "DC=corp,DC=example"
    QString controller;   // host name of the first domain controller; default the DNS name
    QString uri;          // default ldaps:// or ldap:// + controller, after the transport
    // Every controller written, in the order they are tried ("name" or "name:port", the
    // port being the LDAP one); controller and uri are the first of them.
    QStringList controllers;
    // With neither a controller nor a uri written, the controllers come from the domain's
    // DNS service records; controller and uri then stand only for a domain whose DNS
    // publishes none.
    bool locate = false;
    QString dnsServer;  // "address" or "address:port" of the DNS server to ask; empty: the system's
    QString site;       // this machine's site: its controllers are tried first
    Transport transport = Transport::Ldaps;
    QString caFile;  // empty: the system's certificate store
    Authentication auth = Authentication::Kerberos;
    QString bindUser;      // for a password-file bind: "Administrator@corp.example"
    QString passwordFile;  // a file only its owner can read
    int timeoutSeconds = 10;
};

// A file that cannot be used: the one line that names the file and the fault.
struct ConfigError {
    QString message;
};

// The most the file may hold: a few dozen domains take a few kilobytes.
inline constexpr qint64 kConfigLimit = qint64(64) << 10;

// $XDG_CONFIG_HOME/dirwarden/domains.conf (default ~/.config/dirwarden/domains.conf).
QString defaultConfigPath();

// The domains the file names; none when the file does not exist. Throws ConfigError for a
// file that cannot be read, is larger than kConfigLimit or has a fault, naming the file and
// the line.
std::vector<DomainSettings> readDomainConfig(const QString& path);
// The same from text; path only names the file in messages.
std::vector<DomainSettings> parseDomainConfig(const QString& text, const QString& path);

}  // namespace platform::realdomain
