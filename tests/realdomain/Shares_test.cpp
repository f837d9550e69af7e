// The shares of the domain controller through the NetShare calls: listed, added, changed and
// deleted, each step checked in the server's own share registry.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>

#include "directory/Binding.h"
#include "directory/DirError.h"
#include "directory/ErrorCodes.h"
#include "realdomain/RealDomainFixture.h"
#include "shares/cShares.h"
#include "support/ListBoxDouble.h"

namespace realdomain {
namespace {

using SharesOnTheDc = RealDomainTest;

// The path of the file service on the controller DC1. A share is bound by adding its name, as in
// kService + "/docs1".
const QString kService = kNt + QStringLiteral("/DC1/LanmanServer");

// Gives the share's definition as the net tool prints it, with errors joined in. A missing share
// therefore gives an error text and not an empty string, which is why the tests look for the
// folder in the output. The name goes into the command unquoted, so it must be a plain word such
// as docs1.
QString registryShare(const QString& name) {
    return RealDomainTest::shell(QStringLiteral("net -s %1/etc/smb.conf conf showshare %2 2>&1")
                                     .arg(RealDomainTest::dcDir(), name));
}

TEST_F(SharesOnTheDc, ListAddChangeAndDelete) {
    const QString folder = dcDir() + QStringLiteral("/shares/docs1");
    QDir().mkpath(folder);
    // Removes the share an earlier run may have left, since adding it again would be refused. The
    // output is ignored because usually there is nothing to delete.
    shell(QStringLiteral("net -s %1/etc/smb.conf conf delshare docs1").arg(dcDir()));

    directory::ObjectPtr service = directory::ADsGetObject(kService);
    QStringList names;
    for (const directory::ObjectPtr& s : directory::children(service)) names << s->Name();
    EXPECT_TRUE(names.contains(QStringLiteral("sysvol"), Qt::CaseInsensitive))
        << names.join(u' ').toStdString();

    // Create only prepares the share; the server hears of it at SetInfo. That is why the second
    // Create of docs1 further down succeeds and its SetInfo is the call that throws.
    directory::ObjectPtr share =
        service->Create(QStringLiteral("FileShare"), QStringLiteral("docs1"));
    share->Put(QStringLiteral("Path"), folder);
    share->Put(QStringLiteral("Description"), QStringLiteral("Team documents"));
    share->Put(QStringLiteral("MaxUserCount"), int32_t(-1));
    share->SetInfo();
    EXPECT_TRUE(registryShare(QStringLiteral("docs1")).contains(folder));
    // A second share of that name is refused with the server's number.
    directory::ObjectPtr again =
        service->Create(QStringLiteral("FileShare"), QStringLiteral("docs1"));
    again->Put(QStringLiteral("Path"), folder);
    EXPECT_THROW(again->SetInfo(), directory::DirError);

    // Bound afresh, so the description read next comes from the server and not from the values put
    // into share above.
    directory::ObjectPtr bound = directory::ADsGetObject(kService + QStringLiteral("/docs1"));
    EXPECT_EQ(bound->Get(QStringLiteral("Description")).toText(), QStringLiteral("Team documents"));
    bound->Put(QStringLiteral("Description"), QStringLiteral("Old documents"));
    bound->Put(QStringLiteral("MaxUserCount"), int32_t(5));
    bound->SetInfo();
    const QString changed = registryShare(QStringLiteral("docs1"));
    EXPECT_TRUE(changed.contains(QStringLiteral("Old documents"))) << changed.toStdString();
    // The count of 5 put above must reach the registry under Samba's own parameter name.
    EXPECT_TRUE(changed.contains(QStringLiteral("max connections = 5"))) << changed.toStdString();

    service->Delete(QStringLiteral("FileShare"), QStringLiteral("docs1"));
    EXPECT_FALSE(registryShare(QStringLiteral("docs1")).contains(folder));
    EXPECT_THROW(directory::ADsGetObject(kService + QStringLiteral("/docs1")), directory::DirError);
}

// Gives one text for each open file, the path and the user with a space between. The Resources are
// asked for again on each call, so a caller can repeat it until a file appears.
QStringList openPaths(const directory::ObjectPtr& service) {
    QStringList paths;
    for (const directory::ObjectPtr& r :
         directory::children(service->GetProperty(QStringLiteral("Resources")).toObject()))
        paths << r->Get(QStringLiteral("Path")).toText() + u' ' +
                     r->Get(QStringLiteral("User")).toText();
    return paths;
}

TEST_F(SharesOnTheDc, OpenFilesAreListed) {
    directory::ObjectPtr service = directory::ADsGetObject(kService);
    QFile(dcDir() + QStringLiteral("/state/sysvol/held.txt")).open(QIODevice::WriteOnly);
    // smbclient holds the file open until its input ends.
    QFile password(dcDir() + QStringLiteral("/admin.pw"));
    ASSERT_TRUE(password.open(QIODevice::ReadOnly));
    QProcess holder;
    holder.start(QStringLiteral("smbclient"),
                 {QStringLiteral("//127.0.0.1/sysvol"), QStringLiteral("-U"),
                  QStringLiteral("Administrator%") + QString::fromUtf8(password.readAll())});
    ASSERT_TRUE(holder.waitForStarted());
    holder.write("open held.txt\n");
    holder.waitForBytesWritten();
    QStringList paths;
    for (int i = 0; i < 50 && paths.isEmpty(); ++i) {
        QThread::msleep(100);
        paths = openPaths(service);
    }
    holder.closeWriteChannel();
    holder.waitForFinished();
    ASSERT_EQ(paths.size(), 1) << holder.readAll().toStdString();
    EXPECT_TRUE(paths.front().endsWith(QStringLiteral("held.txt root")))
        << paths.front().toStdString();
}

TEST_F(SharesOnTheDc, TheSharesOperationsWorkThroughBothDomainForms) {
    const QString folder = dcDir() + QStringLiteral("/shares/team2");
    QDir().mkpath(folder);
    shell(QStringLiteral("net -s %1/etc/smb.conf conf delshare team2").arg(dcDir()));
    // The calls with an argument fill the object, and AddShare takes the new share from these
    // values. They must come first.
    cShares shares;
    shares.ShareName(QStringLiteral("team2"));
    shares.FilePath(folder);
    shares.ShareDesc(QStringLiteral("Team two"));
    shares.MaxUserCount(-1);
    ASSERT_TRUE(shares.AddShare(kNt, QStringLiteral("DC1")));
    EXPECT_TRUE(registryShare(QStringLiteral("team2")).contains(folder));

    // An LDAP domain reaches the computer's file service by the short names.
    testsupport::ListBoxDouble list;
    // Here the computer is given by its distinguished name and the domain by its LDAP path, yet
    // the share added through the WinNT form must be listed.
    ASSERT_TRUE(shares.EnumShares(
        kAd, QStringLiteral("LDAP://CN=DC1,OU=Domain Controllers,") + kBase, list));
    EXPECT_TRUE(list.items.contains(QStringLiteral("team2")))
        << list.items.join(u' ').toStdString();
    // ShareInfo reads the share into the same object that held the values for AddShare. The path
    // check below shows that the server's answer replaced them: folder was set with forward
    // slashes and comes back with backslashes.
    ASSERT_TRUE(shares.ShareInfo(kNt, QStringLiteral("DC1"), QStringLiteral("team2"), nullptr));
    EXPECT_EQ(shares.ShareDesc(), QStringLiteral("Team two"));
    // Samba answers with the path in its Windows form, C:\ for the root.
    EXPECT_TRUE(shares.FilePath().endsWith(QStringLiteral("\\shares\\team2")))
        << shares.FilePath().toStdString();

    ASSERT_TRUE(shares.DeleteShare(kNt, QStringLiteral("DC1"), QStringLiteral("team2"),
                                   QStringLiteral("0")));
    EXPECT_FALSE(registryShare(QStringLiteral("team2")).contains(folder));
}

}  // namespace
}  // namespace realdomain
