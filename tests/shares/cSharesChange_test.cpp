/*
 * Creates, updates and deletes shares through one cShares object, whose properties serve both as
 * input for a change and as the result of a read. The describe helper fills them, UpdateShare or
 * AddShare sends them, and ShareInfo then overwrites them with what the server holds, so a value
 * checked after it is the stored one. For refusals the tests script the message, expect false and
 * check that the shares are unchanged.
 */
#include <QDir>
#include <QTemporaryDir>

#include "SharesFixture.h"
#include "core/modAPI_Error.h"
#include "directory/ErrorCodes.h"

using namespace sharestest;
namespace err = directory::err;

namespace {

const QString kLineBreak = QStringLiteral("\r\n");

// Sets all four inputs each time, because an earlier case or a ShareInfo call has left its own
// values in the object.
void describe(cShares& shares, const QString& name, const QString& path, int32_t maximum,
              const QString& description) {
    shares.MaxUserCount(maximum);
    shares.FilePath(path);
    shares.ShareDesc(description);
    shares.ShareName(name);
}

}  // namespace

TEST_F(SharesTest, UpdateWritesTheMaximumWithZeroMeaningNoLimit) {
    const struct {
        int32_t typed;
        int32_t stored;
    } cases[] = {{0, -1}, {-1, -1}, {7, 7}, {1, 1}};
    for (const auto& c : cases) {
        // The path given here is not written by an update: the read below still finds
        // D:\Sales\Quotes.
        describe(shares, "Quotes", "ignored", c.typed, "Customer quotes");
        EXPECT_TRUE(shares.UpdateShare(kNtDomain, kServer)) << c.typed;
        ASSERT_TRUE(shares.ShareInfo(kNtDomain, kServer, "Quotes", nullptr));
        EXPECT_EQ(shares.MaxUserCount(), c.stored) << c.typed;
        EXPECT_EQ(shares.FilePath(), "D:\\Sales\\Quotes");
    }
}

TEST_F(SharesTest, UpdateKeepsTheOldDescriptionWhenTheNewOneIsBlank) {
    // Blank covers both an empty text and one of spaces only; a text with content keeps its outer
    // spaces. That row has to come last, since it replaces the description the other two expect to
    // find.
    const struct {
        const char* typed;
        const char* stored;
    } cases[] = {
        {"", "Customer quotes"}, {"    ", "Customer quotes"}, {" Old quotes ", " Old quotes "}};
    for (const auto& c : cases) {
        describe(shares, "Quotes", "", 5, c.typed);
        EXPECT_TRUE(shares.UpdateShare(kNtDomain, kServer)) << c.typed;
        ASSERT_TRUE(shares.ShareInfo(kNtDomain, kServer, "Quotes", nullptr));
        EXPECT_EQ(shares.ShareDesc(), c.stored) << c.typed;
    }
}

TEST_F(SharesTest, UpdateRefusedByTheServerNamesTheShareAndChangesNothing) {
    // A negative maximum other than -1 is refused.
    describe(shares, "Quotes", "", -5, "Changed");
    ui.expectMessage("Error Updating the Share, Quotes" + kLineBreak +
                     modAPI_Error::ApiErrorText(err::E_INVALID_PARAMETER));
    EXPECT_FALSE(shares.UpdateShare(kNtDomain, kServer));
    // With no share name the message goes straight from the comma and space to the line break.
    describe(shares, "", "", 3, "Changed");
    ui.expectMessageStartingWith("Error Updating the Share, " + kLineBreak);
    EXPECT_FALSE(shares.UpdateShare(kNtDomain, kServer));
    // Neither refused maximum, -5 or 3, nor the description sent with it has reached the share.
    ASSERT_TRUE(shares.ShareInfo(kNtDomain, kServer, "Quotes", nullptr));
    EXPECT_EQ(shares.MaxUserCount(), 5);
    EXPECT_EQ(shares.ShareDesc(), "Customer quotes");
}

TEST_F(SharesTest, AddCreatesTheShareWithTheCountAsHandedOver) {
    // Adding stores a maximum of 0 as 0, whereas an update turns it into -1. The path is also
    // stored as typed: "d:/sales/" comes back with its small letters and slashes.
    const struct {
        const char* name;
        const char* path;
        int32_t maximum;
    } cases[] = {
        {"Reports", "D:\\Sales\\Reports", 0},
        {"Sales", "d:/sales/", -1},  // letter case and separators do not matter
        {"Équipe Ünter", "D:\\", 12},
    };
    for (const auto& c : cases) {
        describe(shares, c.name, c.path, c.maximum, "new");
        EXPECT_TRUE(shares.AddShare(kNtDomain, kServer)) << c.name;
        ASSERT_TRUE(shares.ShareInfo(kNtDomain, kServer, c.name, nullptr));
        EXPECT_EQ(shares.FilePath(), c.path);
        EXPECT_EQ(shares.MaxUserCount(), c.maximum);
        EXPECT_EQ(shares.ShareDesc(), "new");
    }
    // The listing is sorted, with the accented name after the plain letters.
    EXPECT_EQ(listed(), (QStringList{"Payroll$", "Public", "Quotes", "Reports", "Sales", "Vault",
                                     "Équipe Ünter"}));
}

