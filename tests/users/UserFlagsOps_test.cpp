// Decoding of the account-control value and the primary-group identifier.
#include <gtest/gtest.h>

#include <QStringList>

#include "users/UserFlagDecoding.h"

namespace {

// These sentences are compared character by character, so a change of wording in the decoder has
// to be repeated here and in the per-bit table below.
const QString kDisabled = QStringLiteral("Account is disabled");
const QString kNeverExpires = QStringLiteral("Password doesn't expire");
const QString kCantChange = QStringLiteral("The user cannot change the password");
const QString kNormal =
    QStringLiteral("This is a default account type that represents a typical user");

// One input value with what describe must return for it: the sentences in their expected order,
// and the two booleans that are derived from the same bits.
struct FlagCase {
    int32_t value;
    QStringList texts;
    bool pwdDoesnotExpire;
    bool cannotChangePwd;
};

// The order is that of the decoder's table and not of the bit values. 0x10242 is 0x10000 + 0x200 +
// 0x40 + 0x2, and its sentences come out for 0x2, 0x10000, 0x40 and then 0x200. In the same way
// 0x80000 comes before 0x1000 in the last case.
TEST(UserFlagDecoding, ListsTheTextsOfTheSetBitsInTableOrder) {
    // The case 0x4 | 0x400 holds two bits that have no sentence. They must be passed over
    // silently, giving an empty list and not a placeholder text.
    const FlagCase cases[] = {
        {0x200, {kNormal}, false, false},
        {0x10242, {kDisabled, kNeverExpires, kCantChange, kNormal}, true, true},
        {0x3, {kDisabled, QStringLiteral("The logon script will be executed")}, false, false},
        {0x8, {QStringLiteral("A home directory is required")}, false, false},
        {0x4 | 0x400, {}, false, false},
        {0x10, {QStringLiteral("The account is currently locked out.")}, false, false},
        {0x1000 | 0x80000,
         {QStringLiteral("The service account (for user or computer) under which a service runs "
                         "and is trusted for Kerberous delegation."),
          QStringLiteral("This is a computer account for a WinNT 4.0 or Win2000 computer that is "
                         "a member of this domain")},
         false,
         false},
    };
    for (const FlagCase& c : cases) {
        // A failure is labelled with the value in decimal, so the case written 0x10242 is reported
        // as 66114.
        SCOPED_TRACE(c.value);
        const users::Decoded d = users::describe(c.value);
        EXPECT_EQ(d.texts, c.texts);
        EXPECT_EQ(d.pwdDoesnotExpire, c.pwdDoesnotExpire);
        EXPECT_EQ(d.cannotChangePwd, c.cannotChangePwd);
    }
}

// The order of the rows matters as much as their content. Each row is first checked alone, then
// the collected texts are compared with the result for all bits, so sorting this table by bit
// value would make the last check fail.
TEST(UserFlagDecoding, EachBitAloneGivesItsSentenceExactly) {
    const std::pair<int32_t, const char*> cases[] = {
        {0x2, "Account is disabled"},
        {0x10000, "Password doesn't expire"},
        {0x40, "The user cannot change the password"},
        {0x10, "The account is currently locked out."},
        {0x80, "User can send an encrypted password"},
        {0x8, "A home directory is required"},
        {0x800,
         "This is a 'permit to trust' account for a system domain that 'trusts' other domains."},
        {0x20000, "This is a MNS logon account"},
        {0x200, "This is a default account type that represents a typical user"},
        {0x100000,
         "The security context of the user will not be delegated to a service even if the "
         "service account is set as trusted for Kerberous delegation."},
        {0x20, "No password is required for this account"},
        {0x1, "The logon script will be executed"},
        {0x2000,
         "This is a computer account for a system backup domain controller that is a member of "
         "this domain"},
        {0x40000, "User must log on using a smart card"},
        {0x100,
         "This is an account for users whose primary account is in another domain. This account "
         "provides user access to the domain (i.e., a local user account)"},
        {0x80000,
         "The service account (for user or computer) under which a service runs and is trusted "
         "for Kerberous delegation."},
        {0x1000,
         "This is a computer account for a WinNT 4.0 or Win2000 computer that is a member of "
         "this domain"},
    };
    QStringList inOrder;
    for (const auto& [bit, text] : cases) {
        // Comparing with a list of one element also shows that a single bit brings no second
        // sentence with it.
        EXPECT_EQ(users::describe(bit).texts, QStringList{QString::fromUtf8(text)}) << bit;
        inOrder << QString::fromUtf8(text);
    }
    // All bits together list the sentences in the order above.
    EXPECT_EQ(users::describe(-1).texts, inOrder);
}

TEST(UserFlagDecoding, EveryKnownBitHasItsOwnText) {
    // As a signed 32-bit number, -1 has every bit set, including those without a text, so 17
    // sentences come from 32 bits.
    users::Decoded all = users::describe(-1);
    EXPECT_EQ(all.texts.size(), 17);
    // removeDuplicates changes the list and returns how many entries it took out. The size is
    // therefore checked before it, and a result of 0 means that the first and last entries tested
    // below are still the original ones.
    EXPECT_EQ(all.texts.removeDuplicates(), 0);
    EXPECT_EQ(all.texts.first(), kDisabled);
    EXPECT_TRUE(
        all.texts.last().startsWith(QStringLiteral("This is a computer account for a WinNT")));
}

// The labels come from exact identifiers and not from ranges: 547 lies between 546 and 548 but is
// "Unknown". The sign counts as well, so -513 must not be read as 513.
TEST(UserFlagDecoding, PrimaryGroupLabels) {
    const std::pair<int32_t, const char*> cases[] = {
        {500, "Built-in/Administrator"},
        {501, "Built-in/Guest"},
        {512, "Global/Domain Admins"},
        {513, "Global/Users"},
        {514, "Global/Guests"},
        {544, "Local/Admins"},
        {545, "Local/Users"},
        {546, "Local/Guests"},
        {548, "Local/Account Ops"},
        {549, "Local/Server Ops"},
        {550, "Local/Print Ops"},
        {551, "Local/Backup Ops"},
        {552, "Local/Replicator"},
        {547, "Unknown"},
        {0, "Unknown"},
        {-513, "Unknown"},
    };
    for (const auto& [id, text] : cases)
        EXPECT_EQ(users::primaryGroupText(id), QString::fromUtf8(text)) << id;
}

}  // namespace
