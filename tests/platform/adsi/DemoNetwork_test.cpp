// The demo network loads and offers what the windows need to show every case.
#include <gtest/gtest.h>

#include "directory/Binding.h"
#include "directory/DirError.h"
#include "directory/TypedViews.h"
#include "platform/adsi/embedded/EmbeddedNetwork.h"
#include "support/TestNetwork.h"

using namespace directory;

TEST(DemoNetwork, HasBothKindsOfDomainWithControllersAndMachineData) {
    auto net = testsupport::TestNetwork::demo();
    QStringList domains;
    for (const ObjectPtr& d : children(ADsGetObject("WinNT:"))) domains.append(d->Name());
    EXPECT_EQ(domains, (QStringList{"CORP", "SALES"}));
    EXPECT_EQ(platform::embedded::primaryDomainController("SALES"), QString("SALESPDC"));
    EXPECT_EQ(platform::embedded::primaryDomainController("CORP"), QString("DC1"));

    // A computer whose description holds several values.
    Variant description =
        ADsGetObject("LDAP://CN=LAPTOP7,CN=Computers,DC=corp,DC=example")->Get("description");
    EXPECT_EQ(description.toList().size(), 2);

    // Services in every state, one that refuses to pause.
    QList<int32_t> states;
    ObjectPtr server = ADsGetObject("WinNT://CORP/APPSRV1");
    server->SetFilter({"Service"});
    for (const ObjectPtr& s : children(server)) states.append(s->GetProperty("Status").toInt32());
    for (int32_t state = 1; state <= 7; ++state) EXPECT_TRUE(states.contains(state)) << state;

    // A share whose path is access-denied, and shares with and without a user limit.
    ObjectPtr payroll = ADsGetObject("WinNT://CORP/APPSRV1/LanmanServer/Payroll$");
    EXPECT_THROW(IADsFileShare(payroll).Path(), DirError);
    EXPECT_EQ(IADsFileShare(ADsGetObject("WinNT://SALES/SALESFS1/LanmanServer/Quotes"))
                  .MaxUserCount()
                  .toInt32(),
              5);
}
