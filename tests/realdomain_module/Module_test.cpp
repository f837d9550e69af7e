// The real domains served as the program serves them: through the module it loads from beside
// itself, against the controller that scripts/dc/test-realdomain starts. This program links
// none of the backend, so everything it reaches of a real domain is the module's.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/modMain.h"
#include "directory/Binding.h"
#include "directory/IADs.h"
#include "platform/RealDomainModule.h"
#include "support/TestNetwork.h"

namespace {

bool mapped(const char* name) {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(name);
}

TEST(RealDomainModule, ServesTheConfiguredDomainAndItsController) {
    const QString dc = qEnvironmentVariable("DIRWARDEN_TEST_DC");
    if (dc.isEmpty()) GTEST_SKIP() << "no domain controller; scripts/dc/test-realdomain starts one";
    EXPECT_FALSE(mapped("libnetapi")) << "the program itself links the backend's libraries";

    testsupport::TestNetwork net = testsupport::TestNetwork::demo();
    QTemporaryDir config;
    ASSERT_TRUE(QDir().mkpath(config.filePath(QStringLiteral("dirwarden"))));
    QFile file(config.filePath(QStringLiteral("dirwarden/domains.conf")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral("[SAMBA]\ndns-name = samba.example\ncontroller = 127.0.0.1\n"
                              "uri = ldaps://127.0.0.1\nca-file = %1/private/tls/ca.pem\n"
                              "authentication = password-file\n"
                              "user = Administrator@samba.example\n"
                              "password-file = %1/admin.pw\ntimeout = 5\n")
                   .arg(dc)
                   .toUtf8());
    file.close();
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));

    platform::installConfiguredRealDomains("test");
    EXPECT_TRUE(mapped("dirwarden-realdomain.so"));
    directory::ObjectPtr domain = directory::ADsGetObject(QStringLiteral("WinNT://SAMBA"));
    domain->SetFilter({QStringLiteral("User")});
    QStringList users;
    for (const directory::ObjectPtr& u : directory::children(domain)) users << u->Name();
    EXPECT_TRUE(users.contains(QStringLiteral("Administrator"))) << users.join(u',').toStdString();
    EXPECT_EQ(directory::ADsGetObject(QStringLiteral("LDAP://DC=samba,DC=example"))->Name(),
              QStringLiteral("DC=samba"));
    // The domain-controller lookup asks the module's domains first, the embedded network after.
    EXPECT_EQ(modMain::GetDCName(QStringLiteral("WinNT://SAMBA")), QStringLiteral("DC1"));
    EXPECT_EQ(modMain::GetDCName(QStringLiteral("WinNT://SALES")), QStringLiteral("SALESPDC"));
}

}  // namespace
