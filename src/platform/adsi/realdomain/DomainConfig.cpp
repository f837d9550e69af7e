#include "platform/adsi/realdomain/DomainConfig.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <optional>

#include "platform/CappedRead.h"
#include "platform/adsi/NameRules.h"

namespace platform::realdomain {

namespace {

class Parser {
  public:
    explicit Parser(QString path) : m_path(std::move(path)) {}

    std::vector<DomainSettings> parse(const QString& text) {
        const QStringList lines = text.split(u'\n');
        for (qsizetype i = 0; i < lines.size(); ++i) {
            m_line = int(i + 1);
            // Trimming also removes the carriage return of a CRLF line end.
            line(lines[i].trimmed());
        }
        // No header follows the last section, so it is closed here; without this call the last
        // domain would be missing.
        finishSection();
        return std::move(m_domains);
    }

  private:
    [[noreturn]] void fail(const QString& what) const {
        // What the file holds is echoed: a NUL or a line feed of it must not cut the line.
        throw ConfigError{adsi::visibleControls(
            QStringLiteral("%1, line %2: %3").arg(m_path).arg(m_line).arg(what))};
    }

    // Comments are known only at the start of a line, so "timeout = 5 # slow" keeps "5 # slow" as
    // its value and fails. The split is at the first '=', so a value may itself contain that sign.
    // Keys are lowered, values keep their case.
    void line(const QString& text) {
        if (text.isEmpty() || text.startsWith(u'#') || text.startsWith(u';')) return;
        if (text.startsWith(u'[')) return section(text);
        const qsizetype eq = text.indexOf(u'=');
        if (eq < 0) fail(QStringLiteral("expected \"setting = value\" or \"[DOMAIN]\""));
        if (!m_current) fail(QStringLiteral("a setting before the first [DOMAIN] section"));
        setting(text.left(eq).trimmed().toLower(), text.mid(eq + 1).trimmed());
    }

    void section(const QString& text) {
        // One leading letter or digit plus up to 14 more characters gives the limit of 15. Spaces
        // inside the brackets do not match.
        static const QRegularExpression name(
            QStringLiteral("^\\[([A-Za-z0-9][A-Za-z0-9_-]{0,14})\\]$"));
        const QRegularExpressionMatch m = name.match(text);
        if (!m.hasMatch())
            fail(
                QStringLiteral("a section names a NetBIOS domain name of 1 to 15 letters, "
                               "digits, '-' or '_', as in [CORP]"));
        // Closes the previous section first, so that its domain is already in m_domains when the
        // duplicate check below runs. Names are compared in upper case, so [corp] after [CORP] is
        // a duplicate.
        finishSection();
        const QString netbios = m.captured(1).toUpper();
        for (const DomainSettings& d : m_domains) {
            if (d.netbiosName == netbios)
                fail(QStringLiteral("domain %1 is named twice").arg(netbios));
        }
        m_current = DomainSettings();
        m_current->netbiosName = netbios;
        m_sectionLine = m_line;
        m_transportSet = false;
    }

    void setting(const QString& key, const QString& value) {
        DomainSettings& d = *m_current;
        if (key == QLatin1String("password"))
            fail(
                QStringLiteral("passwords never go into this file; name a file that holds it "
                               "with \"password-file\""));
        if (value.isEmpty()) fail(QStringLiteral("\"%1\" has no value").arg(key));
        if (key == QLatin1String("dns-name")) {
            static const QRegularExpression dns(
                QStringLiteral("^[A-Za-z0-9-]+(\\.[A-Za-z0-9-]+)+$"));
            if (!dns.match(value).hasMatch())
                fail(QStringLiteral("\"%1\" is no DNS domain name").arg(value));
            d.dnsName = value.toLower();
        } else if (key == QLatin1String("controller")) {
            d.controllers = controllerList(value);
        } else if (key == QLatin1String("dns-server")) {
            static const QRegularExpression server(
                QStringLiteral("^(\\[[0-9A-Fa-f:.]+\\]|[0-9A-Fa-f:.]+)(:[0-9]{1,5})?$"));
            if (!server.match(value).hasMatch())
                fail(
                    QStringLiteral("the dns-server is an address, as in 10.0.0.53 or "
                                   "10.0.0.53:5353"));
            d.dnsServer = value;
        } else if (key == QLatin1String("site")) {
            static const QRegularExpression site(QStringLiteral("^[A-Za-z0-9][A-Za-z0-9_-]*$"));
            if (!site.match(value).hasMatch())
                fail(QStringLiteral("a site name is letters, digits, '-' and '_'"));
            d.site = value;
        } else if (key == QLatin1String("uri")) {
            if (!value.startsWith(QLatin1String("ldap://"), Qt::CaseInsensitive) &&
                !value.startsWith(QLatin1String("ldaps://"), Qt::CaseInsensitive))
                fail(QStringLiteral("the uri starts with ldaps:// or ldap://"));
            d.uri = value;
        } else if (key == QLatin1String("transport")) {
            d.transport = transport(value);
            m_transportSet = true;
            m_transportLine = m_line;
        } else if (key == QLatin1String("ca-file")) {
            d.caFile = expanded(value);
        } else if (key == QLatin1String("authentication")) {
            d.auth = authentication(value);
        } else if (key == QLatin1String("user")) {
            d.bindUser = value;
        } else if (key == QLatin1String("password-file")) {
            d.passwordFile = expanded(value);
        } else if (key == QLatin1String("timeout")) {
            bool ok = false;
            const int seconds = value.toInt(&ok);
            if (!ok || seconds < 1 || seconds > 600)
                fail(QStringLiteral("the timeout is a number of seconds from 1 to 600"));
            d.timeoutSeconds = seconds;
        } else {
            fail(QStringLiteral("unknown setting \"%1\"").arg(key));
        }
    }

