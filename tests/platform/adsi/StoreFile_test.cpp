// The network file on disk: what is at its path decides whether it is opened, made or
// refused; a refused file is left exactly as it was; a new one is its owner's only; and a
// failure of the file is told in the user's terms.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "RawStore.h"
#include "SmallNetwork.h"
#include "directory/Binding.h"
#include "directory/DirError.h"
#include "directory/ErrorCodes.h"
#include "directory/Query.h"
#include "platform/adsi/embedded/EmbeddedNetwork.h"
#include "platform/adsi/embedded/Sqlite.h"
#include "support/ScopedEnv.h"
#include "support/TestNetwork.h"

using namespace directory;
namespace embedded = platform::embedded;

namespace {

// A file that cannot be opened reads as empty, just like one with no bytes, so comparing two
// results proves something only for a file known to exist.
QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces whatever the file held. The assertion ends only this helper, not the test that calls
// it; the bytes are flushed when the QFile closes on return.
void write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The description of the failure of opening path as the network, or "" when it opened.
QString refusal(const QString& path) {
    try {
        platform::installEmbeddedNetwork(path);
    } catch (const DirError& e) {
        return e.description();
    }
    // Reached only when the network opened. Uninstalling it keeps one case's network from staying
    // in place for the next.
    platform::uninstallEmbeddedNetwork();
    return QString();
}

// The permission bits alone, without the file type, or -1 when stat fails, which is how a test
// sees that no file is there. A link is followed to its target.
int modeOf(const QString& path) {
    struct stat st = {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

}  // namespace

TEST(StoreFile, AFileThatIsNotANetworkIsRefusedWithoutAByteChanged) {
    QTemporaryDir dir;
    const QString empty = dir.filePath("empty.db");
    write(empty, "");
    const QString text = dir.filePath("notes.db");
    write(text, "just some text, no database at all\n");
    const QString foreign = dir.filePath("foreign.db");
    adsitest::rawExec(foreign, "CREATE TABLE notes(body TEXT); INSERT INTO notes VALUES('hi')");
    // In WAL mode, as network files are, it is checked through the store's own connection.
    const QString foreignWal = dir.filePath("foreign-wal.db");
    // The journal mode is kept in the database file, while closing the last connection removes the
    // log. The file therefore starts without a "-wal" beside it, and one found after the refusal
    // would come from the attempt to open it.
    adsitest::rawExec(foreignWal,
                      "PRAGMA journal_mode=WAL; CREATE TABLE notes(body TEXT); "
                      "INSERT INTO notes VALUES('hi')");
    const QString newer = dir.filePath("newer.db");
    embedded::createNetworkFile(newer, adsitest::smallNetwork(), QString(),
                                embedded::passwords::Cost::Cheap);
    // Only the format value changes in an otherwise complete network, so the refusal can rest on
    // nothing else.
    adsitest::rawExec(newer, "UPDATE meta SET value = 'dirwarden-network-9' WHERE key = 'format'");

    const struct {
        QString path;
        const char* why;
    } cases[] = {{empty, "is not a network file"},
                 {text, "is not a network file"},
                 {foreign, "is not a network file"},
                 {foreignWal, "is not a network file"},
                 {newer, "another version"}};
    for (const auto& c : cases) {
        const QByteArray before = contents(c.path);
        const QString why = refusal(c.path);
        // If the file opened, the reason is empty and cannot contain the path, so this fails as
        // well.
        EXPECT_TRUE(why.contains(c.path) && why.contains(QLatin1String(c.why))) << qPrintable(why);
        EXPECT_EQ(contents(c.path), before) << qPrintable(c.path);
        // Unchanged bytes in the main file would not show a log left next to it, so that is
        // checked separately.
        EXPECT_FALSE(QFile::exists(c.path + "-wal")) << qPrintable(c.path);
    }
}

TEST(StoreFile, OnlyAPathWithNothingAtItGetsANewNetwork) {
    QTemporaryDir dir;
    const QString link = dir.filePath("link.db");
    const QString gone = dir.filePath("gone.db");
    // The link dangles: its target is never made. An existence check that follows links would call
    // the path free, and creating a file there would make gone.db instead.
    ASSERT_TRUE(QFile::link(gone, link));
    const QString folder = dir.filePath("folder.db");
    ASSERT_TRUE(QDir().mkdir(folder));

    const struct {
        QString path;
        const char* why;
    } cases[] = {{link, "is a link to"}, {folder, "is a folder"}};
    for (const auto& c : cases) {
        testsupport::ScopedEnv network("DIRWARDEN_NETWORK", c.path.toUtf8().constData());
        EXPECT_EQ(platform::defaultNetworkPath(), c.path);
        const QString why = refusal(c.path);
        EXPECT_TRUE(why.contains(c.path) && why.contains(QLatin1String(c.why))) << qPrintable(why);
    }
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_FALSE(QFile::exists(gone));
    EXPECT_TRUE(QFileInfo(folder).isDir());
}

TEST(StoreFile, ANewNetworkIsItsOwnersOnlyAndHashesAtTheInteractiveCost) {
    QTemporaryDir dir;
    testsupport::ScopedEnv network("DIRWARDEN_NETWORK", "");
    testsupport::ScopedEnv dataHome("XDG_DATA_HOME", (dir.path() + "/data").toUtf8().constData());
    // Under this mask a plainly created file would be 0644 and a folder 0755, so the modes
    // expected below must be set on purpose. The mask belongs to the whole process and is put back
    // right after the call that makes the network.
    const mode_t oldMask = ::umask(022);
    const QString path = platform::defaultNetworkPath();
    ::umask(oldMask);
    EXPECT_EQ(modeOf(path), 0600);
    EXPECT_EQ(modeOf(dir.path() + "/data/dirwarden"), 0700);
    EXPECT_EQ(modeOf(dir.path() + "/data"), 0700);

    // Counts the secrets that do not start with these Argon2id parameters; 0 means that every
    // stored secret has them.
    const char* weak =
        "SELECT COUNT(*) FROM objects WHERE secret IS NOT NULL AND "
        "secret NOT LIKE '$argon2id$v=19$m=12288,t=3,%'";
    // With no secrets at all the count of weak ones would be 0 too, so this first shows that there
    // are some.
    EXPECT_NE(adsitest::rawValue(path, "SELECT COUNT(*) FROM objects WHERE secret IS NOT NULL"),
              "0");
    EXPECT_EQ(adsitest::rawValue(path, weak), "0");

    // A password set later, through a fresh install, must be hashed at the same cost as those
    // written when the file was made.
    platform::installEmbeddedNetwork(path);
    ADsGetObject("WinNT://CORP/Administrator,user")
        ->Invoke("SetPassword", {Variant("Admin-pass-2")});
    platform::uninstallEmbeddedNetwork();
    EXPECT_EQ(adsitest::rawValue(path, weak), "0");
    EXPECT_EQ(modeOf(path + "-wal"), -1);

    // The networks tests build keep the cheap cost, as a setting of their store.
    testsupport::TestNetwork test(adsitest::smallNetwork());
    EXPECT_EQ(adsitest::rawValue(test.path(), "SELECT value FROM meta WHERE key = 'password-cost'"),
              "test");
    // The same query finds secrets here, which also shows that it can tell the two costs apart.
    EXPECT_NE(adsitest::rawValue(test.path(), weak), "0");
}

TEST(StoreFile, DamageIsReportedAsDamageInTheUsersTermsWithoutTheSql) {
    testsupport::TestNetwork net(adsitest::smallNetwork());
    adsitest::rawExec(net.path(),
                      "UPDATE objects SET attrs = '{\"description\": \"Accounts\", oops' "
                      "WHERE name = 'alice'");
    try {
        // The broken text follows a complete description, and the read asks for another attribute:
        // the damage must surface as an error, not as a missing value.
        ADsGetObject("WinNT://CORP/alice")->Get("mail");
        ADD_FAILURE() << "damaged attributes read";
    } catch (const DirError& e) {
        EXPECT_EQ(e.number(), err::E_INVALID_DATA);
    }

    // The format value in meta stays intact, so the file still counts as a network and the missing
    // table is told as damage.
    adsitest::rawExec(net.path(), "ALTER TABLE domains RENAME TO old_domains");
    const QString why = refusal(net.path());
    EXPECT_TRUE(why.contains(net.path()) && why.contains("damaged")) << qPrintable(why);
    EXPECT_FALSE(why.contains("SELECT") || why.contains("domains")) << qPrintable(why);
}

// A search reads the stored text of each row in place: damaged text fails the query that
// needs a value from it, as it fails a read of the object; one that only needs the row's
// names does not look at it.
TEST(StoreFile, DamagedAttributesFailTheQueryThatReadsThem) {
    testsupport::TestNetwork net(adsitest::smallNetwork());
    // Only the first column, ADsPath, is read here, so an error over a later column comes from the
    // search itself.
    const auto run = [](const QString& attributes) {
        Connection connection;
        connection.Provider = "ADsDSOObject";
        connection.Open();
        QStringList paths;
        Recordset rs = connection.Execute("<LDAP://DC=corp,DC=example>;(objectCategory=person);" +
                                          attributes + ";subtree");
        for (; !rs.isEOF(); rs.MoveNext()) paths.append(rs.Fields(0).Value().toText());
        return paths;
    };
    // Counted before any damage. An equal count later shows that the damaged row is still
    // returned, not dropped.
    const qsizetype people = run("ADsPath").size();
    for (const char* damage : {"{\"description\": \"Accounts\", oops", "not an object",
                               "{\"description\": [\"Accounts\"}"}) {
        adsitest::rawExec(net.path(), ("UPDATE objects SET attrs = '" + std::string(damage) +
                                       "' WHERE name = 'alice'")
                                          .c_str());
        // Neither mail nor sn occurs in the damaged texts; they must fail too, since broken text
        // cannot prove an attribute absent.
        for (const char* attributes : {"ADsPath,description", "ADsPath,mail", "ADsPath,sn"}) {
            try {
                run(attributes);
                ADD_FAILURE() << "damaged attributes read: " << damage << " for " << attributes;
            } catch (const DirError& e) {
                EXPECT_EQ(e.number(), err::E_INVALID_DATA) << damage;
            }
        }
        EXPECT_EQ(run("ADsPath,distinguishedName").size(), people) << damage;
        EXPECT_EQ(run("ADsPath,memberOf").size(), people) << damage;
    }
    // A value that the scan passes over but that is no JSON value fails when it is read.
    adsitest::rawExec(net.path(),
                      "UPDATE objects SET attrs = '{\"description\": tru, \"mail\": \"a@b\"}' "
                      "WHERE name = 'alice'");
    // Here mail stands after the bad value, so the scan has to get past "tru" to reach it.
    EXPECT_EQ(run("ADsPath,mail").size(), people);
    EXPECT_THROW(run("ADsPath,description"), DirError);
}

TEST(StoreFile, AConnectionThatFailsWhileOpeningLeavesNothingOpen) {
    QTemporaryDir dir;
    const QString path = dir.filePath("garbage.db");
    // SQLite reads the header only when the file is first used, so the failure comes after a
    // handle exists. A constructor that throws gets no destructor call, so the handle must be
    // released on the way out; the memory count, which covers the whole process, would show one
    // left behind.
    write(path, QByteArray(4096, 'x'));
    const sqlite3_int64 before = sqlite3_memory_used();
    EXPECT_THROW(embedded::Database(path, false), DirError);
    EXPECT_EQ(sqlite3_memory_used(), before);
}
