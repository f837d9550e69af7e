// An import builds its store beside the network file and moves it there only when it is
// whole: a failed import, or a process killed at any moment of one, leaves the file that was
// there (or nothing) and no half-built store; what it leaves beside it is cleared by the next
// import; and the passwords it hashes side by side each belong to their own account.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <random>
#include <thread>
#include <vector>

#include "RawStore.h"
#include "directory/DirError.h"
#include "directory/ErrorCodes.h"
#include "platform/adsi/embedded/EmbeddedNetwork.h"
#include "platform/adsi/embedded/Passwords.h"
#include "platform/adsi/embedded/Store.h"
#include "platform/adsi/embedded/StoreFile.h"

using namespace directory;
namespace embedded = platform::embedded;

namespace {

// An AD domain of n users in CN=Users (enough for the importer to store them on a thread of
// its own) and, when a bad member is asked for, a group at the end naming a member that is
// not there: found only once every object is stored.
QString usersNetwork(int n, bool badMember = false) {
    QStringList users;
    for (int i = 0; i < n; ++i)
        users.append(QStringLiteral(R"({"class":"user","rdn":"CN=User %1",)"
                                    R"("attributes":{"sAMAccountName":"user%1"}})")
                         .arg(i));
    if (badMember)
        users.append(QStringLiteral(R"({"class":"group","rdn":"CN=Late","members":["ghost"]})"));
    return QStringLiteral(
               R"({"domains":[{"type":"ad","dn":"DC=big,DC=example","name":"BIG",)"
               R"("objects":[{"class":"container","rdn":"CN=Users","children":[%1]}]}]})")
        .arg(users.join(u','));
}

QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void build(const QString& path, const QString& json) {
    embedded::createNetworkFile(path, json, QString(), embedded::passwords::Cost::Cheap);
}

// The number of users a store file holds, checked whole on the way; -1 when it is damaged.
int usersIn(const QString& path) {
    if (adsitest::rawValue(path, "PRAGMA integrity_check") != "ok") return -1;
    return adsitest::rawValue(path, "SELECT COUNT(*) FROM objects WHERE class = 'user'").toInt();
}

}  // namespace

TEST(ImportSafety, AFailedImportLeavesNoFileBehind) {
    QTemporaryDir dir;
    const QString path = dir.filePath("network.db");
    for (const QString& json :
         {usersNetwork(3000, true), usersNetwork(10, true), QStringLiteral("{\"domains\":[")}) {
        try {
            build(path, json);
            ADD_FAILURE() << "a network with a member that is not there was made";
        } catch (const DirError& e) {
            EXPECT_EQ(e.number(), err::E_INVALID_DATA);
        }
        EXPECT_EQ(filesIn(dir.path()), QStringList());
    }
}

TEST(ImportSafety, AFailedImportKeepsTheFileItWasToReplace) {
    QTemporaryDir dir;
    const QString path = dir.filePath("network.db");
    build(path, usersNetwork(20));
    const QByteArray before = contents(path);
    ASSERT_FALSE(before.isEmpty());
    EXPECT_THROW(build(path, usersNetwork(3000, true)), DirError);
    EXPECT_EQ(contents(path), before);
    EXPECT_EQ(filesIn(dir.path()), QStringList({"network.db"}));
}

TEST(ImportSafety, AWholeImportIsAStoreInWalModeWithNothingBesideIt) {
    QTemporaryDir dir;
    const QString path = dir.filePath("network.db");
    build(path, usersNetwork(3000));
    EXPECT_EQ(filesIn(dir.path()), QStringList({"network.db"}));
    EXPECT_EQ(usersIn(path), 3000);
    EXPECT_EQ(adsitest::rawValue(path, "PRAGMA journal_mode"), "wal");
    // Its indexes were made after its rows: the store's schema, in the store's order.
    EXPECT_EQ(adsitest::rawValue(path,
                                 "SELECT group_concat(name, ' ') FROM "
                                 "(SELECT name FROM sqlite_schema ORDER BY rowid)"),
              "meta sqlite_autoindex_meta_1 domains sqlite_autoindex_domains_1 objects "
              "objects_child objects_order objects_accounts objects_path objects_category "
              "members sqlite_autoindex_members_1 members_member");
    auto store = embedded::Store::open(path);
    EXPECT_TRUE(store->byPathKey("dc=example,dc=big,cn=users,cn=user 2999,").has_value());
}

TEST(ImportSafety, AnImportKilledAtAnyMomentLeavesTheOldFileOrTheWholeNewOne) {
    QTemporaryDir dir;
    const QString path = dir.filePath("network.db");
    const QString json = usersNetwork(6000);
    // How long a whole import takes here: the kills fall anywhere in it and a little after.
    const auto start = std::chrono::steady_clock::now();
    build(path, json);
    const auto whole = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - start);
    std::mt19937 random(15);
    bool sawOld = false;
    bool sawNew = false;
    for (int round = 0; round < 12; ++round) {
        // Half the rounds replace a file of 5 users, half make one where there is none.
        const bool replacing = round % 2 == 1;
        QFile::remove(path);
        if (replacing) build(path, usersNetwork(5));
        const QByteArray old = contents(path);
        const pid_t child = fork();
        if (child == 0) {
            try {
                build(path, json);
            } catch (...) {
                _exit(2);
            }
            _exit(0);
        }
        // The first round is killed at once, the last not at all.
        if (round < 11)
            std::this_thread::sleep_for(whole * (round == 0 ? 0 : int(random() % 120)) / 100);
        if (round < 11) ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 2);
        if (contents(path) == old) {
            sawOld = true;
        } else {
            EXPECT_EQ(usersIn(path), 6000) << "round " << round;
            sawNew = true;
        }
    }
    // Whatever the kills left beside the file goes with the next import.
    build(path, usersNetwork(5));
    EXPECT_EQ(filesIn(dir.path()), QStringList({"network.db"}));
    EXPECT_EQ(usersIn(path), 5);
    EXPECT_TRUE(sawOld);
    EXPECT_TRUE(sawNew);
}

