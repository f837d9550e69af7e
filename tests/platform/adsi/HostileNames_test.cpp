// Names an attacker or an unlucky typist could give: each goes through every create, rename
// and search of users, groups and shares in both kinds of domain, and is either stored
// exactly as typed or refused with a short message that shows it; no other row changes.
#include <gtest/gtest.h>

#include <QStringList>
#include <functional>
#include <set>

#include "RawStore.h"
#include "SmallNetwork.h"
#include "directory/Binding.h"
#include "directory/DirError.h"
#include "directory/DnEscape.h"
#include "directory/IADs.h"
#include "directory/Query.h"
#include "support/TestNetwork.h"

using namespace directory;

namespace {

// The list mixes characters special to distinguished names, filters, query texts or paths with
// blanks at either end, a name of 1000 letters, right-to-left text, combining marks and a
// direction override. The zero character is added as a QChar because a literal could be cut short
// at it.
QStringList hostileNames() {
    return {QStringLiteral("O'Brien"),
            QStringLiteral("say \"hi\""),
            QStringLiteral("Smith, John"),
            QStringLiteral("Lab (QA)"),
            QStringLiteral("star*"),
            QStringLiteral("back\\slash"),
            QStringLiteral("nul") + QChar(0) + QStringLiteral("x"),
            QStringLiteral("#first"),
            QStringLiteral("a+b"),
            QStringLiteral("x=y"),
            QStringLiteral("  leading"),
            QStringLiteral("trailing  "),
            QString(1000, u'n'),
            QString::fromUtf8("\u05e9\u05dc\u05d5\u05dd \u0645\u0631\u062d\u0628\u0627"),
            QString::fromUtf8("e\u0301te\u0308"),
            QString::fromUtf8("\u202eevil.exe")};
}

// What a filter value must escape so that the name stays one value.
QString filterValue(const QString& name) {
    // Each special character becomes a backslash and two hex digits, padded with a zero: "Lab
    // (QA)" turns into "Lab \28QA\29", "star*" into "star\2a", and the zero character into "\00".
    QString out;
    for (QChar c : name) {
        if (c == u'*' || c == u'(' || c == u')' || c == u'\\' || c.unicode() == 0)
            out += QStringLiteral("\\%1").arg(int(c.unicode()), 2, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

// Runs a query in either dialect, filter or SELECT, and returns the first column of every row.
// Callers must therefore ask for ADsPath first; no match gives an empty list.
QStringList found(const QString& command) {
    Connection connection;
    connection.Provider = "ADsDSOObject";
    connection.Open("Active Directory Provider", "", "", -1);
    Recordset rs = connection.Execute(command, -1);
    QStringList paths;
    for (; !rs.isEOF(); rs.MoveNext()) paths.append(rs.Fields(0).Value().toText());
    return paths;
}

class HostileNames : public ::testing::Test {
  protected:
    // Runs a change that should touch at most the row it names; a name it stores must read
    // back as typed. Returns the stored object, or nullptr when the name was refused.
    ObjectPtr attempt(const QString& what, const QString& name,
                      const std::function<ObjectPtr()>& change,
                      const std::function<QString(const ObjectPtr&)>& storedName,
                      int64_t touched = 0) {
        // Rows are read from the store file by id, so a change that the directory's own interface
        // would not show is noticed as well.
        const std::map<int64_t, QString> before = adsitest::rawRows(net.path());
        ObjectPtr stored;
        try {
            stored = change();
            EXPECT_EQ(storedName(stored), name) << qPrintable(what);
            ++m_stored;
        } catch (const DirError& e) {
            ++m_refused;
            const QString& why = e.description();
            // The message must stay short, hold no zero character and not repeat the first 100
            // letters of a longer name, so a name of 1000 letters has to be shortened in it.
            EXPECT_LT(why.size(), 400) << qPrintable(what);
            EXPECT_FALSE(why.contains(QChar(0))) << qPrintable(what);
            if (name.size() > 100) {
                EXPECT_FALSE(why.contains(name.left(100))) << qPrintable(what);
            }
        }
        std::map<int64_t, QString> after = adsitest::rawRows(net.path());
        // A rename may alter the contents of its own row, but may neither remove it nor make it
        // appear. The row is then left out of the comparison.
        if (touched) {
            EXPECT_EQ(before.count(touched), after.count(touched)) << qPrintable(what);
            after.erase(touched);
        }
        std::map<int64_t, QString> kept = before;
        kept.erase(touched);
        // Every other old row must still be there, unchanged. Matched rows are erased from the
        // later set, so what remains at the end are rows that are new.
        for (const auto& [id, row] : kept) {
            auto it = after.find(id);
            EXPECT_TRUE(it != after.end() && it->second == row)
                << qPrintable(what) << " changed row " << id;
            if (it != after.end()) after.erase(it);
        }
        // One new row is allowed only for a create that succeeded. With 40 rows before and 41
        // after, 40 are matched and one is left; a refusal or a rename must leave none.
        EXPECT_LE(after.size(), stored && !touched ? 1u : 0u) << qPrintable(what);
        return stored;
    }

    static QString winNtName(const ObjectPtr& o) { return o->Name(); }
    // Under LDAP the Name carries the "CN=" prefix and escapes, so the plain cn attribute is what
    // can be compared with the name as typed.
    static QString commonName(const ObjectPtr& o) { return o->Get("cn").toText(); }

    int64_t idOf(const QString& path) {
        const QString guid = ADsGetObject(path)->GUID();
        // An empty GUID would be contained in every row and pick the first one, so a control
        // character is searched for in its place. The result 0 means no row was found, and callers
        // must stop on it because attempt reads 0 as a create.
        for (const auto& [id, row] : adsitest::rawRows(net.path()))
            if (row.contains(guid.isEmpty() ? QStringLiteral("\x01") : guid)) return id;
        return 0;
    }

    // Both outcomes must occur, or the table tests less than it seems to.
    void TearDown() override {
        EXPECT_GT(m_stored, 0);
        EXPECT_GT(m_refused, 0);
    }

    testsupport::TestNetwork net{adsitest::smallNetwork()};
    int m_stored = 0;
    int m_refused = 0;
};

}  // namespace

TEST_F(HostileNames, WinNtCreatesOfUsersGroupsAndShares) {
    for (const QString& name : hostileNames()) {
        for (const char* domain : {"WinNT://CORP", "WinNT://SALES"}) {
            // Nothing is deleted between rounds. Where the user was stored, the group of the same
            // name in CORP meets a taken name, and that refusal has to leave the rows alone too.
            for (const char* cls : {"user", "group"}) {
                const QString what = QStringLiteral("%1 %2 %3").arg(domain, cls, name.left(20));
                attempt(
                    what, name,
                    [&] {
                        ObjectPtr o = ADsGetObject(domain)->Create(cls, name);
                        if (QLatin1String(cls) == QLatin1String("user"))
                            o->Invoke("SetPassword", {Variant("Hostile-pass1")});
                        o->SetInfo();
                        return o;
                    },
                    winNtName);
            }
        }
        attempt(
            "share " + name.left(20), name,
            [&] {
                ObjectPtr share =
                    ADsGetObject("WinNT://CORP/WS01/LanmanServer")->Create("fileshare", name);
                // A share without a path is refused whatever its name, so one is given to let the
                // name decide.
                share->Put("Path", "D:\\Hostile");
                share->SetInfo();
                return share;
            },
            winNtName);
    }
}

TEST_F(HostileNames, WinNtRenamesOfUsersAndGroups) {
    for (const char* start :
         {"WinNT://CORP/bob,user", "WinNT://SALES/dave,user", "WinNT://SALES/Sales Staff,group"}) {
        QString path = start;
        const QString container = path.section(u'/', 0, 2);
        // The id is looked up once, since a rename must keep the object in its row.
        const int64_t id = idOf(path);
        ASSERT_NE(id, 0);
        for (const QString& name : hostileNames()) {
            // After a success the path has to follow the object, with its class put back on the
            // end, or the next rename would look for a name that is gone. After a refusal the old
            // path still holds.
            if (ObjectPtr moved = attempt(
                    path + " to " + name.left(20), name,
                    [&] { return ADsGetObject(container)->MoveHere(path, name); }, winNtName, id))
                path = moved->ADsPath() + (path.endsWith(",group") ? ",group" : ",user");
        }
    }
}

TEST_F(HostileNames, LdapCreatesRenamesAndSearches) {
    const QString users = "LDAP://CN=Users,DC=corp,DC=example";
    QString carol = "LDAP://CN=Carol \\\"CJ\\\" Diaz\\, Jr.,OU=Staff,DC=corp,DC=example";
    const int64_t carolId = idOf(carol);
    ASSERT_NE(carolId, 0);
    for (const QString& name : hostileNames()) {
        // Escaping makes the whole name one value: the comma in "Smith, John" would otherwise
        // start another part of the distinguished name.
        const QString rdn = "CN=" + escapeRdnValue(name);
        for (const char* cls : {"user", "group"}) {
            ObjectPtr made = attempt(
                QStringLiteral("LDAP %1 %2").arg(cls, name.left(20)), name,
                [&] {
                    ObjectPtr o = ADsGetObject(users)->Create(cls, rdn);
                    o->SetInfo();
                    return o;
                },
                commonName);
            // Only stored users are searched for, because both queries ask for the category
            // person.
            if (!made || QLatin1String(cls) != QLatin1String("user")) continue;
            // The name, escaped as a filter value, finds that one object and no other.
            EXPECT_EQ(found("<LDAP://DC=corp,DC=example>;(&(objectCategory=person)(cn=" +
                            filterValue(name) + "));ADsPath;subtree"),
                      QStringList{made->ADsPath()})
                << qPrintable(name.left(20));
            // In the SELECT dialect an apostrophe is doubled, so O'Brien is written O''Brien.
            // Nothing else is escaped, and a star in the name must match only itself.
            QString quoted = name;
            quoted.replace(u'\'', QStringLiteral("''"));
            EXPECT_EQ(found("SELECT ADsPath FROM 'LDAP://DC=corp,DC=example' WHERE "
                            "objectCategory = 'person' AND cn = '" +
                            quoted + "'"),
                      QStringList{made->ADsPath()})
                << qPrintable(name.left(20));
        }
        // This moves the user into CN=Users as well as renaming it, so its path is replaced after
        // each success.
        if (ObjectPtr moved = attempt(
                "LDAP rename to " + name.left(20), name,
                [&] { return ADsGetObject(users)->MoveHere(carol, rdn); }, commonName, carolId))
            carol = moved->ADsPath();
    }
}
