#pragma once
// The printer network installed for one test, with the scripted message boxes and the
// WinNT containers a window would hand over.
#include <gtest/gtest.h>

#include "PrinterNetwork.h"
#include "core/HandOver.h"
#include "core/modMain.h"
#include "directory/Binding.h"
#include "support/ListBoxDouble.h"
#include "support/ScriptedUi.h"
#include "support/TestNetwork.h"

namespace printerstest {

class PrintersFixture : public ::testing::Test {
  protected:
    PrintersFixture() { modMain::SetEnvironment(false, true, QStringLiteral("WS01")); }

    // The choice of a computer as its window is handed it.
    static core::Snapshot choiceOf(const char* name) {
        core::Snapshot choice;
        choice.ComputerName = QString::fromLatin1(name);
        choice.NtComputer =
            directory::ADsGetObject(QStringLiteral("WinNT://") + choice.ComputerName);
        return choice;
    }

    testsupport::TestNetwork net{QString::fromUtf8(kPrinterNetwork)};
    testsupport::ScriptedUi ui;
    testsupport::ListBoxDouble list;
    const QString domain = QStringLiteral("WinNT://SALES");
};

}  // namespace printerstest
