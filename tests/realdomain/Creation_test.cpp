// Accounts and groups made through the windows' operations hold what the controller's own
// tool gives the same kind of object by default, read back with ldapsearch and compared
// attribute by attribute (names, identities and times aside).
#include <QRegularExpression>

#include "groups/cGroups.h"
#include "realdomain/RealDomainFixture.h"
#include "users/cUsers.h"

namespace realdomain {
namespace {

using CreationOnTheDc = RealDomainTest;

// The entry of the account of that name as attribute lines, sorted, with the name written
// as NAME and the values that differ from one object to the next left out.
QStringList entryOf(const QString& name) {
    static const QRegularExpression volatileLine(QStringLiteral(
        "^(objectGUID|objectSid|whenCreated|whenChanged|uSNCreated|uSNChanged|"
        "dSCorePropagationData|pwdLastSet|badPasswordTime|lastLogon|lastLogonTimestamp|"
        "logonCount)::? "));
    QStringList lines;
    for (QString line : RealDomainTest::ldapsearch(QStringLiteral("(sAMAccountName=%1)").arg(name),
                                                   QStringLiteral("'*'"))
                            .split(u'\n', Qt::SkipEmptyParts)) {
        if (line.startsWith(u'#') || volatileLine.match(line).hasMatch()) continue;
        lines << line.replace(name, QStringLiteral("NAME"), Qt::CaseInsensitive);
    }
    lines.sort();
    return lines;
}

struct Creation {
    const char* what;
    const char* tool;  // samba-tool's command for the same object, after NAME
    std::function<bool(const core::Snapshot&, const QString& name)> make;
};

TEST_F(CreationOnTheDc, EveryKindIsMadeAsTheControllersOwnToolMakesIt) {
    const std::vector<Creation> creations = {
        {"user", "user create NAME 'Tool-pass-1'",
         [](const core::Snapshot& s, const QString& name) {
             return cUsers(s).CreateUser(kNt, QStringLiteral("DC1"), name, QString(), QString(),
                                         QString(), QStringLiteral("Made-pass-1"), true);
         }},
        {"global group", "group add NAME",
         [](const core::Snapshot& s, const QString& name) {
             return cGroups(s).AddGroup(name, name, QString(), kNt, QStringLiteral("DC1"), true,
                                        false);
         }},
        {"local group", "group add NAME --group-scope=Domain",
         [](const core::Snapshot& s, const QString& name) {
             return cGroups(s).AddGroup(name, name, QString(), kNt, QStringLiteral("DC1"), true,
                                        true);
         }},
    };
    useDomain(kNt);
    for (const Creation& c : creations) {
        SCOPED_TRACE(c.what);
        removeAccount(QStringLiteral("tool1"));
        removeAccount(QStringLiteral("ours1"));
        shell(QStringLiteral("samba-tool %1 -H %2/private/sam.ldb")
                  .arg(QString::fromLatin1(c.tool).replace(QStringLiteral("NAME"),
                                                           QStringLiteral("tool1")),
                       dcDir()));
        ASSERT_TRUE(c.make(chosen, QStringLiteral("ours1")));
        const QStringList tool = entryOf(QStringLiteral("tool1"));
        ASSERT_FALSE(tool.isEmpty());
        EXPECT_EQ(entryOf(QStringLiteral("ours1")), tool);
    }
    removeAccount(QStringLiteral("tool1"));
    removeAccount(QStringLiteral("ours1"));
}

}  // namespace
}  // namespace realdomain
