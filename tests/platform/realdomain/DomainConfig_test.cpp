// The real-domain configuration file and the password file of a simple bind: what a good
// file gives, and the one line a faulty one gives.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "directory/DirError.h"
#include "directory/ErrorCodes.h"
#include "platform/adsi/ldap/PasswordFile.h"
#include "platform/adsi/realdomain/DomainConfig.h"

namespace {

using platform::realdomain::Authentication;
using platform::realdomain::ConfigError;
using platform::realdomain::DomainSettings;
using platform::realdomain::parseDomainConfig;
using platform::realdomain::Transport;

TEST(DomainConfig, ReadsEachDomainWithItsDefaults) {
    const auto domains = parseDomainConfig(QStringLiteral(R"(# two domains
[corp]
dns-name = Corp.Example
ca-file = /etc/ssl/corp-ca.pem

[LAB]
dns-name = lab.example.org
controller = dc2.lab.example.org
uri = ldap://dc2.lab.example.org
authentication = password-file
user = admin@lab.example.org
password-file = /root/lab.pw
timeout = 3
)"),
                                           QStringLiteral("domains.conf"));
    ASSERT_EQ(domains.size(), 2u);
    const DomainSettings& corp = domains[0];
    EXPECT_EQ(corp.netbiosName, QStringLiteral("CORP"));
    EXPECT_EQ(corp.baseDn, QStringLiteral("DC=corp,DC=example"));
    EXPECT_EQ(corp.uri, QStringLiteral("ldaps://corp.example"));
    EXPECT_EQ(corp.transport, Transport::Ldaps);
    EXPECT_EQ(corp.auth, Authentication::Kerberos);
    EXPECT_EQ(corp.caFile, QStringLiteral("/etc/ssl/corp-ca.pem"));
    const DomainSettings& lab = domains[1];
    EXPECT_EQ(lab.baseDn, QStringLiteral("DC=lab,DC=example,DC=org"));
    // A plain ldap:// address still gets TLS, through StartTLS.
    EXPECT_EQ(lab.transport, Transport::StartTls);
    EXPECT_EQ(lab.auth, Authentication::PasswordFile);
    EXPECT_EQ(lab.timeoutSeconds, 3);
}

TEST(DomainConfig, AFaultyFileGivesOneLineNamingFileLineAndFault) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"[CORP]\ndns-name = corp.example\npassword = secret\n",
         "f.conf, line 3: passwords never go into this file"},
        {"dns-name = corp.example\n", "f.conf, line 1: a setting before the first [DOMAIN]"},
        {"[CORP]\ndns-name = corp.example\ncolour = blue\n",
         "f.conf, line 3: unknown setting \"colour\""},
        {"[CORP]\ncontroller = dc1\n", "f.conf, line 1: domain CORP has no \"dns-name\""},
        {"[CORP]\ndns-name = corp.example\ntransport = telnet\n",
         "f.conf, line 3: the transport is ldaps, starttls or plain"},
        {"[A DOMAIN]\n", "f.conf, line 1: a section names a NetBIOS domain name"},
        {"[CORP]\ndns-name = corp.example\nauthentication = password-file\n",
         "f.conf, line 1: domain CORP signs in with a password file but lacks"},
        {"[CORP]\ndns-name = corp.example\n[corp]\ndns-name = corp.example\n",
         "f.conf, line 3: domain CORP is named twice"},
        {"[CORP]\ndns-name = x)(cn=*\n", "f.conf, line 2: \"x)(cn=*\" is no DNS domain name"},
        {"[CORP]\ndns-name = corp.example\ncontroller = dc1, ,dc2\n",
         "f.conf, line 3: \"\" is no controller name"},
        {"[CORP]\ndns-name = corp.example\ncontroller = dc1 dc2\n",
         "f.conf, line 3: \"dc1 dc2\" is no controller name"},
        {"[CORP]\ndns-name = corp.example\ndns-server = ns.corp.example\n",
         "f.conf, line 3: the dns-server is an address"},
        {"[CORP]\ndns-name = corp.example\nsite = Main Office\n",
         "f.conf, line 3: a site name is letters"},
    };
    for (const Case& c : cases) {
        try {
            parseDomainConfig(QString::fromUtf8(c.text), QStringLiteral("f.conf"));
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const ConfigError& e) {
            EXPECT_TRUE(e.message.startsWith(QString::fromUtf8(c.message)))
                << e.message.toStdString();
            EXPECT_FALSE(e.message.contains(u'\n'));
        }
    }
}

TEST(DomainConfig, AMissingFileNamesNoDomains) {
    QTemporaryDir dir;
    EXPECT_TRUE(
        platform::realdomain::readDomainConfig(dir.filePath(QStringLiteral("none.conf"))).empty());
}

TEST(PasswordFile, ReadsTheFirstLineOfAnOwnerOnlyFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pw"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("S3cret!\nignored\n");
    f.close();
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(platform::ldap::readPasswordFile(path), QByteArray("S3cret!"));

    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
    try {
        platform::ldap::readPasswordFile(path);
        ADD_FAILURE() << "a file others can read was used";
    } catch (const directory::DirError& e) {
        EXPECT_EQ(e.number(), directory::err::E_ACCESSDENIED);
        EXPECT_TRUE(e.description().contains(QStringLiteral("chmod 600")));
        EXPECT_FALSE(e.description().contains(QStringLiteral("S3cret")));
    }
}

}  // namespace
