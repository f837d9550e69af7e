// The services and sessions of the domain controller over its service-control and
// server-service interfaces, each checked against what the server's own tools print.
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

#include "computer_info/cComputerInfo.h"
#include "directory/Binding.h"
#include "directory/DirError.h"
#include "directory/ErrorCodes.h"
#include "platform/adsi/netapi/ComputerData.h"
#include "platform/adsi/rpc/Sessions.h"
#include "realdomain/RealDomainFixture.h"
#include "support/HandOvers.h"
#include "support/ListBoxDouble.h"

namespace realdomain {
namespace {

using ServicesOfTheDc = RealDomainTest;
using directory::ObjectPtr;

// The content is used as it stands, without trimming, so admin.pw must end without a newline. The
// fixture's ldapsearch relies on the same, as its -y option takes the whole file.
QString password() {
    QFile file(RealDomainTest::dcDir() + QStringLiteral("/admin.pw"));
    file.open(QIODevice::ReadOnly);
    return QString::fromUtf8(file.readAll());
}

// The arguments go into the shell command unquoted, so "service list" arrives as two words, while
// the account and password are quoted as one. Both are filled in by a single arg() call: with two
// calls, a password starting with a digit would form a new place marker after "Administrator%".
// Error output is joined in, so callers can look for the server's error names in the text.
QString netRpc(const QString& args) {
    return RealDomainTest::shell(
        QStringLiteral("net rpc %1 -S 127.0.0.1 -U %2 2>&1")
            .arg(args, quoted(QStringLiteral("Administrator%") + password())));
}

platform::netapi::ServerRef dc1() {
    return {std::make_shared<platform::ldap::RealDomain>(RealDomainTest::settings()),
            QStringLiteral("DC1"), QStringLiteral("127.0.0.1")};
}

// "Spooler  \"Print Spooler\"" lines of `net rpc service list`.
QStringList listedByNet() {
    QStringList out;
    // The line in the example above gives "Spooler Print Spooler": the name, one space and the
    // display name without its quotes. Lines without a quoted part at the end are left out.
    static const QRegularExpression line(QStringLiteral("^(\\S+)\\s+\"(.*)\"$"),
                                         QRegularExpression::MultilineOption);
    for (auto m = line.globalMatch(netRpc(QStringLiteral("service list"))); m.hasNext();) {
        const auto found = m.next();
        out << found.captured(1) + u' ' + found.captured(2);
    }
    return out;
}

// A field of `net rpc service status NAME` ("Service Type", "Start Name" ...).
QString statusField(const QString& status, const QString& field) {
    // For a line "Service Type = 0x110" the answer is "0x110". The field's name is escaped so that
    // it is matched literally, and a field that is not in the text gives an empty string.
    QRegularExpression line(u'^' + QStringLiteral("\\s*") + QRegularExpression::escape(field) +
                                QStringLiteral("\\s*= (.*)$"),
                            QRegularExpression::MultilineOption);
    return line.match(status).captured(1).trimmed();
}

TEST_F(ServicesOfTheDc, ListedAsTheServerListsThem) {
    QStringList ours;
    auto walk = platform::netapi::listServices(dc1());
    while (ObjectPtr s = walk->Next())
        ours << s->Name() + u' ' + s->Get(QStringLiteral("DisplayName")).toText();
    const QStringList theirs = listedByNet();
    // Had the net command failed, its list would be empty, and two empty lists would compare as
    // equal.
    ASSERT_FALSE(theirs.isEmpty());
    // Compares the order as well as the names, so the walk must keep the order in which the server
    // lists its services.
    EXPECT_EQ(ours, theirs);
}

// Writes a number the way net prints it, in lower case and without leading zeros: 272 becomes
// "0x110".
QString hex(int32_t v) {
    return QStringLiteral("0x") + QString::number(v, 16);
}

TEST_F(ServicesOfTheDc, StateAndConfigurationAsTheServerPrintsThem) {
    for (const QString& name :
         {QStringLiteral("Spooler"), QStringLiteral("NETLOGON"), QStringLiteral("WINS")}) {
        SCOPED_TRACE(name.toStdString());
        const QString status = netRpc(QStringLiteral("service status ") + name);
        ObjectPtr s = platform::netapi::openService(dc1(), name);
        // State 4 is expected to read as running and any other as stopped, so the three services
        // must be at rest. One that was still starting between the two readings could fail the
        // check.
        const int32_t state = s->GetProperty(QStringLiteral("Status")).toInt32();
        EXPECT_TRUE(status.contains(name + (state == 4 ? QStringLiteral(" service is running.")
                                                       : QStringLiteral(" service is stopped."))))
            << state << status.toStdString();
        EXPECT_EQ(hex(s->Get(QStringLiteral("ServiceType")).toInt32()),
                  statusField(status, QStringLiteral("Service Type")));
        EXPECT_EQ(hex(s->Get(QStringLiteral("StartType")).toInt32()),
                  statusField(status, QStringLiteral("Start Type")));
        EXPECT_EQ(hex(s->Get(QStringLiteral("ErrorControl")).toInt32()),
                  statusField(status, QStringLiteral("Error Control")));
        EXPECT_EQ(s->Get(QStringLiteral("Path")).toText(),
                  statusField(status, QStringLiteral("Executable Path")));
        EXPECT_EQ(s->Get(QStringLiteral("ServiceAccountName")).toText(),
                  statusField(status, QStringLiteral("Start Name")));
        EXPECT_EQ(s->Get(QStringLiteral("DisplayName")).toText(),
                  statusField(status, QStringLiteral("Display Name")));
    }
}

TEST_F(ServicesOfTheDc, ARefusedStopGivesTheServersNumber) {
    const QString before = netRpc(QStringLiteral("service status WINS"));
    // Opening the service must succeed. Only the Stop is expected to be refused, which is why the
    // bind stands outside the try block.
    ObjectPtr wins = platform::netapi::openService(dc1(), QStringLiteral("WINS"));
    try {
        wins->Invoke(QStringLiteral("Stop"));
        ADD_FAILURE() << "the stop was not refused";
    } catch (const directory::DirError& e) {
        EXPECT_EQ(e.number(), directory::err::E_ACCESSDENIED);
        EXPECT_TRUE(e.description().contains(QStringLiteral("127.0.0.1")))
            << e.description().toStdString();
    }
    // The server's own tool must be refused in the same way, which shows that the error above came
    // from the server's answer and not from a failure on this side.
    EXPECT_TRUE(
        netRpc(QStringLiteral("service stop WINS")).contains(QStringLiteral("WERR_ACCESS_DENIED")));
    // Only the first line, which tells whether the service runs, is compared with the one taken
    // before the two attempts: neither may have changed the state.
    EXPECT_EQ(netRpc(QStringLiteral("service status WINS")).section(u'\n', 0, 0),
              before.section(u'\n', 0, 0));
}

TEST_F(ServicesOfTheDc, AServiceThatDoesNotExistGivesTheServersNumber) {
    try {
        // The error is due when the service is opened, not when a property is first read.
        platform::netapi::openService(dc1(), QStringLiteral("NoSuchService"));
        ADD_FAILURE() << "bound";
    } catch (const directory::DirError& e) {
        EXPECT_EQ(e.number(), directory::err::E_SERVICE_DOES_NOT_EXIST);
    }
}

// Kerberos needs the controller's name, which nss_wrapper gives this program alone
// (scripts/dc/test-realdomain runs this test once more with it).
TEST_F(ServicesOfTheDc, KerberosServesTheServiceAndSessionCallsToo) {
    if (qEnvironmentVariable("NSS_WRAPPER_HOSTS").isEmpty())
        GTEST_SKIP() << "runs with nss_wrapper (scripts/dc/test-realdomain)";
    const QString cache = dcDir() + QStringLiteral("/rpc.ccache");
    // The Kerberos library inside this process reads these variables, so setting them for the
    // kinit command alone would not be enough. They stay set after the test, and shell() passes
    // them on to later commands.
    qputenv("KRB5_CONFIG", (dcDir() + QStringLiteral("/etc/krb5.conf")).toLocal8Bit());
    qputenv("KRB5CCNAME", (QStringLiteral("FILE:") + cache).toLocal8Bit());
    // kinit takes the password from its redirected input. What it prints is kept only to explain a
    // failure below.
    const QString out =
        shell(QStringLiteral("KRB5CCNAME=FILE:%1 kinit Administrator@SAMBA.EXAMPLE < %2/admin.pw")
                  .arg(cache, dcDir()));
    platform::realdomain::DomainSettings s = settings();
    s.auth = platform::realdomain::Authentication::Kerberos;
    s.controller = QStringLiteral("dc1.samba.example");
    const platform::netapi::ServerRef server{std::make_shared<platform::ldap::RealDomain>(s),
                                             QStringLiteral("DC1"), s.controller};
    QStringList names;
    auto walk = platform::netapi::listServices(server);
    while (ObjectPtr service = walk->Next()) names << service->Name();
    EXPECT_TRUE(names.contains(QStringLiteral("Spooler"))) << out.toStdString();
    // The calls above were given their server directly. ADsGetObject gets only a path, so the
    // Kerberos settings have to be installed for the domain before it runs.
    serve(s);
    ObjectPtr files = directory::ADsGetObject(kNt + QStringLiteral("/DC1/LanmanServer"));
    QStringList users;
    for (const ObjectPtr& session :
         directory::children(files->GetProperty(QStringLiteral("Sessions")).toObject()))
        users << session->Get(QStringLiteral("User")).toText();
    // The connection that asks is itself a session of Administrator, so at least that one has to
    // be in the list.
    EXPECT_TRUE(users.contains(QStringLiteral("Administrator"))) << users.join(u',').toStdString();
    // Without a ticket the calls fail with the sign-in's number and a hint.
    shell(QStringLiteral("KRB5CCNAME=FILE:%1 kdestroy").arg(cache));
    try {
        // This is the same server object that listed the services above, so the call must need a
        // ticket again and not live on what the earlier sign-in left behind.
        platform::netapi::listServices(server);
        ADD_FAILURE() << "listed without a ticket";
    } catch (const directory::DirError& e) {
        EXPECT_EQ(e.number(), directory::err::E_LOGON_FAILURE);
        EXPECT_TRUE(e.description().contains(QStringLiteral("kinit")))
            << e.description().toStdString();
    }
}

using SessionsOfTheDc = RealDomainTest;

// "user computer" of each session the Computer Info window lists for the controller
// ("user\\computer [Connect Time: ...]").
QStringList sessions() {
    cComputerInfo info(testsupport::handOverFor(kNt, QStringLiteral("[DC1]"), true).snapshot);
    testsupport::ListBoxDouble list;
    info.EnumSessions(list, kNt, QStringLiteral("DC1"), true);
    QStringList out;
    for (const QString& entry : list.items)
        out << entry.section(QStringLiteral(" [Connect Time: "), 0, 0).replace(u'\\', u' ');
    return out;
}

// The number of sessions rpcclient receives, its own included.
int countedByRpcclient() {
    const QString out =
        RealDomainTest::shell(QStringLiteral("rpcclient 127.0.0.1 -U %1 -c netsessenum 2>&1")
                                  .arg(quoted(QStringLiteral("Administrator%") + password())));
    static const QRegularExpression received(QStringLiteral("Received (\\d+) entries"));
    const auto m = received.match(out);
    // "Received 3 entries" gives 3. Without such a line the answer is -1, which no list size can
    // equal, so a failed rpcclient fails the comparison.
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// The sessions, once the one of user has come (present) or gone.
QStringList sessionsOnce(const QString& user, bool present) {
    const QString entry = user + QStringLiteral(" 127.0.0.1");
    QStringList now = sessions();
    // Lists again while the entry's presence differs from the one wanted, at most 50 times with
    // 100 ms between, so about 5 seconds plus the time of the listings. When the time runs out the
    // last listing is returned all the same, so callers must check it themselves.
    for (int i = 0; i < 50 && now.contains(entry) != present; ++i) {
        QThread::msleep(100);
        now = sessions();
    }
    return now;
}

TEST_F(SessionsOfTheDc, AnOpenSessionIsListedUntilItCloses) {
    const QString user = QStringLiteral("sessuser1");
    const QString entry = user + QStringLiteral(" 127.0.0.1");
    // addUser first removes an account of that name, which clears one left by a run that stopped
    // before its end.
    addUser(user, QStringLiteral("Sess!on-Pass1"));
    // Each listing, ours and rpcclient's, counts its own session; the backend's other
    // connections to the server are counted by both.
    const QStringList before = sessionsOnce(user, false);
    EXPECT_FALSE(before.contains(entry));
    EXPECT_EQ(before.size(), countedByRpcclient()) << before.join(u',').toStdString();

    QProcess holder;  // smbclient keeps its session until its input ends
    holder.start(QStringLiteral("smbclient"),
                 {QStringLiteral("//127.0.0.1/netlogon"), QStringLiteral("-U"),
                  user + QStringLiteral("%Sess!on-Pass1")});
    ASSERT_TRUE(holder.waitForStarted());
    // waitForStarted only tells that the process runs. smbclient still has to connect and sign in,
    // so the session is waited for.
    const QStringList open = sessionsOnce(user, true);
    EXPECT_TRUE(open.contains(entry)) << open.join(u',').toStdString();
    EXPECT_EQ(open.size(), countedByRpcclient());

    // Closing the pipe gives smbclient the end of its input, on which it exits and its connection
    // closes.
    holder.closeWriteChannel();
    holder.waitForFinished();
    // The server may drop the session a little after the client has ended, so its going is waited
    // for as well.
    const QStringList closed = sessionsOnce(user, false);
    EXPECT_FALSE(closed.contains(entry)) << closed.join(u',').toStdString();
    EXPECT_EQ(closed.size(), countedByRpcclient());
    removeAccount(user);
}

TEST_F(SessionsOfTheDc, TheDeclaredRequestIsTheInterfacesOwn) {
    // The marshalling table knows the size of the structure it reads and writes; the session
    // listings above show that the server's answers land where they are declared.
    const platform::rpc::SessionCallLayout layout = platform::rpc::sessionCallLayout();
    // The name shows that the sizes compared next belong to the session call's own entry in the
    // table.
    EXPECT_STREQ(layout.tableName, "srvsvc_NetSessEnum");
    // If the declared structure were smaller than the table's, the marshalling code would read and
    // write past its end.
    EXPECT_EQ(layout.tableSize, layout.declaredSize);
}

}  // namespace
}  // namespace realdomain
