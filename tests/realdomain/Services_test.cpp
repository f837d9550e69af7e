// The services and sessions of the domain controller over its service-control and
// server-service interfaces, each checked against what the server's own tools print.
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

#include "directory/DirError.h"
#include "directory/ErrorCodes.h"
#include "platform/adsi/netapi/NtService.h"
#include "platform/adsi/rpc/Sessions.h"
#include "realdomain/RealDomainFixture.h"

namespace realdomain {
namespace {

using ServicesOfTheDc = RealDomainTest;
using directory::ObjectPtr;

QString password() {
    QFile file(RealDomainTest::dcDir() + QStringLiteral("/admin.pw"));
    file.open(QIODevice::ReadOnly);
    return QString::fromUtf8(file.readAll());
}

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
    QRegularExpression line(u'^' + QStringLiteral("\\s*") + QRegularExpression::escape(field) +
                                QStringLiteral("\\s*= (.*)$"),
                            QRegularExpression::MultilineOption);
    return line.match(status).captured(1).trimmed();
}

TEST_F(ServicesOfTheDc, ListedAsTheServerListsThem) {
    QStringList ours;
    auto walk = platform::netapi::listRealServices(dc1());
    while (ObjectPtr s = walk->Next())
        ours << s->Name() + u' ' + s->Get(QStringLiteral("DisplayName")).toText();
    const QStringList theirs = listedByNet();
    ASSERT_FALSE(theirs.isEmpty());
    EXPECT_EQ(ours, theirs);
}

QString hex(int32_t v) {
    return QStringLiteral("0x") + QString::number(v, 16);
}

TEST_F(ServicesOfTheDc, StateAndConfigurationAsTheServerPrintsThem) {
    for (const QString& name :
         {QStringLiteral("Spooler"), QStringLiteral("NETLOGON"), QStringLiteral("WINS")}) {
        SCOPED_TRACE(name.toStdString());
        const QString status = netRpc(QStringLiteral("service status ") + name);
        ObjectPtr s = platform::netapi::openRealService(dc1(), name);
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
    ObjectPtr wins = platform::netapi::openRealService(dc1(), QStringLiteral("WINS"));
    try {
        wins->Invoke(QStringLiteral("Stop"));
        ADD_FAILURE() << "the stop was not refused";
    } catch (const directory::DirError& e) {
        EXPECT_EQ(e.number(), directory::err::E_ACCESSDENIED);
        EXPECT_TRUE(e.description().contains(QStringLiteral("127.0.0.1")))
            << e.description().toStdString();
    }
    EXPECT_TRUE(
        netRpc(QStringLiteral("service stop WINS")).contains(QStringLiteral("WERR_ACCESS_DENIED")));
    EXPECT_EQ(netRpc(QStringLiteral("service status WINS")).section(u'\n', 0, 0),
              before.section(u'\n', 0, 0));
}

TEST_F(ServicesOfTheDc, AServiceThatDoesNotExistGivesTheServersNumber) {
    try {
        platform::netapi::openRealService(dc1(), QStringLiteral("NoSuchService"));
        ADD_FAILURE() << "bound";
    } catch (const directory::DirError& e) {
        EXPECT_EQ(e.number(), directory::err::E_SERVICE_DOES_NOT_EXIST);
    }
}

}  // namespace
}  // namespace realdomain
