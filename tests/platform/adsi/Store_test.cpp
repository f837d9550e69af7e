// The store as a file: two connections on one file, the program's own network file, the
// JSON form's errors, the domain-controller lookup and the search side of the query provider.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <QFile>
#include <QSysInfo>
#include <QTemporaryDir>
#include <csignal>

#include "SmallNetwork.h"
#include "directory/Binding.h"
#include "directory/DirError.h"
#include "directory/ErrorCodes.h"
#include "directory/Query.h"
#include "platform/adsi/embedded/EmbeddedNetwork.h"
#include "platform/adsi/embedded/EmbeddedSearch.h"
#include "platform/adsi/embedded/Installed.h"
#include "platform/adsi/embedded/Network.h"
#include "platform/adsi/embedded/StoredObject.h"
#include "support/ScopedEnv.h"
#include "support/TestNetwork.h"

using namespace directory;
namespace embedded = platform::embedded;

namespace {

// Binds anew on each call and through the given network, not the installed one that ADsGetObject
// uses, so it shows what that connection reads at this moment.
QString description(embedded::Network& net, const QString& path) {
    return net.bindWinNt(path)->Get("Description").toText();
}

}  // namespace

TEST(Store, ASecondConnectionSeesCommittedButNotUncommittedChanges) {
    testsupport::TestNetwork net(adsitest::smallNetwork());
    // A second store on the same file, in the same process but with its own database connection.
    auto other = std::make_shared<embedded::Network>(embedded::Store::open(net.path()));

    ObjectPtr mine = ADsGetObject("WinNT://CORP/alice");
    mine->Put("Description", "Committed");
    // Put changes only the object in hand; the file, and so the other connection, has the old text
    // until SetInfo.
    EXPECT_EQ(description(*other, "WinNT://CORP/alice"), "Accounts");
    mine->SetInfo();
    EXPECT_EQ(description(*other, "WinNT://CORP/alice"), "Committed");

    {
        embedded::Transaction open(other->store().db());
        ObjectPtr theirs = other->bindWinNt("WinNT://CORP/Accountants");
        // The row's id is needed to write through the store itself, inside the open transaction.
        auto* stored = dynamic_cast<embedded::StoredObject*>(theirs.get());
        other->store().setAttributes(stored->row().id, R"({"description":"Half done"})");
        // Accountants has no description to begin with, so Get throws for the installed network,
        // while the connection that wrote the text reads it back.
        EXPECT_THROW(ADsGetObject("WinNT://CORP/Accountants")->Get("Description"), DirError);
        EXPECT_EQ(description(*other, "WinNT://CORP/Accountants"), "Half done");
    }  // rolled back, as a killed process would leave it
    EXPECT_THROW(ADsGetObject("WinNT://CORP/Accountants")->Get("Description"), DirError);
    // The writer has lost the text too: the transaction ended without a commit.
    EXPECT_THROW(description(*other, "WinNT://CORP/Accountants"), DirError);

    // The other direction: what the second connection commits is found by the installed network.
    other->bindWinNt("WinNT://CORP")->Create("user", "fromOther")->SetInfo();
    EXPECT_EQ(ADsGetObject("WinNT://CORP/fromOther")->Name(), "fromOther");
}

