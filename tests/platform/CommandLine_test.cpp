// The command line: help, version, the settings it takes from the environment's place, the
// import of a network file, and the refusals that end the program before it starts.
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>

#include "directory/Binding.h"
#include "directory/DirError.h"
#include "platform/CommandLine.h"
#include "platform/adsi/embedded/EmbeddedNetwork.h"
#include "platform/win32/LinuxSystemServices.h"
#include "support/PseudoTerminal.h"
#include "support/ScopedEnv.h"

namespace {

using testsupport::PseudoTerminal;
using testsupport::ScopedEnv;
using testsupport::StandardErrorTo;

// One NT domain with a single user, whose description is read back after an import to show that
// the data arrived.
const char* const kLabNetwork = R"({ "domains": [ { "type": "nt", "name": "LAB",
    "objects": [ { "class": "user", "name": "ann", "attributes": { "description": "Lab" } } ] } ] })";

// An empty status means that the program goes on to start. Otherwise it is the exit status: 0
// after help or version, 1 after a failed import, 2 after a mistake on the line.
struct Outcome {
    std::optional<int> status;
    QString out;
    QString err;
};

class CommandLine : public ::testing::Test {
  protected:
    // Puts the program's name in front, as in a real argument list, and collects both output
    // streams as text. Accepted options are left behind as environment variables of the test
    // process, which the fixture's ScopedEnv members clear up.
    Outcome run(QStringList arguments) {
        arguments.prepend(QStringLiteral("dirwarden"));
        Outcome o;
        QTextStream out(&o.out);
        QTextStream err(&o.err);
        o.status = platform::applyCommandLine(arguments, out, err);
        return o;
    }
    // Returning destroys the QFile, which closes it, so the content is on disk before the caller
    // uses the path.
    QString file(const QString& name, const QByteArray& content) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        return f.fileName();
    }
    // A file one byte over the limit, sparse, so that it costs no disk.
    QString oversized() {
        QFile f(dir.filePath("huge.json"));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("{");
        f.resize(platform::embedded::kDescriptionLimit + 1);
        return f.fileName();
    }
    // An unreadable file gives an empty array, which then fails the comparison with the expected
    // content.
    QByteArray contentOf(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Must stay above dataHome, whose initialiser reads dir.path(); members are built in the order
    // in which they are declared.
    QTemporaryDir dir;
    // Every test starts from no settings, and none leaks into the next test.
    ScopedEnv network{"DIRWARDEN_NETWORK", nullptr};
    ScopedEnv os{"DIRWARDEN_OS", nullptr};
    ScopedEnv adsi{"DIRWARDEN_ADSI_VERSION", nullptr};
    // Sends the default data folder into the temporary directory, so an import without --network
    // never touches the user's own files.
    ScopedEnv dataHome{"XDG_DATA_HOME", dir.path().toUtf8().constData()};
};

