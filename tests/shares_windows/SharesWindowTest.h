#pragma once
// A Shares window on its own, opened the way the main window opens it on the share test
// network, with its message boxes and dialogs scripted and the share record read back
// through the directory.
#include <gtest/gtest.h>

#include <QTest>

#include "shares/ShareNetworks.h"
#include "shares/cShares.h"
#include "shares/frmShares.h"
#include "support/HandOvers.h"
#include "support/ScriptedUi.h"
#include "support/TestNetwork.h"
#include "ui/gui/ListView.h"

namespace sharestest {

inline const QString kLineBreak = QStringLiteral("\r\n");

class SharesWindowTest : public ::testing::Test {
  protected:
    void open(const QString& computer, bool readOnly) {
        core::HandOver h = testsupport::handOverFor(kNtDomain, computer, false);
        h.UseDomain.reset();
        h.IsReadOnly = readOnly;
        window.setHandOver(h);
        window.show();
    }
    QStringList entries() const {
        QStringList texts;
        for (int i = 0; i < window.lstShares->count(); ++i) texts.append(window.lstShares->text(i));
        return texts;
    }
    QString selected() const { return window.lstShares->selectedText(); }
    void select(const QString& share) {
        const int row = window.lstShares->findRow(share);
        ASSERT_GE(row, 0) << share.toStdString();
        QTest::mouseClick(window.lstShares->viewport(), Qt::LeftButton, {},
                          window.lstShares->visualRowRect(row).center());
    }
    // The share as the directory now holds it.
    cShares stored(const QString& share) {
        cShares record;
        EXPECT_TRUE(record.ShareInfo(kNtDomain, kServer, share, nullptr));
        return record;
    }

    testsupport::TestNetwork net{shareNetwork()};
    testsupport::ScriptedUi ui;
    frmShares window;
};

}  // namespace sharestest