TEST(Store, AWriterKilledMidChangeLeavesNothingHalfDone) {
    testsupport::TestNetwork net(adsitest::smallNetwork());
    ObjectPtr alice = ADsGetObject("WinNT://CORP/alice");
    // Taken before the fork, so the child can address the row without using the parent's
    // connection.
    const int64_t id = dynamic_cast<embedded::StoredObject*>(alice.get())->row().id;
    pid_t child = fork();
    if (child == 0) {
        // An SQLite connection must not be carried across a fork, so the child opens the file for
        // itself.
        auto other = std::make_shared<embedded::Network>(embedded::Store::open(net.path()));
        embedded::Transaction change(other->store().db());
        other->store().setAttributes(id, R"({"description":"Half"})");
        other->store().rename(id, "half");
        // SIGKILL cannot be caught and no destructor runs, so the transaction is neither committed
        // nor rolled back by the child; the next connection to use the file has to ignore its
        // changes.
        raise(SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    // Finding the object under its old name shows that the rename is gone along with the new
    // description.
    ObjectPtr after = ADsGetObject("WinNT://CORP/alice");
    EXPECT_EQ(after->Get("Description").toText(), "Accounts");
    // A write must go through as well: the dead child's lock may not outlive it.
    after->Put("Description", "Still writable");
    after->SetInfo();
    EXPECT_EQ(ADsGetObject("WinNT://CORP/alice")->Get("Description").toText(), "Still writable");
}

TEST(Store, TheProgramsNetworkFileIsMadeFromTheDemoAndJoinsThisHost) {
    QTemporaryDir dir;
    testsupport::ScopedEnv network("DIRWARDEN_NETWORK", "");
    testsupport::ScopedEnv dataHome("XDG_DATA_HOME", dir.path().toUtf8().constData());
    // The call does not just name the file, it also makes it when nothing is there; installing it
    // is a separate step.
    QString path = platform::defaultNetworkPath();
    EXPECT_EQ(path, dir.path() + "/dirwarden/network.db");
    EXPECT_TRUE(QFile::exists(path));
    platform::installEmbeddedNetwork(path);
    // The host name up to its first dot, so "ws7.corp.example" is looked up as "ws7".
    QString host = QSysInfo::machineHostName().section(u'.', 0, 0);
    EXPECT_EQ(ADsGetObject("WinNT://" + host)->Class(), "Computer");
    platform::uninstallEmbeddedNetwork();

    // A path in this variable wins over XDG_DATA_HOME, which is still set, and a file is made
    // there too.
    qputenv("DIRWARDEN_NETWORK", (dir.path() + "/chosen.db").toUtf8());
    EXPECT_EQ(platform::defaultNetworkPath(), dir.path() + "/chosen.db");
    EXPECT_TRUE(QFile::exists(dir.path() + "/chosen.db"));
}

TEST(Store, MalformedNetworkDataIsRefusedWithoutLeavingAFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath("bad.db");
    // In order: no JSON, an array at the top, an unknown domain type, a DN with an empty part, an
    // unknown class, two names that differ only in case, a member that does not exist, and a
    // password given as an ordinary attribute.
    for (
        const char* json :
        {"not json", "[]", R"({"domains":[{"type":"xx"}]})",
         R"({"domains":[{"type":"ad","dn":"DC=a,,DC=b"}]})",
         R"({"domains":[{"type":"nt","name":"A","objects":[{"class":"banana"}]}]})",
         R"({"domains":[{"type":"nt","name":"A","objects":[{"class":"user","name":"u"},{"class":"user","name":"U"}]}]})",
         R"({"domains":[{"type":"nt","name":"A","objects":[{"class":"group","name":"g","members":["ghost"]}]}]})",
         R"({"domains":[{"type":"nt","name":"A","objects":[{"class":"user","name":"u","attributes":{"userPassword":"x"}}]}]})"}) {
        try {
            embedded::createNetworkFile(path, QString::fromUtf8(json));
            ADD_FAILURE() << json;
        } catch (const DirError& e) {
            EXPECT_EQ(e.number(), err::E_INVALID_DATA) << json;
        }
        // The cases share one path, so a file left by one would also stand in the way of the next.
        EXPECT_FALSE(QFile::exists(path)) << json;
    }
    // Installing does not create: a path with nothing at it is an error here.
    EXPECT_THROW(platform::installEmbeddedNetwork(dir.filePath("absent.db")), DirError);
}

TEST(Store, PrimaryDomainControllers) {
    testsupport::TestNetwork net(adsitest::smallNetwork());
    // The domain is found whatever the case of its name, and an unknown one gives no value instead
    // of an error.
    EXPECT_EQ(embedded::primaryDomainController("corp"), QString("DC1"));
    EXPECT_EQ(embedded::primaryDomainController("SALES"), QString("SALESPDC"));
    EXPECT_EQ(embedded::primaryDomainController("NOWHERE"), std::nullopt);
}

TEST(Store, SearchesWalkTheTreeAndUseTheHint) {
    testsupport::TestNetwork net(adsitest::smallNetwork());
    embedded::EmbeddedSearch search(embedded::installedNetwork());
    // Makes the search and walks it to its end, so an error from either step is seen by the checks
    // below. Each entry is read before the cursor moves on; a null entry ends the walk.
    auto collect = [&](const QString& base, platform::ado::Scope scope,
                       const platform::ado::SearchHint& hint) {
        QStringList out;
        auto cursor = search.searchHinted(base, scope, hint);
        while (const platform::ado::SearchEntry* e = cursor->next())
            out.append(e->attribute("ADsPath")->toText());
        return out;
    };
    const QString domain = "LDAP://DC=corp,DC=example";
    // The list is compared in order, so the order in which the tree is walked counts as well as
    // the entries found.
    EXPECT_EQ(collect(domain, platform::ado::Scope::Subtree, {"computer", ""}),
              (QStringList{"LDAP://CN=WS01,CN=Computers,DC=corp,DC=example",
                           "LDAP://CN=DC1,OU=Domain Controllers,DC=corp,DC=example"}));
    // The hint matches without regard to case and narrows the walk: three entries here, against
    // all twelve of the subtree without one.
    EXPECT_EQ(collect(domain, platform::ado::Scope::Subtree, {"Person", ""}).size(), 3);
    EXPECT_EQ(collect(domain, platform::ado::Scope::Subtree, {}).size(), 12);
    EXPECT_EQ(collect(domain, platform::ado::Scope::OneLevel, {}).size(), 4);
    // The base is matched without regard to case, but the path comes back in its stored spelling.
    EXPECT_EQ(collect("ldap://cn=users,dc=corp,dc=example", platform::ado::Scope::Base, {}),
              QStringList{"LDAP://CN=Users,DC=corp,DC=example"});
    EXPECT_THROW(collect("WinNT://CORP", platform::ado::Scope::Subtree, {}), DirError);
    EXPECT_THROW(collect("LDAP://DC=nowhere", platform::ado::Scope::Subtree, {}), DirError);

    auto cursor =
        search.search("LDAP://CN=Users,DC=corp,DC=example", platform::ado::Scope::OneLevel);
    const platform::ado::SearchEntry* first = cursor->next();
    // Attribute names are matched without regard to case too, and one that the entry lacks, as
    // mail below, gives no value instead of an error.
    EXPECT_EQ(first->attribute("samaccountname")->toText(), "Accountants");
    EXPECT_EQ(first->attribute("member")->toText(), "CN=Alice Smith,CN=Users,DC=corp,DC=example");
    EXPECT_FALSE(first->attribute("mail").has_value());
}

TEST(Store, TheQueryProviderRunsOverTheStore) {
    testsupport::TestNetwork net(adsitest::smallNetwork());
    Connection connection;
    connection.Provider = "ADsDSOObject";
    connection.Open("Active Directory Provider", "", "", -1);
    Recordset rs = connection.Execute(
        "<LDAP://DC=corp,DC=example>;(objectCategory=person);sAMAccountName,ADsPath;subtree", -1);
    QStringList names;
    while (!rs.isEOF()) {
        names.append(rs.Fields(0).Value().toText());
        rs.MoveNext();
    }
    // The query asks for no order, so the names are sorted before they are compared.
    names.sort();
    EXPECT_EQ(names, (QStringList{"alice", "bob", "carol"}));
}
