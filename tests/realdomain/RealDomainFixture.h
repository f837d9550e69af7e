#pragma once
// A test against the Samba domain controller that scripts/dc/test-realdomain starts: the
// controller's domain SAMBA served beside a small embedded network, and the command-line
// tools that check what the server holds afterwards with their own reader.
#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <memory>

#include "core/modMain.h"
#include "platform/adsi/realdomain/RealDomains.h"
#include "support/HandOvers.h"

#include "platform/adsi/realdomain/DomainConfig.h"
#include "support/ScriptedUi.h"
#include "support/TestNetwork.h"

namespace realdomain {

inline const QString kNt = QStringLiteral("WinNT://SAMBA");
inline const QString kAd = QStringLiteral("LDAP://DC=samba,DC=example");
inline const QString kBase = QStringLiteral("DC=samba,DC=example");
inline const QString kUsers = QStringLiteral("CN=Users,DC=samba,DC=example");

class RealDomainTest : public ::testing::Test {
  public:
    // The directory of the running controller; empty when none runs.
    static QString dcDir();
    // Settings for the controller: ldaps to 127.0.0.1, its CA, the password file.
    static platform::realdomain::DomainSettings settings();
    static void serve(const platform::realdomain::DomainSettings& s);

    // The output of a shell command (stderr joined), with the controller's client settings.
    static QString shell(const QString& command);
    // ldapsearch over ldaps as Administrator: "-LLL" output of filter with those attributes.
    static QString ldapsearch(const QString& filter, const QString& attributes,
                              const QString& base = kBase);
    // The value of attribute in "samba-tool user show name"; empty when absent.
    static QString userShow(const QString& name, const QString& attribute);
    // Removes a user or group left by an earlier run, through samba-tool.
    static void removeAccount(const QString& name);
    // Adds a user with samba-tool (enabled, with that password).
    static void addUser(const QString& name, const QString& password);

  protected:
    void SetUp() override;
    void TearDown() override;
    // The choice a window hands its operations when this domain entry is chosen.
    void useDomain(const QString& entry);

    testsupport::ScriptedUi ui;
    std::unique_ptr<testsupport::TestNetwork> net;
    core::Snapshot chosen;
};

namespace detail {

inline const char* const kEmbedded = R"json(
{ "domains": [ { "type": "nt", "name": "SALES", "pdc": "SALESPDC",
                 "objects": [ { "class": "computer", "name": "SALESPDC" },
                              { "class": "computer", "name": "WS01" } ] } ] }
)json";

}  // namespace detail

inline QString RealDomainTest::dcDir() {
    return qEnvironmentVariable("DIRWARDEN_TEST_DC");
}

inline void RealDomainTest::SetUp() {
    if (dcDir().isEmpty())
        GTEST_SKIP() << "no domain controller; scripts/dc/test-realdomain starts one";
    modMain::SetEnvironment(false, true, QStringLiteral("WS01"));
    net = std::make_unique<testsupport::TestNetwork>(QString::fromUtf8(detail::kEmbedded));
    serve(settings());
}

inline void RealDomainTest::TearDown() {
    net.reset();
}

inline platform::realdomain::DomainSettings RealDomainTest::settings() {
    platform::realdomain::DomainSettings s;
    s.netbiosName = QStringLiteral("SAMBA");
    s.dnsName = QStringLiteral("samba.example");
    s.baseDn = kBase;
    s.controller = QStringLiteral("127.0.0.1");
    s.uri = QStringLiteral("ldaps://127.0.0.1");
    s.transport = platform::realdomain::Transport::Ldaps;
    s.caFile = dcDir() + QStringLiteral("/private/tls/ca.pem");
    s.auth = platform::realdomain::Authentication::PasswordFile;
    s.bindUser = QStringLiteral("Administrator@samba.example");
    s.passwordFile = dcDir() + QStringLiteral("/admin.pw");
    s.timeoutSeconds = 5;
    return s;
}

inline void RealDomainTest::serve(const platform::realdomain::DomainSettings& s) {
    platform::realdomain::installRealDomains({s});
}

inline QString RealDomainTest::shell(const QString& command) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LDAPTLS_CACERT"), dcDir() + QStringLiteral("/private/tls/ca.pem"));
    // What the tools send is theirs: the capture of sockets is the program's alone.
    env.remove(QStringLiteral("DIRWARDEN_WIRE_CAPTURE"));
    env.insert(QStringLiteral("KRB5_CONFIG"), dcDir() + QStringLiteral("/etc/krb5.conf"));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), command});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

inline QString quoted(const QString& s) {
    QString q = s;
    q.replace(u'\'', QStringLiteral("'\\''"));
    return u'\'' + q + u'\'';
}

inline QString RealDomainTest::ldapsearch(const QString& filter, const QString& attributes,
                                          const QString& base) {
    return shell(QStringLiteral("ldapsearch -x -H ldaps://127.0.0.1 -D Administrator@samba.example "
                                "-y %1 -b %2 -LLL -o ldif-wrap=no %3 %4 2>&1 | grep -v '^# *ref'")
                     .arg(quoted(dcDir() + QStringLiteral("/admin.pw")), quoted(base),
                          quoted(filter), attributes));
}

inline QString RealDomainTest::userShow(const QString& name, const QString& attribute) {
    const QString out = shell(
        QStringLiteral("samba-tool user show %1 -H %2/private/sam.ldb").arg(quoted(name), dcDir()));
    QRegularExpression line(
        u'^' + QRegularExpression::escape(attribute) + QStringLiteral(": (.*)$"),
        QRegularExpression::MultilineOption);
    return line.match(out).captured(1);
}

inline void RealDomainTest::removeAccount(const QString& name) {
    shell(QStringLiteral("samba-tool user delete %1 -H %2/private/sam.ldb; "
                         "samba-tool group delete %1 -H %2/private/sam.ldb")
              .arg(quoted(name), dcDir()));
}

inline void RealDomainTest::addUser(const QString& name, const QString& password) {
    removeAccount(name);
    shell(QStringLiteral("samba-tool user create %1 %2 -H %3/private/sam.ldb")
              .arg(quoted(name), quoted(password), dcDir()));
}

// Gets the administrator a ticket into the cache file and points this process's Kerberos at
// it; answers what kinit said.
inline QString kinitAdministrator(const QString& cache) {
    const QString dc = RealDomainTest::dcDir();
    qputenv("KRB5_CONFIG", (dc + QStringLiteral("/etc/krb5.conf")).toLocal8Bit());
    qputenv("KRB5CCNAME", (QStringLiteral("FILE:") + cache).toLocal8Bit());
    return RealDomainTest::shell(
        QStringLiteral("KRB5CCNAME=FILE:%1 kinit Administrator@SAMBA.EXAMPLE < %2/admin.pw")
            .arg(cache, dc));
}

// True when the account signs in over ldaps with that password.
inline bool bindsAs(const QString& name, const QString& password) {
    const QString out = RealDomainTest::shell(
        QStringLiteral("ldapsearch -x -H ldaps://127.0.0.1 -D %1@samba.example -w %2 -b '' -s "
                       "base -LLL dn 2>&1")
            .arg(name, quoted(password)));
    return !out.contains(QStringLiteral("ldap_bind"));
}

inline void RealDomainTest::useDomain(const QString& entry) {
    chosen = testsupport::handOverFor(entry, QString(), true).snapshot;
    ASSERT_NE(chosen.NtDomain, nullptr);
}

}  // namespace realdomain
