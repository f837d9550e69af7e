// Whatever the text, parsing a command either succeeds or fails with one of its two
// numbers; and a command that parses can be evaluated on any object.
#include <gtest/gtest.h>

#include <QRandomGenerator>

#include "FakeDirectory.h"
#include "directory/ErrorCodes.h"
#include "platform/ado/SearchCommand.h"

namespace err = directory::err;

namespace {

// Parses text and, when it parses, runs its filter over the corp domain.
void parseAndEvaluate(const QString& text) {
    // Built once and shared by the twelve thousand random texts and the huge ones, since building
    // the directory for each would dominate the run. The calls only search it.
    static const auto store = testsupport::makeCorpDirectory();
    try {
        const auto command = platform::ado::parseCommand(text);
        // The search always covers the whole corp domain, whatever base the command named, so a
        // text with an unknown base still has its filter run. The result of matches is dropped;
        // only its returning counts.
        auto cursor = store->search("LDAP://DC=corp,DC=example", platform::ado::Scope::Subtree);
        while (const auto* entry = cursor->next()) command.filter->matches(*entry);
    } catch (const directory::DirError& e) {
        // Only DirError is caught: any other exception leaves the function and fails the test.
        EXPECT_TRUE(e.number() == err::DB_E_ERRORSINCOMMAND ||
                    e.number() == err::E_ADS_INVALID_FILTER)
            << e.what();
    }
}

// Length counts picks from the alphabet, not characters, and the alphabet must not be empty,
// because an index below its size is drawn each time.
QString randomText(QRandomGenerator& random, const QStringList& alphabet, int length) {
    QString text;
    for (int i = 0; i < length; ++i)
        text += alphabet[static_cast<qsizetype>(random.bounded(alphabet.size()))];
    return text;
}

}  // namespace

TEST(CommandFuzz, RandomTextsNeverCrash) {
    // The fixed seed gives the same texts on every run, so a failure can be repeated. An extra
    // draw anywhere shifts all the texts after it.
    QRandomGenerator random(20240601);
    QStringList bytes;
    for (int c = 0; c < 256; ++c) bytes.append(QString(QChar(c)));
    const QStringList pieces{"(",
                             ")",
                             "&",
                             "|",
                             "!",
                             "=",
                             "*",
                             "\\",
                             "\\2a",
                             "<",
                             ">",
                             ">=",
                             "<=",
                             "~=",
                             ":",
                             ":=",
                             ";",
                             ",",
                             "'",
                             "''",
                             " ",
                             "name",
                             "objectCategory",
                             "person",
                             "SELECT ",
                             " FROM ",
                             "'LDAP://DC=corp,DC=example'",
                             " WHERE ",
                             " AND ",
                             " OR ",
                             " NOT ",
                             "<LDAP://DC=corp,DC=example>;",
                             ";subtree",
                             "1.2.840.113556.1.4.803",
                             "\xC3\xA9",
                             "\0"};
    for (int round = 0; round < 3000; ++round) {
        // Gives 0 to 59, so empty texts are tried too.
        const int length = static_cast<int>(random.bounded(60));
        parseAndEvaluate(randomText(random, bytes, length));
        parseAndEvaluate(randomText(random, pieces, length));
        // The valid frame lets the random part reach the filter parser instead of failing on the
        // first character.
        parseAndEvaluate("<LDAP://DC=corp,DC=example>;" + randomText(random, pieces, length) +
                         ";name;subtree");
        parseAndEvaluate("SELECT name FROM 'LDAP://DC=corp,DC=example' WHERE " +
                         randomText(random, pieces, length));
    }
}

TEST(CommandFuzz, HugeAndDeepTextsAreRefusedOrRunButNeverCrash) {
    const QString base = "<LDAP://DC=corp,DC=example>;";
    const QString where = "SELECT name FROM 'LDAP://DC=corp,DC=example' WHERE ";
    // Deep enough that a parser or evaluator recursing once per level without a limit would risk
    // running out of stack.
    const int n = 20000;
    parseAndEvaluate(base + QString("(").repeated(n) + ";name");
    parseAndEvaluate(base + QString("(&").repeated(n) + "(a=b)" + QString(")").repeated(n) +
                     ";name");
    // Wide instead of deep: 20000 conditions side by side under one OR.
    parseAndEvaluate(base + "(|" + QString("(name=x)").repeated(n) + ");name");
    parseAndEvaluate(base + "(name=" + QString("x").repeated(1 << 20) + ");name");
    // 20001 stars around 20000 pieces, the kind of pattern on which a matcher that backtracks
    // freely takes very long.
    parseAndEvaluate(base + "(name=" + QString("*x").repeated(n) + "*);name");
    parseAndEvaluate(where + QString("(").repeated(n) + "name = 'x'" + QString(")").repeated(n));
    parseAndEvaluate(where + QString("NOT ").repeated(n) + "name = 'x'");
    parseAndEvaluate(where + QString("name = 'x' OR ").repeated(n) + "name = 'y'");
    // After the opening quote the 20000 quotes pair up as 10000 doubled ones, so the literal never
    // ends.
    parseAndEvaluate(where + "name = '" + QString("'").repeated(n));
    parseAndEvaluate("SELECT " + QString("name,").repeated(n) + "cn FROM 'LDAP://x'");
}
