// Names that mean something in a filter or a distinguished name are only names: created,
// found, renamed and deleted without touching any other entry.
#include "directory/Binding.h"
#include "directory/DirError.h"
#include "directory/Query.h"
#include "directory/TypedViews.h"
#include "platform/adsi/DistinguishedName.h"
#include "realdomain/RealDomainFixture.h"

namespace realdomain {
namespace {

using HostileNames = RealDomainTest;

// Lists the dn of each entry under kBase, the default base of ldapsearch, read with the
// command-line tool instead of the code under test. The texts are compared whole, so an entry
// lost, added or renamed elsewhere in the domain shows as a difference.
QString entriesOfDomain() {
    return RealDomainTest::ldapsearch(QStringLiteral("(objectClass=*)"), QStringLiteral("dn"));
}

TEST_F(HostileNames, AreCreatedListedRenamedAndDeletedAlone) {
    const QStringList names = {QStringLiteral("a*)(cn=*"), QStringLiteral("x,CN=Admins"),
                               QStringLiteral("O'Brien"), QStringLiteral("#lead"),
                               QStringLiteral("trail\\")};
    directory::IADsContainer users(directory::ADsGetObject(QStringLiteral("LDAP://") + kUsers));
    // Entries left by an interrupted run, under the first name or the renamed one, would get in
    // the way of Create and MoveHere and be counted in before. The error for a name that is not
    // there is ignored.
    for (int i = 0; i < names.size(); ++i) {
        const QString rdn = QStringLiteral("CN=") + platform::adsi::escapeRdnValue(names[i]);
        try {
            users.Delete(QStringLiteral("user"), rdn);
        } catch (const directory::DirError&) {
        }
        try {
            users.Delete(QStringLiteral("user"), rdn + QStringLiteral(" 2"));
        } catch (const directory::DirError&) {
        }
    }
    const QString before = entriesOfDomain();
    for (int i = 0; i < names.size(); ++i) {
        const QString& name = names[i];
        SCOPED_TRACE(name.toStdString());
        // Unescaped, x,CN=Admins would read as two parts of a distinguished name, CN=x inside
        // CN=Admins.
        const QString rdn = QStringLiteral("CN=") + platform::adsi::escapeRdnValue(name);
        directory::ObjectPtr made = users.Create(QStringLiteral("user"), rdn);
        // The account names are plain, hostile0 to hostile4, so userShow can look the entry up
        // without using the difficult cn.
        made->Put(QStringLiteral("sAMAccountName"), QStringLiteral("hostile%1").arg(i));
        made->SetInfo();
        EXPECT_EQ(userShow(QStringLiteral("hostile%1").arg(i), QStringLiteral("cn")), name);

        // Found by its name through the query provider, and nothing else is.
        directory::Connection c;
        c.Provider = QStringLiteral("ADsDSOObject");
        c.Open();
        // Inside a quoted SQL text a quote is written twice: O'Brien becomes 'O''Brien', where a
        // single one would end the text after the O.
        QString quoted = name;
        quoted.replace(u'\'', QStringLiteral("''"));
        directory::Recordset rs = c.Execute(QStringLiteral("SELECT sAMAccountName FROM '") + kAd +
                                            QStringLiteral("' WHERE cn = '") + quoted + u'\'');
        ASSERT_FALSE(rs.isEOF());
        EXPECT_EQ(rs.Fields(0).Value().toText(), QStringLiteral("hostile%1").arg(i));
        rs.MoveNext();
        // A second row would mean the name had worked as a filter: a*)(cn=* taken literally into
        // one also asks for any cn.
        EXPECT_TRUE(rs.isEOF());

        // The source path and the new name lie in the same container, so this move is a rename.
        // The suffix goes after the escaped value and needs no escaping itself.
        const QString moved = QStringLiteral("LDAP://") + rdn + u',' + kUsers;
        users.MoveHere(moved, rdn + QStringLiteral(" 2"));
        EXPECT_EQ(userShow(QStringLiteral("hostile%1").arg(i), QStringLiteral("cn")),
                  name + QStringLiteral(" 2"));
        users.Delete(QStringLiteral("user"), rdn + QStringLiteral(" 2"));
        // userShow gives an empty string when the tool prints no cn line, which here means the
        // account is gone.
        EXPECT_EQ(userShow(QStringLiteral("hostile%1").arg(i), QStringLiteral("cn")), QString());
    }
    EXPECT_EQ(entriesOfDomain(), before);
}

TEST_F(HostileNames, AWinNtNameWithWildcardsFindsNoOtherAccount) {
    // "Adm*" as a filter would find Administrator.
    EXPECT_THROW(directory::ADsGetObject(kNt + QStringLiteral("/Adm*,user")), directory::DirError);
    // Placed in a filter as it stands, this name would close the first condition and open one that
    // matches Administrator.
    EXPECT_THROW(
        directory::ADsGetObject(kNt + QStringLiteral("/x)(sAMAccountName=Administrator,user")),
        directory::DirError);
}

TEST_F(HostileNames, AMoveFromAnotherDomainIsRefused) {
    directory::IADsContainer users(directory::ADsGetObject(QStringLiteral("LDAP://") + kUsers));
    EXPECT_THROW(
        users.MoveHere(QStringLiteral("LDAP://CN=Administrator,CN=Users,DC=other,DC=example"),
                       QStringLiteral("CN=Taken")),
        directory::DirError);
}

}  // namespace
}  // namespace realdomain