TEST(ImportSafety, ABuildInProgressIsLeftAloneAndAnAbandonedOneRemoved) {
    // The next build beside the file clears what an ended one left, and so does opening it.
    const std::pair<const char*, void (*)(const QString&)> clearers[] = {
        {"the next build", [](const QString& path) { build(path, usersNetwork(5)); }},
        {"opening the store", [](const QString& path) { embedded::Store::open(path); }},
    };
    for (const auto& [who, clear] : clearers) {
        QTemporaryDir dir;
        const QString path = dir.filePath("network.db");
        build(path, usersNetwork(3));
        const QString abandoned = path + ".building-0000abcd";
        const QString busy = path + ".building-0000beef";
        for (const QString& f : {abandoned, abandoned + "-wal", busy}) {
            QFile file(f);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("half a network");
        }
        const int held = ::open(QFile::encodeName(busy).constData(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(held, 0);
        ASSERT_EQ(::flock(held, LOCK_EX), 0);
        clear(path);
        ::close(held);
        EXPECT_EQ(filesIn(dir.path()), QStringList({"network.db", "network.db.building-0000beef"}))
            << who;
    }
}

TEST(ImportSafety, ABuildingFileIsNeverSeenUnlockedByAnotherCleanUp) {
    QTemporaryDir dir;
    const QString path = dir.filePath("network.db");
    // Other processes opening the store beside the builds, as often as they can.
    std::atomic<bool> done = false;
    std::vector<std::jthread> cleaners;
    for (int i = 0; i < 3; ++i)
        cleaners.emplace_back([&] {
            while (!done) embedded::storefile::removeAbandonedBuilds(path);
        });
    int lost = 0;
    for (int i = 0; i < 3000; ++i) {
        embedded::storefile::NewFile file(path);
        lost += !QFile::exists(file.buildingPath());
    }
    done = true;
    EXPECT_EQ(lost, 0);
}

TEST(ImportSafety, AJournalLeftBesideAMissingFileIsNotTakenForTheNewOnes) {
    QTemporaryDir dir;
    const QString path = dir.filePath("network.db");
    // A write-ahead log with changes of another store, as a store deleted without its
    // journal files leaves it.
    const QString other = dir.filePath("other.db");
    build(other, usersNetwork(50));
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(other.toUtf8().constData(), &db), SQLITE_OK);
        sqlite3_exec(db, "PRAGMA wal_autocheckpoint=0; DELETE FROM objects WHERE class = 'user'",
                     nullptr, nullptr, nullptr);
        ASSERT_TRUE(QFile::copy(other + "-wal", path + "-wal"));
        sqlite3_close(db);
    }
    ASSERT_GT(contents(path + "-wal").size(), 0);
    build(path, usersNetwork(7));
    EXPECT_FALSE(QFile::exists(path + "-wal"));
    EXPECT_EQ(usersIn(path), 7);
}

TEST(ImportSafety, EveryAccountGetsTheHashOfItsOwnPassword) {
    QTemporaryDir dir;
    const QString path = dir.filePath("network.db");
    QStringList users;
    for (int i = 0; i < 24; ++i)
        users.append(
            QStringLiteral(R"({"class":"user","name":"u%1","password":"Pass-%1"})").arg(i));
    build(path, QStringLiteral(R"({"domains":[{"type":"nt","name":"NT","objects":[%1]}]})")
                    .arg(users.join(u',')));
    auto store = embedded::Store::open(path);
    const auto domain = store->domainByName("NT");
    ASSERT_TRUE(domain.has_value());
    for (int i = 0; i < 24; ++i) {
        const auto user = store->account(domain->id, {"user"}, QStringLiteral("u%1").arg(i));
        ASSERT_TRUE(user.has_value());
        const std::optional<std::string> hash = store->secret(user->id);
        ASSERT_TRUE(hash.has_value());
        EXPECT_TRUE(embedded::passwords::verify(*hash, QStringLiteral("Pass-%1").arg(i))) << i;
        EXPECT_FALSE(embedded::passwords::verify(*hash, QStringLiteral("Pass-%1").arg(i + 1)));
    }
}

// A long import tells how far it has come: from none of the description's directory objects
// to all of them, counting up on the way.
TEST(ImportSafety, AnImportTellsHowManyOfItsObjectsAreStored) {
    QTemporaryDir dir;
    const QString description = dir.filePath("network.json");
    {
        QFile file(description);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(usersNetwork(3000).toUtf8());
    }
    std::vector<std::pair<uint64_t, uint64_t>> told;
    platform::importNetworkFile(
        description, dir.filePath("network.db"),
        [&](uint64_t done, uint64_t total) { told.emplace_back(done, total); });
    const uint64_t all = 3001;  // the users and their container
    ASSERT_GE(told.size(), 3u);
    EXPECT_EQ(told.front(), std::make_pair(uint64_t(0), all));
    EXPECT_EQ(told.back(), std::make_pair(all, all));
    for (size_t i = 1; i < told.size(); ++i) {
        EXPECT_GT(told[i].first, told[i - 1].first) << i;
        EXPECT_EQ(told[i].second, all) << i;
    }
}
