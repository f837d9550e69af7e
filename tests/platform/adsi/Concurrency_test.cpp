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

}  // namespace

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
        ++written;
    }
    EXPECT_TRUE(other.finished());
    EXPECT_EQ(written, 2);
    EXPECT_EQ(ADsGetObject("WinNT://CORP/alice")->Get("Description").toText(),
              "Changed while listed");
    EXPECT_EQ(ADsGetObject("WinNT://CORP/bob")->Get("Description").toText(), "From the other");
}
