// An import reads its description as a stream and stores the objects as they come: the
// members of an object may come in any order (a container's children before its name, a
// domain's objects before its type, a group before its members), a large description is read
// on a thread of its own, and what the importer keeps of every object (the names it gave out)
// still finds every name given twice.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <nlohmann/json.hpp>

#include "RawStore.h"
#include "directory/DirError.h"
#include "directory/ErrorCodes.h"
#include "platform/adsi/embedded/EmbeddedNetwork.h"
#include "platform/adsi/embedded/Network.h"
#include "platform/adsi/embedded/Store.h"

using namespace directory;
namespace embedded = platform::embedded;

namespace {

// Users in an organizational unit, a group before them that has some of them as members,
// a computer with a local group, and an NT domain.
QString network(int users, const QString& extra = {}) {
    QStringList list;
    list.append(
        R"({"class":"group","rdn":"CN=Staff","members":["user1","CN=User 2,OU=Sales,DC=big,DC=example","BIG\\user3"]})");
    for (int i = 0; i < users; ++i)
        list.append(QStringLiteral(R"({"class":"user","rdn":"CN=User %1","attributes":)"
                                   R"({"sAMAccountName":"user%1","description":"no. %1"}})")
                        .arg(i));
    if (!extra.isEmpty()) list.append(extra);
    return QStringLiteral(
               R"({"domains":[{"type":"ad","dn":"DC=big,DC=example","name":"BIG","objects":[)"
               R"({"class":"organizationalUnit","rdn":"OU=Sales","children":[%1]},)"
               R"({"class":"computer","rdn":"CN=WS1","machine":{"groups":[{"name":"Local",)"
               R"("members":["BIG\\user1"]}]}}]},)"
               R"({"type":"nt","name":"SMALL","objects":[{"class":"user","name":"bob"}]}]})")
        .arg(list.join(u','));
}

// What the store holds, in a stable order: every object with its parent, and every
// membership.
constexpr const char* kObjectsSql =
    "SELECT group_concat(x, '|') FROM (SELECT o.class || ',' || o.name || ',' || "
    "ifnull(o.dn, '') || ',' || ifnull(o.path_key, '') || ',' || "
    "ifnull(p.name, '') || ',' || ifnull(json_extract(o.attrs, '$.description'), '') "
    "AS x FROM objects o LEFT JOIN objects p ON p.id = o.parent ORDER BY x)";
constexpr const char* kMembersSql =
    "SELECT group_concat(x, '|') FROM (SELECT g.name || '>' || m.name "
    "AS x FROM members JOIN objects g ON g.id = group_id JOIN objects "
    "m ON m.id = member_id ORDER BY x)";

QString contentsOf(const QString& path) {
    return adsitest::rawValue(path, kObjectsSql) + adsitest::rawValue(path, kMembersSql);
}

QString contentsOf(embedded::Store& store) {
    QString contents;
    for (const char* sql : {kObjectsSql, kMembersSql}) {
        embedded::Statement s(store.db(), sql);
        if (s.step()) contents += s.text(0);
    }
    return contents;
}

QString imported(const QString& json, QTemporaryDir& dir, const char* name) {
    const QString path = dir.filePath(QString::fromLatin1(name));
    embedded::createNetworkFile(path, json, QString(), embedded::passwords::Cost::Cheap);
    return contentsOf(path);
}

QString refusal(const QString& json) {
    QTemporaryDir dir;
    try {
        embedded::createNetworkFile(dir.filePath("n.db"), json, QString(),
                                    embedded::passwords::Cost::Cheap);
    } catch (const DirError& e) {
        EXPECT_EQ(e.number(), err::E_INVALID_DATA);
        return e.description();
    }
    ADD_FAILURE() << "accepted";
    return {};
}

}  // namespace

TEST(ImportStream, MembersInAnyOrderMakeTheSameNetworkSmallOrLarge) {
    // 12,000 users make a description of more than a megabyte, read on a thread of its own.
    for (int users : {5, 12000}) {
        QTemporaryDir dir;
        const QString inOrder = network(users);
        // Written again with every object's members in the order of their names: children
        // before "class" and "rdn", a domain's objects before its "type".
        const QString sorted =
            QString::fromStdString(nlohmann::json::parse(inOrder.toStdString()).dump());
        ASSERT_LT(sorted.indexOf("\"children\""), sorted.indexOf("\"rdn\":\"OU=Sales\""));
        const QString expected = imported(inOrder, dir, "a.db");
        EXPECT_TRUE(expected.contains("Staff>user2")) << users;
        EXPECT_TRUE(expected.contains("Local>user1")) << users;
        EXPECT_TRUE(expected.contains(QStringLiteral("no. %1").arg(users - 1))) << users;
        EXPECT_EQ(imported(sorted, dir, "b.db"), expected) << users;
    }
}

TEST(ImportStream, ANameGivenTwiceIsFoundAmongManyInEitherOrder) {
    const struct {
        QString extra;
        const char* says;
    } cases[] = {
        {R"({"class":"user","rdn":"CN=Other","attributes":{"sAMAccountName":"USER17"}})",
         "two accounts of BIG are called USER17"},
        {R"({"class":"user","rdn":"CN=user 17","attributes":{"sAMAccountName":"x"}})",
         "is there twice"},
        {R"({"class":"group","rdn":"CN=Late","members":["ghost"]})", "unknown member \"ghost\""},
    };
    for (const auto& c : cases) {
        const QString inOrder = network(12000, c.extra);
        const QString sorted =
            QString::fromStdString(nlohmann::json::parse(inOrder.toStdString()).dump());
        for (const QString& json : {inOrder, sorted}) {
            const QString why = refusal(json);
            EXPECT_TRUE(why.contains(QString::fromUtf8(c.says))) << qPrintable(why);
        }
    }
}

TEST(ImportStream, ATriedImportStoresWhatAFileWouldAndLeavesNothingBehind) {
    // One store in memory for every try, as a fuzzing harness keeps it.
    const auto store = embedded::Store::inMemory("trial", embedded::passwords::Cost::Cheap);
    QTemporaryDir dir;
    const QString inOrder = network(5);
    const QString expected = imported(inOrder, dir, "a.db");
    const QString sorted =
        QString::fromStdString(nlohmann::json::parse(inOrder.toStdString()).dump());
    const QString unknownMember =
        network(5, R"({"class":"group","rdn":"CN=Late","members":["ghost"]})");
    // A description read again with its headers, refusals before and after: each try sees
    // only its own rows.
    for (const QString& json : {inOrder, unknownMember, sorted, QString("[1,"), inOrder}) {
        QString seen;
        try {
            embedded::tryNetworkImport(store, json, QString(), [&](embedded::Network& net) {
                EXPECT_EQ(net.domains().size(), 2u);
                seen = contentsOf(net.store());
            });
            EXPECT_EQ(seen, expected);
        } catch (const DirError& e) {
            EXPECT_EQ(e.description(), refusal(json));
        }
        EXPECT_TRUE(store->domains().empty());
    }
    // What the inspection throws ends the try the same way.
    EXPECT_THROW(
        embedded::tryNetworkImport(store, inOrder, QString(),
                                   [](embedded::Network&) { throw DirError(err::E_FAIL, "stop"); }),
        DirError);
    EXPECT_TRUE(store->domains().empty());
}
