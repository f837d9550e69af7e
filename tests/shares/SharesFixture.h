#pragma once
// The share-operation tests: the small share network, the scripted message boxes, one
// cShares, and a Shares window stand-in that records which controls were enabled.
#include <gtest/gtest.h>

#include <QMap>

#include "ShareNetworks.h"
#include "shares/ShareControls.h"
#include "shares/cShares.h"
#include "support/ListBoxDouble.h"
#include "support/ScriptedUi.h"
#include "support/TestNetwork.h"

namespace sharestest {

class ControlsDouble final : public shares::ShareControls {
  public:
    void EnableControl(const QString& name, bool enabled) override { state[name] = enabled; }
    QMap<QString, bool> state;
};

class SharesTest : public ::testing::Test {
  protected:
    // The names EnumShares lists for the computer.
    QStringList listed(const QString& domain = kNtDomain, const QString& computer = kServer) {
        testsupport::ListBoxDouble list;
        EXPECT_TRUE(shares.EnumShares(domain, computer, list));
        return list.items;
    }

    testsupport::TestNetwork net{shareNetwork()};
    testsupport::ScriptedUi ui;
    cShares shares;
    ControlsDouble controls;
};

}  // namespace sharestest
