// Accounts never stand open without a password: one with no hash matches no password at
// all, and an account created through WinNT is saved together with its password.
#include <gtest/gtest.h>

#include "directory/Binding.h"
#include "directory/DirError.h"
#include "directory/ErrorCodes.h"
#include "platform/adsi/embedded/Management.h"
#include "support/TestNetwork.h"

using namespace directory;

namespace {

// Neither nohash nor kiosk has a password entry. Both are in Administrators together with alice,
// so group membership cannot explain why they are refused and she is let in. The minimum length of
// 6 serves the test that creates accounts.
const char* const kNetwork = R"json({
  "domains": [ { "type": "nt", "name": "SALES", "passwordPolicy": { "minLength": 6 },
    "objects": [
      { "class": "user", "name": "nohash" },
      { "class": "user", "name": "alice", "password": "Alice-pass1" },
      { "class": "computer", "name": "WS01", "machine": {
          "users": [ { "name": "kiosk" } ],
          "groups": [ { "name": "Administrators", "members": [ "kiosk", "SALES\\nohash", "SALES\\alice" ] } ],
          "management": { "requireCredentials": true,
            "classes": { "Win32_OperatingSystem": [ { "Caption": "Windows 2000" } ] } } } } ] } ]
})json";

// Returns the number of the DirError that the step throws, or 0 when it finishes, so 0 means
// success. Exceptions of other types pass through and fail the test.
int32_t failure(const std::function<void()>& step) {
    try {
        step();
    } catch (const DirError& e) {
        return e.number();
    }
    return 0;
}

class PasswordSafety : public ::testing::Test {
  protected:
    testsupport::TestNetwork net{QString::fromUtf8(kNetwork)};
};

}  // namespace

TEST_F(PasswordSafety, AnAccountWithoutAHashTakesNoPasswordAtAll) {
    ObjectPtr nohash = ADsGetObject("WinNT://SALES/nohash,user");
    // An empty old password must not count as a match for an account that has none stored.
    EXPECT_EQ(failure([&] {
                  nohash->Invoke("ChangePassword", {Variant(""), Variant("New-pass1")});
              }),
              err::E_INVALID_PASSWORD);
    // Covers a domain account and a machine-local one, each with and without its qualifier,
    // because every way of finding the account must end in the same refusal.
    for (const char* user : {"nohash", "SALES\\nohash", "kiosk", "WS01\\kiosk"}) {
        EXPECT_EQ(failure([&] {
                      platform::embedded::managementInstances("WS01", "Win32_OperatingSystem", user,
                                                              "");
                  }),
                  err::WBEM_E_ACCESS_DENIED)
            << user;
    }
    // The same call with a real password returns the one instance, so the refusals above come from
    // the accounts and not from the setup.
    EXPECT_EQ(platform::embedded::managementInstances("WS01", "Win32_OperatingSystem", "alice",
                                                      "Alice-pass1")
                  .size(),
              1);
}

TEST_F(PasswordSafety, AWinNtAccountIsSavedTogetherWithItsPassword) {
    ObjectPtr domain = ADsGetObject("WinNT://SALES");
    ObjectPtr user = domain->Create("user", "newbie");
    // The password is held with the unsaved account. Until SetInfo runs, a bind to the new name
    // still fails.
    user->Invoke("SetPassword", {Variant("Newbie-pass1")});
    EXPECT_THROW(ADsGetObject("WinNT://SALES/newbie,user"), DirError);
    user->SetInfo();
    ObjectPtr saved = ADsGetObject("WinNT://SALES/newbie,user");
    // A wrong old password is refused and the right one accepted, which shows that the password
    // given before the save was stored with the account.
    EXPECT_EQ(failure([&] {
                  saved->Invoke("ChangePassword", {Variant("wrong"), Variant("x-pass1")});
              }),
              err::E_INVALID_PASSWORD);
    EXPECT_EQ(
        failure([&] {
            saved->Invoke("ChangePassword", {Variant("Newbie-pass1"), Variant("Newbie-pass2")});
        }),
        0);

    // A refused password refuses the account with it.
    ObjectPtr shorty = domain->Create("user", "shorty");
    // SetPassword accepts the three characters without complaint. The policy is applied in
    // SetInfo, which then stores nothing, so the account cannot be bound afterwards.
    shorty->Invoke("SetPassword", {Variant("abc")});
    EXPECT_EQ(failure([&] { shorty->SetInfo(); }), err::E_NERR_PASSWORD_TOO_SHORT);
    EXPECT_THROW(ADsGetObject("WinNT://SALES/shorty,user"), DirError);
}
