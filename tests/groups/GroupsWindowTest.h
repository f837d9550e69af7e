#pragma once
// A Groups window on its own, opened the way the main window opens it, with the message boxes
// and dialogs it shows scripted.
#include <gtest/gtest.h>

#include "Clicks.h"
#include "groups/frmGroups.h"
#include "support/HandOvers.h"
#include "support/ScriptedUi.h"

namespace groupstest {

class GroupsWindowTest : public ::testing::Test {
  protected:
    void open(const QString& domain, const QString& computer, bool useDomain) {
        window.setHandOver(testsupport::handOverFor(domain, computer, useDomain));
        window.show();
    }
    int rowOf(const QString& entry) const { return entries(window.lstAllGroups).indexOf(entry); }
    void select(const QString& entry) { clickRow(window.lstAllGroups, rowOf(entry)); }

    testsupport::ScriptedUi ui;
    frmGroups window;
};

}  // namespace groupstest
