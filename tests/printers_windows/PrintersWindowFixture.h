#pragma once
// The Printers window opened from the real main window on the printer network, with the
// message boxes scripted and clicks made as a user makes them.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "browse/frmDirwarden.h"
#include "core/modMain.h"
#include "printers/PrinterNetwork.h"
#include "printers/frmPrinters.h"
#include "support/MainWindowDriver.h"
#include "support/ScriptedUi.h"
#include "support/TestNetwork.h"
#include "ui/gui/ListView.h"

namespace printerstest {

inline const QString kPrintersNotice = QStringLiteral(
    "If a network printer is not attached to this computer, and if it is not *shared*, it will "
    "not show up here!   ");

class PrintersWindowFixture : public ::testing::Test {
  protected:
    PrintersWindowFixture() {
        modMain::SetEnvironment(false, true, QStringLiteral("WS01"));
        frmDirwarden::instance().show();
        ui.expectMessageStartingWith(QStringLiteral("Note: We can determine the PDC"));
        testsupport::chooseDomain(QStringLiteral("WinNT://SALES"));
    }

    // Chooses the computer in the main window and presses its Printers button.
    frmPrinters& openFor(const QString& computer) {
        testsupport::chooseComputer(computer);
        ui.expectMessage(kPrintersNotice);
        QTest::mouseClick(frmDirwarden::instance().cmdAdminPrinters, Qt::LeftButton);
        frmPrinters* window = frmPrinters::current();
        if (!window) ADD_FAILURE() << "no Printers window";
        return *window;
    }

    static QStringList entries(const ui::ListView* list) {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i) texts.append(list->text(i));
        return texts;
    }
    static void click(ui::ListView* list, const QString& entry) {
        ASSERT_TRUE(testsupport::clickEntry(*list, entry)) << entry.toStdString();
    }

    testsupport::TestNetwork net{QString::fromUtf8(kPrinterNetwork)};
    testsupport::ScriptedUi ui;
};

}  // namespace printerstest
