// A writer killed at any point leaves a sound store: a child process makes random changes
// (accounts created with their passwords, renamed, deleted, changed, given new passwords)
// and is killed with SIGKILL at a random moment, many times over; after every kill the file
// passes its integrity check, every object reads, and every account has a password hash.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QStringList>
#include <random>

#include "RawStore.h"
#include "directory/Binding.h"
#include "directory/DirError.h"
#include "directory/ErrorCodes.h"
#include "directory/IADs.h"
#include "platform/adsi/embedded/Network.h"
#include "support/TestNetwork.h"

using namespace directory;
namespace embedded = platform::embedded;

namespace {

// Starting network with accounts in a domain and on one of its computers, each with a password, so
// the rule that every user has a hash holds before the first change. None of their names has the
// form u0 to u11, so the random changes leave them alone and alice is still there for the last
// check.
const char* const kNetwork = R"json({
  "domains": [ { "type": "nt", "name": "SALES",
    "objects": [
      { "class": "user", "name": "alice", "password": "Alice-pass1" },
      { "class": "user", "name": "bob", "password": "Bob-pass1" },
      { "class": "group", "name": "Staff", "members": [ "alice" ] },
      { "class": "computer", "name": "WS01", "machine": {
          "users": [ { "name": "kiosk", "password": "Kiosk-pass1" } ] } } ] } ]
})json";

// One random change through the child's own connection; refusals (a name taken, an account
// already gone) are part of the game.
void randomChange(embedded::Network& net, std::mt19937& random) {
    // About one change in three goes to the computer's local accounts, the rest to the domain.
    const bool local = random() % 3 == 0;
    const QString container = local ? "WinNT://SALES/WS01" : "WinNT://SALES";
    // With only twelve names, creations, renames and deletions often hit existing accounts, which
    // exercises both the successful and the refused paths.
    const QString name = QStringLiteral("u%1").arg(random() % 12);
    const QString path = container + u'/' + name + QStringLiteral(",user");
    switch (random() % 5) {
        case 0: {
            ObjectPtr user = net.bindWinNt(container)->Create("user", name);
            user->Put("Description", QStringLiteral("made %1").arg(random()));
            // The password is given before SetInfo, while the account is still pending. A kill
            // during the save must therefore leave either no account or one with its hash.
            user->Invoke("SetPassword", {Variant(QStringLiteral("Pass-%1").arg(random()))});
            user->SetInfo();
            break;
        }
        case 1:
            // The new name is drawn from the same twelve, so it may be taken already or equal the
            // old one.
            net.bindWinNt(container)->MoveHere(path, QStringLiteral("u%1").arg(random() % 12));
            break;
        case 2:
            net.bindWinNt(container)->Delete("user", name);
            break;
        case 3: {
            ObjectPtr user = net.bindWinNt(path);
            // Lengths from 0 to 299 make the stored row grow and shrink between writes.
            user->Put("Description", QString(int(random() % 300), u'd'));
            user->Put("FullName", QStringLiteral("Full %1").arg(random()));
            user->SetInfo();
            break;
        }
        default:
            // Changes the password of an existing account; no SetInfo follows.
            net.bindWinNt(path)->Invoke("SetPassword",
                                        {Variant(QStringLiteral("New-%1").arg(random()))});
    }
}

[[noreturn]] void changeForever(const QString& path, unsigned seed) {
    std::mt19937 random(seed);
    try {
        // The child opens the file for itself after the fork, so its writes go through its own
        // connection.
        auto net = std::make_shared<embedded::Network>(embedded::Store::open(path));
        while (true) {
            // Refused changes are swallowed here and the loop goes on. Other exceptions end the
            // loop and the process with code 1, which the parent does not count as a kill.
            try {
                randomChange(*net, random);
            } catch (const DirError&) {
            }
        }
    } catch (...) {
    }
    // Leaves without running the exit handlers and destructors inherited from the test process.
    _exit(1);
}

// Returns one text per problem found, so an empty list means a sound store. It looks at the raw
// file first and then reads the objects through the normal interface.
QStringList problems(const QString& path) {
    QStringList found;
    if (adsitest::rawValue(path, "PRAGMA integrity_check") != "ok") found << "integrity";
    // SQLite answers this with one row per broken reference, so no result is the good case.
    if (!adsitest::rawValue(path, "PRAGMA foreign_key_check").isEmpty()) found << "foreign keys";
    if (adsitest::rawValue(path,
                           "SELECT COUNT(*) FROM objects WHERE class = 'user' AND "
                           "secret IS NULL") != "0")
        found << "an account without a password hash";
    auto net = std::make_shared<embedded::Network>(embedded::Store::open(path));
    for (const char* container : {"WinNT://SALES", "WinNT://SALES/WS01"}) {
        for (const ObjectPtr& object : children(net->bindWinNt(container))) {
            try {
                // Binding again by path checks that a listed object can also be found by name.
                ObjectPtr again = net->bindWinNt(object->ADsPath());
                if (again->Class() == "User") (void)again->Get("FullName");
                (void)again->Get("Description");
            } catch (const DirError& e) {
                // A property that was never set is normal, since new accounts get no FullName;
                // other errors are reported with the object's path.
                if (e.number() != err::E_ADS_PROPERTY_NOT_FOUND)
                    found << object->ADsPath() + ": " + e.description();
            }
        }
    }
    return found;
}

}  // namespace

TEST(CrashSafety, AWriterKilledAtRandomNeverLeavesAHalfMadeStore) {
    testsupport::TestNetwork net{QString::fromUtf8(kNetwork)};
    // The fixed seed repeats the same delays on each run of the test, and each child is seeded
    // with its run number. The moment a kill lands still varies with the machine's timing.
    std::mt19937 random(20261222);
    int killedWhileWriting = 0;
    for (int run = 0; run < 120; ++run) {
        const pid_t child = fork();
        if (child == 0) changeForever(net.path(), unsigned(run));
        // Waits between 2000 and 26999 microseconds, so kills can fall during start-up as well as
        // in the middle of a change.
        usleep(useconds_t(2000 + random() % 25000));
        kill(child, SIGKILL);
        int status = 0;
        // Waiting for the child ensures it is gone before the file is checked or the next writer
        // starts.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        killedWhileWriting += WIFSIGNALED(status) ? 1 : 0;
        // Checks after runs 19, 39 and so on up to 119, so each check covers the effect of twenty
        // kills on the same file.
        if (run % 20 == 19) {
            const QStringList found = problems(net.path());
            ASSERT_TRUE(found.isEmpty())
                << "after run " << run << ": " << qPrintable(found.join(", "));
        }
    }
    // A child that ended by itself would have tested nothing, so all 120 must have died from the
    // signal.
    EXPECT_EQ(killedWhileWriting, 120);
    // Guards against a test that passes because the children were killed before they wrote: at
    // least one u-name must exist.
    EXPECT_NE(adsitest::rawValue(net.path(), "SELECT COUNT(*) FROM objects WHERE name LIKE 'u%'"),
              "0")
        << "the writer made no accounts before it was killed";
    EXPECT_TRUE(problems(net.path()).isEmpty());
    // The file still takes changes from a fresh writer.
    ObjectPtr alice = ADsGetObject("WinNT://SALES/alice,user");
    alice->Put("Description", "After the kills");
    alice->SetInfo();
    EXPECT_EQ(ADsGetObject("WinNT://SALES/alice,user")->Get("Description").toText(),
              "After the kills");
}