TEST_F(SharesTest, AddRefusedByTheServerLeavesNothingBehind) {
    // Each row breaks one rule and is otherwise valid, so its error number can have only one
    // cause. "public" collides with the existing Public because names are compared without regard
    // to case, and the name of 81 letters is too long.
    const struct {
        QString name;
        QString path;
        int32_t maximum;
        int32_t number;
    } cases[] = {
        {"public", "D:\\Public", -1, err::E_NERR_DUPLICATE_SHARE},
        {"a/b", "D:\\Public", -1, err::E_INVALID_NAME},
        {"say \"hi\"", "D:\\Public", -1, err::E_INVALID_NAME},
        {QString(81, u'n'), "D:\\Public", -1, err::E_INVALID_NAME},
        {"", "D:\\Public", -1, err::E_INVALID_NAME},
        {"Elsewhere", "D:\\Nowhere", -1, err::E_NERR_UNKNOWN_DEV_DIR},
        {"Outside", "E:\\", -1, err::E_NERR_UNKNOWN_DEV_DIR},
        {"NoPath", "", -1, err::E_INVALID_PARAMETER},
        {"Negative", "D:\\Public", -5, err::E_INVALID_PARAMETER},
    };
    // Taken before the refused additions and compared once after them all, so a share left behind
    // by one of them would show.
    const QStringList before = listed();
    for (const auto& c : cases) {
        describe(shares, c.name, c.path, c.maximum, "x");
        ui.expectMessage("Error Adding a new Share, " + c.name + kLineBreak +
                         modAPI_Error::ApiErrorText(c.number));
        EXPECT_FALSE(shares.AddShare(kNtDomain, kServer)) << c.name.toStdString();
    }
    EXPECT_EQ(listed(), before);
}

TEST_F(SharesTest, ThisMachinesSharesMustNameAFolderThatIsHere) {
    // Has to live until the end of the test: its destructor removes the folder that the new share
    // points to.
    QTemporaryDir folder;
    describe(shares, "Scratch", folder.path(), -1, "made here");
    EXPECT_TRUE(shares.AddShare(kNtDomain, kHere));
    // A name inside the new, empty folder is certain not to exist.
    describe(shares, "Gone", folder.path() + "/missing", -1, "");
    ui.expectMessage("Error Adding a new Share, Gone" + kLineBreak +
                     modAPI_Error::ApiErrorText(err::E_NERR_UNKNOWN_DEV_DIR));
    EXPECT_FALSE(shares.AddShare(kNtDomain, kHere));
    // A server's own spelling names no folder of this machine.
    describe(shares, "Windows", "C:\\", -1, "");
    ui.expectMessageStartingWith("Error Adding a new Share, Windows");
    EXPECT_FALSE(shares.AddShare(kNtDomain, kHere));
    EXPECT_EQ(listed(kNtDomain, kHere), (QStringList{"Scratch", "Temp"}));
}

TEST_F(SharesTest, DeleteAsksOnlyWhenUsersAreConnected) {
    // With a count of "0" no question is scripted, and the share is deleted at once.
    EXPECT_TRUE(shares.DeleteShare(kNtDomain, kServer, "Vault", "0"));
    const QString question = "There are 3 users conencted to this share. " + kLineBreak +
                             "Are you sure you want to delete the share?";
    // Answering no returns false and keeps the share. The count in the question is the text the
    // caller passed in.
    ui.expectQuestion(question, false);
    EXPECT_FALSE(shares.DeleteShare(kNtDomain, kServer, "Public", "3"));
    // Vault is absent because the first call of this test deleted it; Public is still there.
    EXPECT_EQ(listed(), (QStringList{"Payroll$", "Public", "Quotes"}));
    ui.expectQuestion(question, true);
    EXPECT_TRUE(shares.DeleteShare(kNtDomain, kServer, "Public", "3"));
    EXPECT_EQ(listed(), (QStringList{"Payroll$", "Quotes"}));
}

TEST_F(SharesTest, DeleteFailuresNameTheShareAndDeleteNothing) {
    // The count "0" is valid and asks nothing, so the failure comes from the missing share itself.
    ui.expectMessage("Error Deleting the Share, Gone" + kLineBreak +
                     modAPI_Error::ApiErrorText(err::E_NERR_NET_NAME_NOT_FOUND));
    EXPECT_FALSE(shares.DeleteShare(kNtDomain, kServer, "Gone", "0"));
    // A count that is no number says nothing about who is connected.
    for (const char* count : {"", "many"}) {
        ui.expectMessage("Error Deleting the Share, Quotes" + kLineBreak +
                         modAPI_Error::ApiErrorText(err::VB_E_TYPE_MISMATCH));
        EXPECT_FALSE(shares.DeleteShare(kNtDomain, kServer, "Quotes", count));
    }
    // For a computer that does not exist only the start of the message is checked; the error text
    // after it is left open.
    ui.expectMessageStartingWith("Error Deleting the Share, Quotes" + kLineBreak);
    EXPECT_FALSE(shares.DeleteShare(kNtDomain, "NOPE", "Quotes", "0"));
    // Four is the number FS1 started with, so none of the failed calls removed a share.
    EXPECT_EQ(listed().size(), 4);
}
