// Two processes on one network file: a write waits for the other's instead of failing, and
// what both change survives as a directory would keep it.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "SmallNetwork.h"
#include "directory/Binding.h"
#include "directory/DirError.h"
#include "directory/IADs.h"
#include "platform/adsi/embedded/Network.h"
#include "platform/adsi/embedded/StoredObject.h"
#include "support/TestNetwork.h"

using namespace directory;
namespace embedded = platform::embedded;

namespace {

// A second process that holds the file's write lock for a while, then commits its change.
class LockHolder {
  public:
    LockHolder(const QString& path, const char* description, int holdMs) {
        int ready[2];
        if (pipe(ready) != 0) throw std::runtime_error("pipe");
        m_child = fork();
        if (m_child == 0) {
            close(ready[0]);
            int code = 0;
            try {
                auto net = std::make_shared<embedded::Network>(embedded::Store::open(path));
                ObjectPtr bob = net->bindWinNt("WinNT://CORP/bob");
                const int64_t id = dynamic_cast<embedded::StoredObject*>(bob.get())->row().id;
                embedded::Transaction t(net->store().db());
                net->store().setAttributes(
                    id, std::string(R"({"description":")") + description + "\"}");
                if (write(ready[1], "x", 1) != 1) code = 2;
                usleep(holdMs * 1000);
                t.commit();
            } catch (...) {
                code = 1;
            }
            _exit(code);
        }
        close(ready[1]);
        char c;
        m_started = read(ready[0], &c, 1) == 1;
        close(ready[0]);
    }
    // True when the child held the lock and committed.
    bool finished() {
        int status = 0;
        return m_started && waitpid(m_child, &status, 0) == m_child && WIFEXITED(status) &&
               WEXITSTATUS(status) == 0;
    }

  private:
    pid_t m_child = -1;
    bool m_started = false;
};

constexpr int kRounds = 25;

// One of two writers: each round it sets its own attribute of the shared user, writes the
// attribute both write, and creates an account of its own. Exits with the number of
// changes that failed.
[[noreturn]] void writer(const QString& path, char who, int startFd) {
    char go;
    if (read(startFd, &go, 1) != 1) _exit(100);
    int failures = 0;
    try {
        auto net = std::make_shared<embedded::Network>(embedded::Store::open(path));
        const QString own = who == 'A' ? "Description" : "FullName";
        for (int i = 0; i < kRounds; ++i) {
            const QString mine = QStringLiteral("%1-%2-").arg(QChar(who)).arg(i);
            try {
                ObjectPtr shared = net->bindWinNt("WinNT://CORP/alice,user");
                shared->Put(own, mine + "own");
                shared->SetInfo();
                ObjectPtr contested = net->bindWinNt("WinNT://CORP/carol,user");
                contested->Put("Description", mine + QString(500, QChar(who)));
                contested->SetInfo();
                net->bindWinNt("WinNT://CORP")
                    ->Create("user", QStringLiteral("%1%2").arg(QChar(who)).arg(i))
                    ->SetInfo();
            } catch (const DirError&) {
                ++failures;
            }
        }
    } catch (...) {
        _exit(99);
    }
    _exit(failures);
}

int exitCode(pid_t child) {
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

}  // namespace

TEST(Concurrency, TwoWritersLoseNothingAndTheLastWholeValueWins) {
    testsupport::TestNetwork net(adsitest::smallNetwork());
    int start[2];
    ASSERT_EQ(pipe(start), 0);
    const pid_t a = fork();
    if (a == 0) writer(net.path(), 'A', start[0]);
    const pid_t b = fork();
    if (b == 0) writer(net.path(), 'B', start[0]);
    ASSERT_EQ(write(start[1], "ab", 2), 2);
    EXPECT_EQ(exitCode(a), 0) << "changes of A that failed";
    EXPECT_EQ(exitCode(b), 0) << "changes of B that failed";
    close(start[0]);
    close(start[1]);

    const QString last = QString::number(kRounds - 1);
    ObjectPtr alice = ADsGetObject("WinNT://CORP/alice,user");
    EXPECT_EQ(alice->Get("Description").toText(), "A-" + last + "-own");
    EXPECT_EQ(alice->Get("FullName").toText(), "B-" + last + "-own");
    const QString contested = ADsGetObject("WinNT://CORP/carol,user")->Get("Description").toText();
    EXPECT_TRUE(contested == "A-" + last + "-" + QString(500, u'A') ||
                contested == "B-" + last + "-" + QString(500, u'B'))
        << qPrintable(contested.left(40));
    for (int i = 0; i < kRounds; ++i) {
        for (const char* who : {"A", "B"})
            EXPECT_NO_THROW(ADsGetObject(QStringLiteral("WinNT://CORP/%1%2,user").arg(who).arg(i)));
    }
}

TEST(Concurrency, AWriteDuringAListingWaitsForTheOtherWriter) {
    testsupport::TestNetwork net(adsitest::smallNetwork());
    LockHolder other(net.path(), "From the other", 800);
    // A listing still being read holds a snapshot of the file; the writes in between must
    // still wait for the other process rather than fail at once.
    int written = 0;
    for (const ObjectPtr& account : children(ADsGetObject("WinNT://CORP"))) {
        if (account->Class() != "User" || account->Name() == "bob") continue;
        account->Put("Description", "Changed while listed");
        EXPECT_NO_THROW(account->SetInfo()) << qPrintable(account->Name());
        // This process sees its own change at once, listing or not.
        EXPECT_EQ(ADsGetObject(account->ADsPath())->Get("Description").toText(),
                  "Changed while listed");
        ++written;
    }
    EXPECT_TRUE(other.finished());
    EXPECT_EQ(written, 2);
    EXPECT_EQ(ADsGetObject("WinNT://CORP/alice")->Get("Description").toText(),
              "Changed while listed");
    EXPECT_EQ(ADsGetObject("WinNT://CORP/bob")->Get("Description").toText(), "From the other");
}
