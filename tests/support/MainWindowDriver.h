#pragma once
// Drives the real main window as a user would: shows it (which lists the domains) and
// clicks entries of its lists. The note boxes that a choice shows are the caller's to
// script, with a ScriptedUi.
#include <QString>

namespace ui {
class ListView;
}

namespace testsupport {

// Clicks the domain entry with exactly this text; fails the test and returns false when the
// list has no such entry.
bool chooseDomain(const QString& entry);
// Clicks the computer entry with exactly this text, as chooseDomain.
bool chooseComputer(const QString& entry);
// Clicks the entry of any list widget; false when it is not there.
bool clickEntry(ui::ListView& list, const QString& entry);

// Makes every test end by destroying the main window and the windows it owns, so that the
// next test starts on its own network with a fresh one. test_main installs it.
void installMainWindowReset();

}  // namespace testsupport
