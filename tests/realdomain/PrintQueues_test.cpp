// The print queues of a real domain's computer from the test command's print scheduler,
// checked with the scheduler's own tools (lpstat) after each step made with lp, cupsdisable
// and cupsenable or through the queue objects.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <QDateTime>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QThread>

#include <ctime>

#include "core/modMain.h"
#include "directory/Binding.h"
#include "directory/DirError.h"
#include "directory/ErrorCodes.h"
#include "platform/adsi/netapi/ComputerData.h"
#include "realdomain/RealDomainFixture.h"

namespace realdomain {
namespace {

using directory::ObjectPtr;

// Each test gets a newly made queue Lab1 that is enabled, accepts jobs and prints to /dev/null. It
// is removed again afterwards, so neither jobs nor a paused state pass from one test to the next.
class PrintQueuesOfTheDc : public RealDomainTest {
  protected:
    void SetUp() override {
        RealDomainTest::SetUp();
        // A skip inside the base's SetUp only returns from that function, so without this check
        // the rest would go on and run lpadmin with no controller there.
        if (IsSkipped()) return;
        if (qEnvironmentVariable("DIRWARDEN_TEST_CUPS").isEmpty())
            GTEST_SKIP() << "no print scheduler; scripts/dc/test-realdomain starts one";
        // The first lpadmin drops a queue left by an interrupted run. When there is none it fails,
        // but the semicolon runs the second command all the same.
        shell(
            QStringLiteral("lpadmin -x Lab1; lpadmin -p Lab1 -E -v file:///dev/null "
                           "-D 'Lab printer' -L 'Room 1'"));
    }
    void TearDown() override {
        if (!dcDir().isEmpty()) shell(QStringLiteral("lpadmin -x Lab1"));
        RealDomainTest::TearDown();
    }

