// Network data at and past the limits of what the directory can hold, and the messages that
// say what is wrong: each is refused as invalid data, names in it shown visibly and short,
// and no store file is left behind.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "directory/Binding.h"
#include "directory/DirError.h"
#include "directory/ErrorCodes.h"
#include "platform/adsi/embedded/EmbeddedNetwork.h"
#include "platform/adsi/embedded/NetworkDocument.h"
#include "support/TestNetwork.h"

using namespace directory;
namespace embedded = platform::embedded;

namespace {

// An AD domain whose units nest depth deep, each unit's name 60 letters long.
QString nestedUnits(int depth) {
    // Starts with the innermost user and wraps the text so far in one more unit per round, so the
    // unit numbered 00 is the deepest. A level adds 64 characters to the user's distinguished
    // name: "OU=", 58 letters, two digits and a comma.
    QString units = R"({"class":"user","rdn":"CN=Deep","attributes":{"sAMAccountName":"deep"}})";
    for (int i = 0; i < depth; ++i)
        units = QStringLiteral(R"({"class":"organizationalUnit","rdn":"OU=%1%2","children":[%3]})")
                    .arg(QString(58, u'u'))
                    .arg(i, 2, 10, QLatin1Char('0'))
                    .arg(units);
    return QStringLiteral(R"({"domains":[{"type":"ad","dn":"DC=corp,DC=example","objects":[%1]}]})")
        .arg(units);
}

// The description of the refusal of json, imported on host; fails the test when it is not
// invalid data or a file stays behind.
QString refusal(const QString& json, const QString& host = QString()) {
    QTemporaryDir dir;
    const QString path = dir.filePath("network.db");
    QString why;
    try {
        embedded::createNetworkFile(path, json, host, embedded::passwords::Cost::Cheap);
        ADD_FAILURE() << "accepted: " << qPrintable(json.left(200));
    } catch (const DirError& e) {
        EXPECT_EQ(e.number(), err::E_INVALID_DATA) << qPrintable(e.description());
        why = e.description();
    }
    EXPECT_FALSE(QFile::exists(path));
    return why;
}

// The fields are pasted in as raw JSON, which lets a caller repeat a key or nest a value too
// deeply.
QString ntUser(const QString& userFields) {
    return QStringLiteral(
               R"({"domains":[{"type":"nt","name":"A","objects":[{"class":"user",%1}]}]})")
        .arg(userFields);
}

}  // namespace

TEST(ImportLimits, UnitsNestedDeeperThanANameCanHoldAreRefused) {
    // Twenty levels come to about 1280 characters and fit within 2048; forty come to about 2560
    // and do not. The user is found by account name, however deep it lies.
    testsupport::TestNetwork fits(nestedUnits(20));
    EXPECT_EQ(ADsGetObject("WinNT://CORP/deep")->Name(), "deep");
    const QString why = refusal(nestedUnits(40));
    EXPECT_TRUE(why.contains("longer than 2048")) << qPrintable(why);
    EXPECT_LT(why.size(), 300);
}

TEST(ImportLimits, AUserCreatedBelowAVeryLongDomainNameIsRefusedByName) {
    QStringList labels;
    // Each label has 61 characters, so 33 of them with 32 commas make 2045. The domain's own name
    // just fits, but "CN=newcomer," in front of it already goes past the limit.
    for (int i = 0; i < 33; ++i) labels.append("DC=" + QString(58, QChar(u'a' + i % 26)));
    const QString dn = labels.join(u',');
    ASSERT_LT(dn.size(), 2048);
    testsupport::TestNetwork net(
        QStringLiteral(R"({"domains":[{"type":"ad","name":"LONG","dn":"%1"}]})").arg(dn));
    // Create stands outside the try block because it must succeed; the length is refused only when
    // SetInfo stores the user.
    ObjectPtr user = ADsGetObject("WinNT://LONG")->Create("user", "newcomer");
    try {
        user->SetInfo();
        ADD_FAILURE() << "a user whose name cannot be read back was stored";
    } catch (const DirError& e) {
        EXPECT_EQ(e.number(), err::E_INVALID_NAME);
        EXPECT_TRUE(e.description().contains("newcomer")) << qPrintable(e.description());
    }
    // The refused user must not be found afterwards, which shows that the failed SetInfo stored
    // nothing.
    EXPECT_THROW(ADsGetObject("WinNT://LONG/newcomer"), DirError);
}