TEST_F(CommandLine, HelpAndVersionAreAnsweredAndTheProgramEnds) {
    for (const char* option : {"--help", "-h", "-?"}) {
        const Outcome o = run({QString::fromLatin1(option)});
        EXPECT_EQ(o.status, 0) << option;
        for (const char* name :
             {"Usage: dirwarden [options]\n", "--network <FILE>", "--import <FILE.json>",
              "--os <PROFILE>", "--adsi-version <V>", "--version"})
            EXPECT_TRUE(o.out.contains(QLatin1String(name))) << option << " lacks " << name;
        EXPECT_TRUE(
            o.out.contains("user accounts, groups, file shares, services, printers and "
                           "sessions of NT-style and Active Directory domains"))
            << o.out.toStdString();
        EXPECT_EQ(o.err, "");
    }
    // The pattern wants at least two numbers joined by dots and a closing newline, so "dirwarden
    // 1.2" would pass and "dirwarden 1" would not.
    const Outcome version = run({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_TRUE(
        QRegularExpression("^dirwarden \\d+\\.\\d+(\\.\\d+)*\\n$").match(version.out).hasMatch())
        << version.out.toStdString();
}

TEST_F(CommandLine, AMistakeEndsWithStatusTwoOneLineAndTheUsageAndChangesNothing) {
    const QString json = file("lab.json", kLabNetwork);
    const QString db = dir.filePath("lab.db");
    // line is compared as a prefix, so long messages such as the list of known profiles can be cut
    // short. In the last row a mistake after --help still wins over the help text.
    const struct {
        QStringList arguments;
        const char* line;
    } cases[] = {
        {{"--bogus"}, "dirwarden: Unknown option 'bogus'."},
        {{"--network"}, "dirwarden: Missing value after '--network'."},
        {{"--network", " "}, "dirwarden: --network needs a value."},
        {{"--adsi-version", ""}, "dirwarden: --adsi-version needs a value."},
        {{"--os", "nt9"}, "dirwarden: --os \"nt9\" is neither a known profile (win2000, "},
        {{"--network", db, "stray.db"}, "dirwarden: Unexpected argument 'stray.db'."},
        // Nothing is imported when the rest of the line is wrong.
        {{"--import", json, "--network", db, "--os", "nt9"}, "dirwarden: --os \"nt9\""},
        {{"--import", json, "--network", db, "--help", "-x"}, "dirwarden: Unknown option 'x'."},
    };
    for (const auto& c : cases) {
        const Outcome o = run(c.arguments);
        const std::string args = c.arguments.join(' ').toStdString();
        EXPECT_EQ(o.status, 2) << args;
        EXPECT_TRUE(o.err.section('\n', 0, 0).startsWith(QLatin1String(c.line)))
            << o.err.toStdString();
        EXPECT_EQ(o.err.section('\n', 1, 1), "") << args;
        EXPECT_TRUE(o.err.section('\n', 2, 2).startsWith("Usage: ")) << args;
        EXPECT_EQ(o.out, "") << args;
        // Some rows hold a valid --network before the mistake; it must not have been applied
        // either.
        EXPECT_FALSE(qEnvironmentVariableIsSet("DIRWARDEN_NETWORK")) << args;
        EXPECT_FALSE(qEnvironmentVariableIsSet("DIRWARDEN_OS")) << args;
        // The import rows name a good file and target, so a database here would mean that
        // importing began before the whole line had been checked.
        EXPECT_FALSE(QFile::exists(db)) << args;
    }
}

// Before the toolkit starts the command line still holds the toolkit's options: they are
// passed over, with their values, and never taken for a mistake or for one of ours.
TEST_F(CommandLine, TheToolkitsOptionsArePassedOverBeforeTheToolkitStarts) {
    // A toolkit option takes its value with it: "--os" after -qwindowtitle is a title and not an
    // option lacking its value. "-platform=offscreen" is not passed over and is read as single
    // letters, hence the "p, l, a" in the message.
    const struct {
        QStringList arguments;
        std::optional<int> status;
        const char* firstLine;
    } cases[] = {
        {{"-platform", "offscreen", "-style", "fusion", "--reverse"}, std::nullopt, ""},
        {{"--platform", "offscreen", "-stylesheet=a.qss", "-qwindowtitle", "--os"},
         std::nullopt,
         ""},
        {{"-display", ":0", "-geometry", "1x1", "-name", "n", "-nograb"}, std::nullopt, ""},
        {{"-platform", "offscreen", "--version"}, 0, "dirwarden "},
        {{"-style", "fusion", "-h"}, 0, "Usage: dirwarden [options]"},
        {{"-platform", "offscreen", "--bogus"}, 2, "dirwarden: Unknown option 'bogus'."},
        {{"-platform=offscreen"}, 2, "dirwarden: Unknown options: p, l, a,"},
        {{"-style", "fusion", "--os", "nt9"}, 2, "dirwarden: --os \"nt9\""},
        {{"-session", "s", "stray"}, 2, "dirwarden: Unexpected argument 'stray'."},
    };
    for (const auto& c : cases) {
        QStringList arguments = c.arguments;
        arguments.prepend(QStringLiteral("/usr/bin/dirwarden"));
        QString out;
        QString err;
        QTextStream outStream(&out);
        QTextStream errStream(&err);
        const std::string args = c.arguments.join(' ').toStdString();
        // This function answers help, version and mistakes but applies nothing, unlike
        // applyCommandLine, which the run helper uses.
        EXPECT_EQ(platform::answerCommandLine(arguments, outStream, errStream), c.status) << args;
        // Mistakes are written to err and answers to out; the other stream must stay empty.
        const QString& text = c.status == 2 ? err : out;
        EXPECT_EQ(text.left(qstrlen(c.firstLine)), QLatin1String(c.firstLine)) << args;
        EXPECT_EQ(c.status == 2 ? out : err, "") << args;
        EXPECT_FALSE(qEnvironmentVariableIsSet("DIRWARDEN_OS")) << "nothing is set: " << args;
    }
}

TEST_F(CommandLine, OptionsStandInForTheEnvironmentAndWinOverIt) {
    // Both settings start with different values, so finding the new ones proves that the options
    // replaced them.
    qputenv("DIRWARDEN_NETWORK", "/elsewhere/network.db");
    qputenv("DIRWARDEN_OS", "win98");
    const QString db = dir.filePath("chosen.db");
    EXPECT_EQ(run({"--network", db, "--os", "nt4sp6", "--adsi-version", "absent"}).status,
              std::nullopt);

    EXPECT_EQ(platform::networkFilePath(), db);
    platform::win32::LinuxSystemServices services;
    directory::OsVersionRecord record;
    // The caller states the record's size before asking, as with the Win32 version structures.
    record.recordSize = sizeof record;
    ASSERT_TRUE(services.requestVersion(record));
    // Version 4 with build 1381 is Windows NT 4, so the profile came from --os and not from the
    // win98 set above.
    EXPECT_EQ(record.majorVersion, 4u);
    EXPECT_EQ(record.buildNumber, 1381u);
    // The value "absent" makes the directory's version object impossible to create, which shows as
    // a DirError.
    EXPECT_THROW(services.createDirectoryVersion(), directory::DirError);
    EXPECT_EQ(run({}).status, std::nullopt);
    EXPECT_EQ(platform::networkFilePath(), db) << "no option leaves the setting as it is";
}

TEST_F(CommandLine, ImportCreatesTheNetworkFileAndTheProgramStartsOnIt) {
    // The folder "new" does not exist yet, so the import has to make it.
    const QString db = dir.filePath("new/lab.db");
    const Outcome o = run({"--import", file("lab.json", kLabNetwork), "--network", db});
    EXPECT_EQ(o.status, std::nullopt) << o.err.toStdString();
    EXPECT_EQ(o.err, "");

    // The file is opened through defaultNetworkPath and not through db, so this also shows that a
    // normal start finds what was imported.
    platform::installEmbeddedNetwork(platform::defaultNetworkPath());
    EXPECT_EQ(directory::ADsGetObject("WinNT://LAB/ann")->Get("Description").toText(), "Lab");
    // The installed network is shared by the whole process and must be removed before other tests
    // run.
    platform::uninstallEmbeddedNetwork();

    // Without --network the import goes to the default network file.
    qunsetenv("DIRWARDEN_NETWORK");
    // lab.json was written by the first import above. The target now comes from XDG_DATA_HOME,
    // which the fixture points at dir.
    EXPECT_EQ(run({"--import", dir.filePath("lab.json")}).status, std::nullopt);
    EXPECT_TRUE(QFile::exists(dir.filePath("dirwarden/network.db")));
}

TEST_F(CommandLine, AnImportShowsHowFarItHasComeOnATerminalAndNowhereElse) {
    // Enough objects for the importer to tell its progress on the way.
    QByteArray json = R"({ "domains": [ { "type": "nt", "name": "LAB", "objects": [)";
    // Each object but the first gets a comma in front, which keeps the array valid JSON.
    for (int i = 0; i < 3000; ++i)
        json += QStringLiteral(R"(%1{ "class": "user", "name": "u%2" })")
                    .arg(QLatin1String(i ? "," : ""))
                    .arg(i)
                    .toUtf8();
    const QString path = file("lab.json", json + "] } ] }");

    PseudoTerminal tty;
    {
        // The redirection lasts for this block, so standard error is restored before the
        // terminal's text is read. Progress goes to the real standard error and not to the err
        // stream that run collects.
        StandardErrorTo terminal(tty.terminal);
        EXPECT_EQ(run({"--import", path, "--network", dir.filePath("a.db")}).status, std::nullopt);
    }
    const QString shown = QString::fromUtf8(tty.read());
    EXPECT_TRUE(shown.startsWith("\rdirwarden: importing lab.json: 0 of ")) << shown.toStdString();
    // Looks at the last rewrite of the line, after the final carriage return. The \1 makes the
    // finished count equal the total, the comma in the class allows for thousands separators, and
    // the closing escape sequence clears the rest of the line.
    EXPECT_TRUE(
        QRegularExpression("\\r[^\\r]*: ([\\d,]+) of \\1 objects \\(100%\\), done\\x1b\\[K\\n$")
            .match(shown)
            .hasMatch())
        << shown.toStdString();

    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    // Without this, reading the empty pipe would wait forever, because its write end is still open
    // in this process.
    fcntl(ends[0], F_SETFL, O_NONBLOCK);
    {
        StandardErrorTo pipeEnd(ends[1]);
        // A second target is needed, because an import refuses a file that already exists.
        EXPECT_EQ(run({"--import", path, "--network", dir.filePath("b.db")}).status, std::nullopt);
    }
    char c;
    // -1 means that nothing was waiting. Closing the write end before this read would give 0
    // instead.
    EXPECT_EQ(read(ends[0], &c, 1), -1) << "the progress went into a pipe";
    close(ends[0]);
    close(ends[1]);
}

TEST_F(CommandLine, AFailedImportEndsWithStatusOneAndLeavesNoFileBehind) {
    const QString json = file("lab.json", kLabNetwork);
    // Stands for a network file already in use; its content must survive the refused import.
    const QString existing = file("kept.db", "the administrator's changes");
    // target repeats the --network value so that the loop can check what was left there.
    const struct {
        QStringList arguments;
        QString target;
        const char* reason;
    } cases[] = {
        {{"--import", json, "--network", existing}, existing, "exists already"},
        {{"--import", dir.filePath("none.json"), "--network", dir.filePath("a.db")},
         dir.filePath("a.db"),
         "cannot be read"},
        {{"--import", file("bad.json", "{ not json"), "--network", dir.filePath("b.db")},
         dir.filePath("b.db"),
         "it is not JSON"},
        {{"--import", file("odd.json", R"({"domains":[{"type":"mainframe"}]})"), "--network",
          dir.filePath("c.db")},
         dir.filePath("c.db"),
         "The network data is invalid"},
        // A folder on the way that is a file is no file at the path.
        {{"--import", json, "--network", existing + "/d.db"},
         existing + "/d.db",
         "cannot be made: not a directory."},
        {{"--import", oversized(), "--network", dir.filePath("e.db")},
         dir.filePath("e.db"),
         "is larger than the 512 MiB a description may have."},
    };
    for (const auto& c : cases) {
        const Outcome o = run(c.arguments);
        EXPECT_EQ(o.status, 1) << c.reason;
        // Every row begins with --import, so element 1 is the path the message must name.
        EXPECT_TRUE(o.err.startsWith("dirwarden: --import " + c.arguments[1] + ": "))
            << o.err.toStdString();
        EXPECT_TRUE(o.err.contains(QLatin1String(c.reason))) << o.err.toStdString();
        // One newline means a single line: a failed import does not bring up the usage, as a
        // mistake on the line does.
        EXPECT_EQ(o.err.count('\n'), 1) << o.err.toStdString();
        if (c.target == existing)
            EXPECT_EQ(contentOf(existing), "the administrator's changes");
        else
            EXPECT_FALSE(QFile::exists(c.target)) << c.reason;
    }
}

}  // namespace