    // "dc1, dc2.corp.example:1636": names tried in order, each with an optional LDAP port.
    QStringList controllerList(const QString& value) const {
        static const QRegularExpression name(
            QStringLiteral("^[A-Za-z0-9]([A-Za-z0-9.-]*[A-Za-z0-9])?(:[0-9]{1,5})?$"));
        QStringList names;
        for (const QString& part : value.split(u',')) {
            const QString n = part.trimmed();
            if (!name.match(n).hasMatch())
                fail(QStringLiteral("\"%1\" is no controller name; list names (with an "
                                    "optional :port) separated by commas")
                         .arg(n));
            names << n;
        }
        return names;
    }

    // Needs no return after the last test because fail never returns; the same holds for
    // authentication below.
    Transport transport(const QString& value) const {
        const QString v = value.toLower();
        if (v == QLatin1String("ldaps")) return Transport::Ldaps;
        if (v == QLatin1String("starttls")) return Transport::StartTls;
        if (v == QLatin1String("plain")) return Transport::Plain;
        fail(QStringLiteral("the transport is ldaps, starttls or plain"));
    }

    Authentication authentication(const QString& value) const {
        const QString v = value.toLower();
        if (v == QLatin1String("kerberos")) return Authentication::Kerberos;
        if (v == QLatin1String("password-file")) return Authentication::PasswordFile;
        fail(QStringLiteral("the authentication is kerberos or password-file"));
    }

    // Dropping only the tilde keeps the slash, so "~/ca.pem" becomes the home path plus "/ca.pem".
    // Other forms such as "~bob/ca.pem" stay as written.
    static QString expanded(const QString& path) {
        if (path.startsWith(QLatin1String("~/"))) return QDir::homePath() + path.mid(1);
        return path;
    }

    void finishSection() {
        if (!m_current) return;
        DomainSettings d = std::move(*m_current);
        m_current.reset();
        const int line = m_line;
        m_line = m_sectionLine;
        if (d.dnsName.isEmpty())
            fail(QStringLiteral("domain %1 has no \"dns-name\"").arg(d.netbiosName));
        if (d.auth == Authentication::PasswordFile &&
            (d.bindUser.isEmpty() || d.passwordFile.isEmpty()))
            fail(QStringLiteral("domain %1 signs in with a password file but lacks \"user\" or "
                                "\"password-file\"")
                     .arg(d.netbiosName));
        m_line = line;
        d.baseDn = QStringLiteral("DC=") + d.dnsName.split(u'.').join(QStringLiteral(",DC="));
        d.locate = d.controllers.isEmpty() && d.uri.isEmpty();
        d.controller =
            d.controllers.isEmpty() ? d.dnsName : d.controllers.front().section(u':', 0, 0);
        if (d.controllers.isEmpty()) d.controllers << d.controller;
        // A ldap:// uri alone means StartTLS; plain LDAP only when the file says so.
        if (!m_transportSet && d.uri.startsWith(QLatin1String("ldap://"), Qt::CaseInsensitive))
            d.transport = Transport::StartTls;
        if (d.uri.startsWith(QLatin1String("ldaps://"), Qt::CaseInsensitive))
            d.transport = Transport::Ldaps;
        if (d.uri.isEmpty())
            d.uri = (d.transport == Transport::Ldaps ? QStringLiteral("ldaps://")
                                                     : QStringLiteral("ldap://")) +
                    d.controllers.front();
        refuseClearPassword(d);
        m_domains.push_back(std::move(d));
    }

    // A simple bind on plain LDAP sends the password as it stands; only a Kerberos sign-in,
    // which seals the connection, may go without TLS.
    void refuseClearPassword(const DomainSettings& d) {
        if (d.transport != Transport::Plain || d.auth != Authentication::PasswordFile) return;
        m_line = m_transportLine;
        fail(QStringLiteral("domain %1 would send its password unencrypted over plain LDAP; "
                            "write \"transport = starttls\" or \"transport = ldaps\", or sign "
                            "in with \"authentication = kerberos\"")
                 .arg(d.netbiosName));
    }

    QString m_path;
    int m_line = 0;
    int m_transportLine = 0;
    int m_sectionLine = 0;
    // Tells a transport written in the file from the Ldaps default, which look the same in
    // DomainSettings. It is reset for each section.
    bool m_transportSet = false;
    std::optional<DomainSettings> m_current;
    std::vector<DomainSettings> m_domains;
};

}  // namespace

QString defaultConfigPath() {
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    // Covers a variable that is unset as well as one set to nothing.
    if (config.isEmpty()) config = QDir::homePath() + QStringLiteral("/.config");
    return config + QStringLiteral("/dirwarden/domains.conf");
}

std::vector<DomainSettings> readDomainConfig(const QString& path) {
    QFile file(path);
    if (!file.exists()) return {};
    if (!file.open(QIODevice::ReadOnly))
        throw ConfigError{QStringLiteral("%1: cannot be read: %2").arg(path, file.errorString())};
    const std::optional<QByteArray> text = readAtMost(file, kConfigLimit);
    if (!text)
        throw ConfigError{QStringLiteral("%1: larger than the %2 a configuration file may have")
                              .arg(adsi::visibleControls(path), sizeText(kConfigLimit))};
    return parseDomainConfig(QString::fromUtf8(*text), path);
}

std::vector<DomainSettings> parseDomainConfig(const QString& text, const QString& path) {
    return Parser(path).parse(text);
}

}  // namespace platform::realdomain