TEST(ImportLimits, WhatIsWrongIsSaidPlainly) {
    // Five thousand arrays, one inside the other, are balanced and valid JSON, so only their depth
    // can be the reason for the refusal.
    QString deep = QString(5000, u'[') + QString(5000, u']');
    const struct {
        QString json;
        const char* says;
    } cases[] = {
        {ntUser(R"("name":"u","password":5)"), "a password is a text"},
        {R"({"domains":[{"type":"nt","name":"A","objects":[{"class":"group","name":"g","password":"x"}]}]})",
         "only users have a password"},
        {R"({"domains":[],"domains":[{"type":"nt","name":"A"}]})", "given twice"},
        {ntUser(
             R"("name":"u","attributes":{"description":"a","Description":"b","description":"c"})"),
         "given twice"},
        {ntUser(R"("name":"u","attributes":{"x":)" + deep + "}"), "nests deeper"},
        {ntUser(R"("name":"a\u0000b")"), "\"a\\x00b\""},
    };
    // Each refusal need only contain its fragment. The cases include attribute names that differ
    // just in case, which count as given twice, and a zero character, which must be shown as \x00.
    for (const auto& c : cases) {
        const QString why = refusal(c.json);
        EXPECT_TRUE(why.contains(QString::fromUtf8(c.says))) << qPrintable(why);
    }
}

// The computer a host joins as is made from the template: one that is no object, or whose
// attributes are none, is refused as any object would be, not with a JSON library's error.
TEST(ImportLimits, AJoinTemplateThatIsNoObjectIsRefused) {
    const struct {
        const char* joinTemplate;
        const char* says;
    } cases[] = {
        {R"("x")", "\"template\" of \"joinHost\" must be an object"},
        {"[1]", "\"template\" of \"joinHost\" must be an object"},
        {"5", "\"template\" of \"joinHost\" must be an object"},
        {R"({"attributes":"x"})", "\"attributes\" must be an object"},
        {R"({"attributes":null})", "\"attributes\" must be an object"},
    };
    for (const auto& c : cases) {
        const QString json = QStringLiteral(R"({"domains":[{"type":"nt","name":"A"}],)"
                                            R"("joinHost":{"domain":"A","template":%1}})")
                                 .arg(QLatin1String(c.joinTemplate));
        const QString why = refusal(json, QStringLiteral("HOST1"));
        EXPECT_TRUE(why.contains(QLatin1String(c.says)))
            << c.joinTemplate << ": " << qPrintable(why);
    }
}

TEST(ImportLimits, AnOverLongNameIsShownShortened) {
    const QString name(2100, u'n');
    const QString why = refusal(ntUser(QStringLiteral(R"("name":"%1")").arg(name)));
    // The message shows the first 64 letters and then an ellipsis, in place of all 2100.
    EXPECT_TRUE(why.contains(QString(64, u'n') + QChar(0x2026))) << qPrintable(why);
    EXPECT_LT(why.size(), 300);
}

TEST(ImportLimits, ANetworkFileThatIsNotUtf8IsRefused) {
    EXPECT_EQ(embedded::networkText("{\"domains\":[]}"), "{\"domains\":[]}");
    try {
        // The byte ff never occurs in UTF-8, so the text must be refused as a whole and not read
        // with a replacement character.
        embedded::networkText("{\"domains\":[{\"type\":\"nt\",\"name\":\"A\xff\"}]}");
        ADD_FAILURE() << "bytes that are not UTF-8 read as text";
    } catch (const DirError& e) {
        EXPECT_EQ(e.number(), err::E_INVALID_DATA);
    }
}

// A description file is checked as UTF-8 in pieces: a character across the border of two
// pieces is read whole, a byte that is no UTF-8 is refused wherever it stands.
TEST(ImportLimits, ADescriptionFileIsCheckedAsUtf8AcrossItsWholeLength) {
    const QByteArray head = R"({"domains":[{"type":"ad","dn":"DC=big,DC=example","name":"BIG",)"
                            R"("objects":[{"class":"user","rdn":"CN=Long",)"
                            R"("attributes":{"sAMAccountName":"long","description":)";
    const QByteArray tail = R"("}}]}]})";
    const qsizetype piece = qsizetype(1) << 20;
    const struct {
        const char* what;
        QByteArray at;  // the bytes that stand where the first piece ends
        bool valid;
    } cases[] = {
        {"a character of three bytes across the border", "\xe4\xb8\xad", true},
        {"a byte that is no UTF-8 at the border", "\xff", false},
        {"a character cut short at the end", "", false},
    };
    for (const auto& c : cases) {
        // Blanks before the value bring its first character to the border.
        QByteArray bytes = head + QByteArray(piece - 2 - head.size(), ' ') + '"' + c.at;
        bytes += c.at.isEmpty() ? QByteArray("\xe4\xb8") : tail;
        QTemporaryDir dir;
        QFile file(dir.filePath("network.json"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        try {
            platform::importNetworkFile(file.fileName(), dir.filePath("network.db"));
            EXPECT_TRUE(c.valid) << c.what;
        } catch (const DirError& e) {
            EXPECT_FALSE(c.valid) << c.what << ": " << qPrintable(e.description());
            EXPECT_EQ(e.number(), err::E_INVALID_DATA) << c.what;
            EXPECT_TRUE(e.description().contains("UTF-8")) << qPrintable(e.description());
        }
    }
}
