#pragma once
// The computer-information windows on their own, handed a choice the way the main window
// hands it, on the small computer-information network, with message boxes and the Logon
// dialog scripted. This machine is "WS9" unless a test says otherwise.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "core/modMain.h"
#include "support/ComputerInfoNetwork.h"
#include "support/HandOvers.h"
#include "support/ScriptedUi.h"
#include "support/TestNetwork.h"
#include "support/WmiProviderScope.h"
#include "ui/gui/ListView.h"

namespace infotest {

inline const QString kSales = QStringLiteral("WinNT://SALES");
inline const QString kCorp = QStringLiteral("LDAP://DC=corp,DC=example");
inline const QString kApp1 = QStringLiteral("LDAP://CN=APP1,CN=Computers,DC=corp,DC=example");

inline QStringList entries(const ui::ListView* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i) texts.append(list->text(i));
    return texts;
}

inline void click(QAbstractButton* button) {
    QTest::mouseClick(button, Qt::LeftButton);
}

class InfoWindowTest : public ::testing::Test {
  protected:
    InfoWindowTest() { modMain::SetEnvironment(false, true, QStringLiteral("WS9")); }
    ~InfoWindowTest() override { modMain::SetEnvironment(false, false, QString()); }

    // Hands the window the choice of domain and computer entry and shows it, which loads it.
    template <typename Window>
    void open(Window& window, const QString& domain, const QString& entry) {
        const bool bracketed = entry.startsWith(u'[');
        window.setHandOver(testsupport::handOverFor(domain, entry, bracketed));
        window.show();
    }

    testsupport::TestNetwork net{testsupport::computerInfoNetwork()};
    testsupport::WmiProviderScope wmi;
    testsupport::ScriptedUi ui;
};

}  // namespace infotest