    static platform::netapi::ServerRef dc1() {
        return {std::make_shared<platform::ldap::RealDomain>(settings()), QStringLiteral("DC1"),
                QStringLiteral("127.0.0.1")};
    }
    static ObjectPtr lab1() {
        return platform::netapi::openPrintQueue(dc1(), QStringLiteral("Lab1"));
    }
};

// strftime's "%c" of the local time, as lpstat writes dates.
QString asLpstatWrites(const QDateTime& when) {
    // The texts can only be equal when both sides use one time zone. shell() hands this process's
    // environment to lpstat, so a TZ set here holds there too.
    const time_t t = static_cast<time_t>(when.toSecsSinceEpoch());
    char text[64];
    std::strftime(text, sizeof text, "%c", std::localtime(&t));
    return QString::fromLatin1(text);
}

// "id owner size date" of each job line of `lpstat -o Lab1`.
QStringList jobsByLpstat() {
    QStringList out;
    // A line such as "Lab1-7  root  1024  <date>" becomes "7 root 1024 <date>". The multiline
    // option lets ^ and $ match at each line, and lines of another shape, such as an error
    // message, are passed over.
    static const QRegularExpression line(
        QStringLiteral("^Lab1-(\\d+)\\s+(\\S+)\\s+(\\d+)\\s+(.+)$"),
        QRegularExpression::MultilineOption);
    for (auto m = line.globalMatch(RealDomainTest::shell(QStringLiteral("lpstat -o Lab1")));
         m.hasNext();) {
        const auto f = m.next();
        out << QStringList{f.captured(1), f.captured(2), f.captured(3), f.captured(4).trimmed()}
                   .join(u' ');
    }
    return out;
}

TEST_F(PrintQueuesOfTheDc, QueuesAndTheirStateAsTheSchedulerHasThem) {
    QStringList names;
    auto walk = platform::netapi::listPrintQueues(dc1());
    while (ObjectPtr q = walk->Next()) names << q->Name();
    // The whole list is compared, so the scheduler under test must hold no queue besides Lab1.
    EXPECT_EQ(names, QStringList{QStringLiteral("Lab1")});
    const QString details = shell(QStringLiteral("lpstat -l -p Lab1"));

    ObjectPtr queue = lab1();
    EXPECT_TRUE(details.contains(QStringLiteral("Description: ") +
                                 queue->Get(QStringLiteral("Description")).toText()));
    EXPECT_TRUE(details.contains(QStringLiteral("Location: ") +
                                 queue->Get(QStringLiteral("Location")).toText()));
    EXPECT_EQ(queue->Get(QStringLiteral("Model")).toText(), QStringLiteral("Local Raw Printer"));
    EXPECT_EQ(queue->Get(QStringLiteral("PrintDevices")).toText(),
              QStringLiteral("file:///dev/null"));
    EXPECT_EQ(modMain::PrinterStatusText(queue->GetProperty(QStringLiteral("Status")).toInt32()),
              QStringLiteral("The printer has no problems."));

    shell(QStringLiteral("cupsdisable Lab1"));
    ASSERT_TRUE(shell(QStringLiteral("lpstat -p Lab1")).contains(QStringLiteral("disabled")));
    // The object was bound while the queue was still enabled, so its properties are fetched again
    // before the status is read a second time.
    queue->GetInfo();
    EXPECT_EQ(modMain::PrinterStatusText(queue->GetProperty(QStringLiteral("Status")).toInt32()),
              QStringLiteral("The printer is paused."));
}

TEST_F(PrintQueuesOfTheDc, JobsAsLpstatListsThem) {
    // The queue is stopped before the jobs are sent, because a running one would print them to
    // /dev/null at once and lpstat -o lists only unfinished jobs. A disabled queue still accepts
    // new ones.
    shell(QStringLiteral("cupsdisable Lab1"));
    // Priority 60 differs from lp's default of 50, so the check below can't pass on a default
    // value.
    for (const char* title : {"First job", "Second job", "Third job"})
        shell(QStringLiteral("echo x | lp -d Lab1 -q 60 -t '%1'").arg(QLatin1String(title)));
    QStringList ours, titles;
    ObjectPtr jobs = lab1()->GetProperty(QStringLiteral("PrintJobs")).toObject();
    for (const ObjectPtr& j : directory::children(jobs)) {
        // Built in the same "id owner size date" form that jobsByLpstat() returns, so that the two
        // lists can be compared as text, order included.
        ours << QStringList{j->Name(), j->Get(QStringLiteral("User")).toText(),
                            QString::number(j->Get(QStringLiteral("Size")).toInt32()),
                            asLpstatWrites(j->Get(QStringLiteral("TimeSubmitted")).toDateTime())}
                    .join(u' ');
        titles << j->Get(QStringLiteral("Description")).toText();
        EXPECT_EQ(j->Get(QStringLiteral("Priority")).toInt32(), 60);
        EXPECT_EQ(j->Get(QStringLiteral("Status")).toInt32(), 0);  // waiting its turn
        EXPECT_EQ(j->Get(QStringLiteral("HostPrintQueue")).toText(),
                  kNt + QStringLiteral("/DC1/Lab1"));
    }
    EXPECT_EQ(ours, jobsByLpstat());
    EXPECT_EQ(titles, (QStringList{QStringLiteral("First job"), QStringLiteral("Second job"),
                                   QStringLiteral("Third job")}));
}

TEST_F(PrintQueuesOfTheDc, PauseResumeAndPurgeReachTheScheduler) {
    ObjectPtr queue = lab1();
    queue->Invoke(QStringLiteral("Pause"));
    EXPECT_TRUE(shell(QStringLiteral("lpstat -p Lab1")).contains(QStringLiteral("disabled")));
    shell(QStringLiteral("echo x | lp -d Lab1 -t Held"));
    // Stops the test here if the job did not stay in the queue, since purging an empty queue would
    // prove nothing.
    ASSERT_EQ(jobsByLpstat().size(), 1);
    queue->Invoke(QStringLiteral("Purge"));
    EXPECT_EQ(jobsByLpstat(), QStringList());
    // Resume comes after the purge: with a job still waiting, the queue could start printing and
    // lpstat would not say "is idle".
    queue->Invoke(QStringLiteral("Resume"));
    EXPECT_TRUE(shell(QStringLiteral("lpstat -p Lab1")).contains(QStringLiteral("is idle")));
}

TEST_F(PrintQueuesOfTheDc, AQueueThatDoesNotExistGivesItsNumber) {
    try {
        // The bind itself has to throw. Reaching the next line fails the test, and an exception of
        // another type is not caught here, so it fails the test through the framework.
        platform::netapi::openPrintQueue(dc1(), QStringLiteral("NoSuchQueue"));
        ADD_FAILURE() << "bound";
    } catch (const directory::DirError& e) {
        EXPECT_EQ(e.number(), directory::err::fromWin32(1801)) << e.description().toStdString();
    }
}

// A listening socket on loopback that nobody serves: the kernel accepts connections, and no
// answer ever comes.
struct SilentPort {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    // Stays 0 when a step of the constructor fails, which the test checks before using it.
    int port = 0;
    SilentPort() {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof a;
        // The address leaves sin_port at 0, so bind lets the kernel choose a free port. Only after
        // that can getsockname read back which one it was, into the same structure.
        if (bind(fd, reinterpret_cast<sockaddr*>(&a), size) == 0 && listen(fd, 8) == 0 &&
            getsockname(fd, reinterpret_cast<sockaddr*>(&a), &size) == 0)
            port = ntohs(a.sin_port);
    }
    ~SilentPort() { close(fd); }
};

TEST_F(PrintQueuesOfTheDc, ASchedulerThatNeverAnswersFailsWithinTheTimeout) {
    SilentPort silent;
    ASSERT_NE(silent.port, 0);
    platform::realdomain::DomainSettings s = settings();
    s.printPort = silent.port;
    s.timeoutSeconds = 1;
    const platform::netapi::ServerRef server{std::make_shared<platform::ldap::RealDomain>(s),
                                             QStringLiteral("DC1"), QStringLiteral("127.0.0.1")};
    QElapsedTimer t;
    t.start();
    try {
        platform::netapi::listPrintQueues(server);
        ADD_FAILURE() << "listed";
    } catch (const directory::DirError& e) {
        EXPECT_EQ(e.number(), directory::err::E_BAD_NETPATH) << e.description().toStdString();
    }
    // The timeout is 1 second, so 2.5 seconds leave 1.5 for a slow machine and still show that the
    // call did not wait without end.
    EXPECT_LT(t.elapsed(), 2500);
    // The call given up on has ended by itself: the next one is not held behind it.
    QThread::msleep(1500);
    t.restart();
    // dc1() uses the unchanged settings, hence the real scheduler and not the silent port.
    EXPECT_EQ(platform::netapi::listPrintQueues(dc1())->Next()->Name(), QStringLiteral("Lab1"));
    EXPECT_LT(t.elapsed(), 1000);
}

}  // namespace
}  // namespace realdomain
