// Every window and dialog, as built, keeps the rules assistive technology relies on: each
// named control carries its name, and each value label reads as its (still empty) value, not
// as its caption.
#include <functional>
#include <memory>

#include "accessibility/Accessible.h"
#include "browse/frmNotes.h"
#include "computer_info/LogonCaller.h"
#include "computer_info/frmComputerInfo.h"
#include "computer_info/frmComputerInfoWMI.h"
#include "computer_info/frmLogon.h"
#include "groups/frmAddGroup.h"
#include "groups/frmAddUserToGroup.h"
#include "groups/frmGroups.h"
#include "printers/frmPrinters.h"
#include "services/frmServices.h"
#include "shares/frmAddShare.h"
#include "shares/frmShares.h"
#include "users/frmChangePassword.h"
#include "users/frmCreateNewUser.h"
#include "users/frmRenameUser.h"
#include "users/frmUserExpires.h"
#include "users/frmUsers.h"

namespace accessibilitytest {
namespace {

// Swallows both calls: frmLogon cannot be built without a caller, and this test builds the dialog
// without ever logging on through it.
struct NoLogon : LogonCaller {
    void UserID(const QString&) override {}
    void PW(const QString&) override {}
};

// One row of the table below. The maker is handed both possible owners so that every window fits
// one signature; a maker ignores whichever it does not need.
struct Built {
    const char* name;
    std::function<std::unique_ptr<QWidget>(frmUsers&, LogonCaller&)> make;
    // Zero is a real expectation: a window listed with 0 fails as soon as one value label is found
    // in it. A negative number only asks for at least one.
    int valueLabels;
};

// Maker for windows with a default constructor, which take neither owner.
template <typename Window>
std::unique_ptr<QWidget> plain(frmUsers&, LogonCaller&) {
    return std::make_unique<Window>();
}
// Maker for dialogs that are constructed on the Users window they work for.
template <typename Dialog>
std::unique_ptr<QWidget> userDialog(frmUsers& users, LogonCaller&) {
    return std::make_unique<Dialog>(users);
}

TEST(EveryWindow, NamesEachControlAndReadsValueLabelsAsTheirValues) {
    const Built windows[] = {
        {"frmUsers", plain<frmUsers>, 20},
        {"frmChangePassword", userDialog<frmChangePassword>, 0},
        {"frmCreateNewUser", userDialog<frmCreateNewUser>, 0},
        {"frmRenameUser", userDialog<frmRenameUser>, 1},
        {"frmUserExpires", userDialog<frmUserExpires>, 0},
        {"frmGroups", plain<frmGroups>, 7},
        {"frmAddGroup", plain<frmAddGroup>, 0},
        {"frmAddUserToGroup", plain<frmAddUserToGroup>, 0},
        {"frmComputerInfo", plain<frmComputerInfo>, -1},
        {"frmComputerInfoWMI", plain<frmComputerInfoWMI>, -1},
        {"frmLogon",
         [](frmUsers&, LogonCaller& caller) -> std::unique_ptr<QWidget> {
             // Neither template fits here, because this constructor takes the caller and a second
             // argument.
             return std::make_unique<frmLogon>(caller, nullptr);
         },
         0},
        {"frmServices", plain<frmServices>, -1},
        {"frmShares", plain<frmShares>, -1},
        {"frmAddShare", plain<frmAddShare>, 0},
        {"frmPrinters", plain<frmPrinters>, -1},
        {"frmNotes",
         [](frmUsers&, LogonCaller&) -> std::unique_ptr<QWidget> {
             return std::make_unique<frmNotes>(nullptr);
         },
         0},
    };
    // Both owners are declared outside the loop, so they outlive every window built on them; each
    // window is destroyed at the end of its own round.
    frmUsers owner;
    NoLogon logon;
    for (const Built& built : windows) {
        // The checks below are shared helpers, so without this trace a failure would not tell
        // which window it came from.
        SCOPED_TRACE(built.name);
        std::unique_ptr<QWidget> window = built.make(owner, logon);
        expectEveryControlNamed(window.get());
        const int values = expectValueLabelsReadAsValues(window.get());
        // -1: a window with value labels whose number is its own business.
        if (built.valueLabels >= 0)
            EXPECT_EQ(values, built.valueLabels);
        else
            EXPECT_GT(values, 0);
    }
}

}  // namespace
}  // namespace accessibilitytest
