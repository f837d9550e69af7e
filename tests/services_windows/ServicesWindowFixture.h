#pragma once
// The Services window opened on the service test network, with its message boxes scripted,
// and the clicks a user makes on it.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "core/modMain.h"
#include "services/ServiceNetworks.h"
#include "services/frmServices.h"
#include "support/HandOvers.h"
#include "support/ScriptedUi.h"
#include "support/TestNetwork.h"
#include "ui/gui/ListView.h"

namespace servicestest {

inline const QString kComputer = QStringLiteral("SALESPDC");

class ServicesWindowTest : public ::testing::Test {
  protected:
    ServicesWindowTest() { modMain::SetEnvironment(false, true, QStringLiteral("WS01")); }
    ~ServicesWindowTest() override {
        delete frmServices::current();
        modMain::SetEnvironment(false, false, QString());
    }

    frmServices& open(const QString& computerEntry = kComputer) {
        return frmServices::open(nullptr, handOver(computerEntry));
    }
    // As the Services button hands it: no domain flag.
    static core::HandOver handOver(const QString& computerEntry) {
        core::HandOver h = testsupport::handOverFor(kNtDomain, computerEntry, false);
        h.UseDomain.reset();
        return h;
    }
    frmServices& window() { return *frmServices::current(); }

    static QStringList entries(const ui::ListView* list) {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i) texts.append(list->text(i));
        return texts;
    }
    void clickRow(int row) {
        ui::ListView* list = window().lstServices;
        ASSERT_GE(row, 0);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRowRect(row).center());
    }
    // Clicks the entry whose details name this service.
    void chooseService(const QString& name) {
        for (int row = 0; row < window().lstServices->count(); ++row) {
            clickRow(row);
            if (window().lblServiceName->text() == name) return;
        }
        ADD_FAILURE() << "no entry for " << name.toStdString();
    }
    static void click(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

    // Which of Start, Stop, Pause and Continue are enabled, as "SPCx" letters or "-".
    QString enabledButtons() {
        QString flags;
        for (const auto& [button, letter] :
             {std::pair{window().cmdStart, u'S'}, std::pair{window().cmdStop, u'T'},
              std::pair{window().cmdPause, u'P'}, std::pair{window().cmdContinue, u'C'}})
            flags += button->isEnabled() ? letter : u'-';
        return flags;
    }
    // True when the status label shows the colours of a state no command acts on.
    bool statusHighlighted() {
        const QPalette system = window().palette();
        const QPalette shown = window().lblServiceStatus->palette();
        const bool highlight = shown.color(QPalette::WindowText) == system.color(QPalette::Light) &&
                               shown.color(QPalette::Window) == system.color(QPalette::Dark);
        const bool normal =
            shown.color(QPalette::WindowText) == system.color(QPalette::ButtonText) &&
            shown.color(QPalette::Window) == system.color(QPalette::Button);
        EXPECT_NE(highlight, normal);
        return highlight;
    }

    testsupport::TestNetwork net{serviceNetwork()};
    testsupport::ScriptedUi ui;
};

}  // namespace servicestest
