// The shares of the domain controller through the NetShare calls: listed, added, changed and
// deleted, each step checked in the server's own share registry.
#include <QDir>

#include "directory/Binding.h"
#include "directory/DirError.h"
#include "realdomain/RealDomainFixture.h"

namespace realdomain {
namespace {

using SharesOnTheDc = RealDomainTest;

const QString kService = kNt + QStringLiteral("/DC1/LanmanServer");

QString registryShare(const QString& name) {
    return RealDomainTest::shell(QStringLiteral("net -s %1/etc/smb.conf conf showshare %2 2>&1")
                                     .arg(RealDomainTest::dcDir(), name));
}

TEST_F(SharesOnTheDc, ListAddChangeAndDelete) {
    const QString folder = dcDir() + QStringLiteral("/shares/docs1");
    QDir().mkpath(folder);
    shell(QStringLiteral("net -s %1/etc/smb.conf conf delshare docs1").arg(dcDir()));

    directory::ObjectPtr service = directory::ADsGetObject(kService);
    QStringList names;
    for (const directory::ObjectPtr& s : directory::children(service)) names << s->Name();
    EXPECT_TRUE(names.contains(QStringLiteral("sysvol"), Qt::CaseInsensitive))
        << names.join(u' ').toStdString();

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

    directory::ObjectPtr bound = directory::ADsGetObject(kService + QStringLiteral("/docs1"));
    EXPECT_EQ(bound->Get(QStringLiteral("Description")).toText(), QStringLiteral("Team documents"));
    bound->Put(QStringLiteral("Description"), QStringLiteral("Old documents"));
    bound->Put(QStringLiteral("MaxUserCount"), int32_t(5));
    bound->SetInfo();
    const QString changed = registryShare(QStringLiteral("docs1"));
    EXPECT_TRUE(changed.contains(QStringLiteral("Old documents"))) << changed.toStdString();
    EXPECT_TRUE(changed.contains(QStringLiteral("max connections = 5"))) << changed.toStdString();

    service->Delete(QStringLiteral("FileShare"), QStringLiteral("docs1"));
    EXPECT_FALSE(registryShare(QStringLiteral("docs1")).contains(folder));
    EXPECT_THROW(directory::ADsGetObject(kService + QStringLiteral("/docs1")), directory::DirError);
}

}  // namespace
}  // namespace realdomain
