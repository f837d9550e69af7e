// The directory's error numbers for what is not there and for malformed input, and that
// failed changes leave the store as it was.
#include <gtest/gtest.h>

#include <QFile>
#include <functional>

#include "SmallNetwork.h"
#include "directory/Binding.h"
#include "directory/DirError.h"
#include "directory/ErrorCodes.h"
#include "directory/TypedViews.h"
#include "support/TestNetwork.h"

using namespace directory;

namespace {

// Turns the outcome of a step into a number a table can compare: that of the DirError thrown, or 0
// when the step returns normally. A step that wrongly succeeds so shows up as 0 against the
// expected number. Other exception types are not caught here and fail the test. Each error must
// also carry a description.
int32_t failure(const std::function<void()>& step) {
    try {
        step();
    } catch (const DirError& e) {
        EXPECT_FALSE(e.description().isEmpty());
        return e.number();
    }
    return 0;
}

// Every account of the network with its description, as one text.
QString snapshot() {
    QString text;
    for (const char* domain : {"WinNT://CORP", "WinNT://SALES"}) {
        for (const ObjectPtr& o : children(ADsGetObject(domain))) {
            text += o->ADsPath() + u'|';
            // Reading a description that is not set throws, so the error is swallowed and the line
            // keeps only the path and the bar. An account that gains or loses a description
            // therefore still changes the text.
            try {
                text += o->Get("Description").toText();
            } catch (const DirError&) {
            }
            text += u'\n';
        }
    }
    // The machine's own children and its shares are listed by path alone, which is enough to show
    // one that a failed step created, removed or renamed.
    ObjectPtr ws = ADsGetObject("WinNT://CORP/WS01");
    for (const ObjectPtr& o : children(ws)) text += o->ADsPath() + u'\n';
    for (const ObjectPtr& o : children(ADsGetObject("WinNT://CORP/WS01/LanmanServer")))
        text += o->ADsPath() + u'\n';
    return text;
}

// The test framework builds a new fixture for each test, so every test starts from its own small
// network and may change it freely.
class Failures : public ::testing::Test {
  protected:
    testsupport::TestNetwork net{adsitest::smallNetwork()};
};

}  // namespace

// The class after the comma decides which number a missing name gives: "nobody,user" is a missing
// user, "nobody,group" a missing group, and plain "nobody" an unknown object. Malformed paths give
// the bad-path number instead, whichever provider they name.
TEST_F(Failures, MissingObjectsAndBadPathsGiveTheDirectorysNumbers) {
    const struct {
        const char* path;
        int32_t number;
    } cases[] = {
        {"WinNT://CORP/nobody,user", err::E_NERR_USER_NOT_FOUND},
        {"WinNT://CORP/nobody,group", err::E_NERR_GROUP_NOT_FOUND},
        {"WinNT://CORP/nobody", err::E_ADS_UNKNOWN_OBJECT},
        {"WinNT://NOWHERE", err::E_BAD_NETPATH},
        {"WinNT://CORP/NOPC,computer", err::E_BAD_NETPATH},
        {"WinNT://CORP/WS01/nobody,user", err::E_NERR_USER_NOT_FOUND},
        {"WinNT://CORP/WS01/NoSuch,service", err::E_SERVICE_DOES_NOT_EXIST},
        {"WinNT://CORP/WS01/LanmanServer/NoShare", err::E_NERR_NET_NAME_NOT_FOUND},
        {"WinNT://CORP/alice,banana", err::E_ADS_BAD_PATHNAME},
        {"WinNT://", err::E_ADS_BAD_PATHNAME},
        {"WinNT://CORP//alice", err::E_ADS_BAD_PATHNAME},
        {"WinNT://a/b/c/d/e", err::E_ADS_BAD_PATHNAME},
        {"WinNT:/CORP", err::E_ADS_BAD_PATHNAME},
        {"LDAP://CN=Nobody,CN=Users,DC=corp,DC=example", err::E_DS_NO_SUCH_OBJECT},
        {"LDAP://CN=Users,DC=corp,DC=invalid", err::E_DS_NO_SUCH_OBJECT},
        {"LDAP://CN=Users,,DC=corp", err::E_ADS_BAD_PATHNAME},
        {"LDAP://CN=Users,DC=corp,DC=example\\", err::E_ADS_BAD_PATHNAME},
        {"LDAP://=x", err::E_ADS_BAD_PATHNAME},
        {"LDAP://", err::E_ADS_BAD_PATHNAME},
        {"LDAP://CN=\"unclosed,DC=corp", err::E_ADS_BAD_PATHNAME},
        {"NOPE://x", err::E_ADS_BAD_PATHNAME},
        {"", err::E_ADS_BAD_PATHNAME},
    };
    // The path is printed with a mismatch, since all rows share this one check and the loop goes
    // on after a failure.
    for (const auto& c : cases)
        EXPECT_EQ(failure([&] { ADsGetObject(QString::fromUtf8(c.path)); }), c.number) << c.path;
    // This path is well formed but for its length, so it must fail as a bad path and not as an
    // unknown object.
    QString longName(300, u'x');
    EXPECT_EQ(failure([&] { ADsGetObject("WinNT://CORP/" + longName); }), err::E_ADS_BAD_PATHNAME);
}

TEST_F(Failures, PropertiesAnObjectDoesNotAnswerFailToRead) {
    ObjectPtr user = ADsGetObject("WinNT://CORP/bob");
    // LastLogin and an invented name fail with the same number, so a caller cannot tell from it
    // whether a property is unknown or merely has no value here.
    EXPECT_EQ(failure([&] { user->Get("LastLogin"); }), err::E_ADS_PROPERTY_NOT_FOUND);
    EXPECT_EQ(failure([&] { user->Get("NoSuchProperty"); }), err::E_ADS_PROPERTY_NOT_FOUND);
    EXPECT_EQ(failure([&] { ADsGetObject("WinNT://SALES/dave")->Get("Department"); }),
              err::E_ADS_PROPERTY_NOT_FOUND);
    // Writes are refused by Put itself, without waiting for SetInfo, and the number separates a
    // property that cannot be written from a name that is not valid at all.
    EXPECT_EQ(failure([&] { user->Put("BadLoginCount", int32_t(3)); }),
              err::E_ADS_PROPERTY_NOT_SUPPORTED);
    EXPECT_EQ(failure([&] { user->Put("not a name", "x"); }), err::E_ADS_PROPERTY_INVALID);
    // A user holds no children, and asking for its enumerator is an error, not an empty list.
    EXPECT_EQ(failure([&] { user->NewEnum(); }), err::E_NOINTERFACE);
}

TEST_F(Failures, BadInputChangesNothing) {
    // Taken before any step runs and compared once after all of them. A difference at the end
    // shows that some step left a trace, but not which one.
    const QString before = snapshot();
    ObjectPtr domain = ADsGetObject("WinNT://CORP");
    ObjectPtr users = ADsGetObject("LDAP://CN=Users,DC=corp,DC=example");
    ObjectPtr files = ADsGetObject("WinNT://CORP/WS01/LanmanServer");
    // Rows that stop at Create or Put must fail in that very call. Rows that go on to SetInfo may
    // fail there, where a new name meets those already stored: "ALICE" collides with alice because
    // names compare without regard to case.
    const struct {
        const char* what;
        std::function<void()> step;
        int32_t number;
    } cases[] = {
        {"unknown class", [&] { domain->Create("banana", "x"); }, err::E_ADS_SCHEMA_VIOLATION},
        {"unknown LDAP class", [&] { users->Create("banana", "CN=x"); },
         err::E_ADS_SCHEMA_VIOLATION},
        {"empty name", [&] { domain->Create("user", ""); }, err::E_INVALID_NAME},
        {"blank name", [&] { domain->Create("user", "   "); }, err::E_INVALID_NAME},
        {"reserved character", [&] { domain->Create("user", "a/b"); }, err::E_INVALID_NAME},
        {"over-long name", [&] { domain->Create("user", QString(65, u'n')); }, err::E_INVALID_NAME},
        {"malformed RDN", [&] { users->Create("user", "Alice"); }, err::E_ADS_BAD_PATHNAME},
        {"wrong naming attribute", [&] { users->Create("user", "OU=Alice"); },
         err::E_DS_NAMING_VIOLATION},
        {"existing user", [&] { domain->Create("user", "ALICE")->SetInfo(); },
         err::E_NERR_USER_EXISTS},
        {"group name taken by a user", [&] { domain->Create("group", "bob")->SetInfo(); },
         err::E_NERR_USER_EXISTS},
        {"existing LDAP name", [&] { users->Create("user", "CN=alice smith")->SetInfo(); },
         err::E_ADS_OBJECT_EXISTS},
        {"existing share",
         [&] {
             // The path is filled in so that the taken name is the only thing wrong; a share
             // without a path fails with another number, as the next row shows.
             ObjectPtr s = files->Create("fileshare", "public");
             s->Put("Path", "C:\\x");
             s->SetInfo();
         },
         err::E_NERR_DUPLICATE_SHARE},
        {"share without path", [&] { files->Create("fileshare", "NoPath")->SetInfo(); },
         err::E_INVALID_PARAMETER},
        {"over-long text",
         [&] {
             ObjectPtr u = ADsGetObject("WinNT://CORP/alice");
             u->Put("Description", QString(5000, u'd'));
             u->SetInfo();
         },
         err::E_DS_CONSTRAINT_VIOLATION},
        {"delete missing", [&] { domain->Delete("user", "nobody"); }, err::E_NERR_USER_NOT_FOUND},
        {"delete non-leaf",
         [&] { ADsGetObject("LDAP://DC=corp,DC=example")->Delete("container", "CN=Users"); },
         err::E_DS_CANT_ON_NON_LEAF},
        {"lock an account",
         [&] { ADsGetObject("WinNT://CORP/alice")->Put("IsAccountLocked", true); },
         err::E_INVALID_PARAMETER},
        {"password as a property",
         [&] {
             // There is no SetInfo here, so the refusal has to come from Put, before the plain
             // text could be stored.
             ObjectPtr u = ADsGetObject("LDAP://CN=Alice Smith,CN=Users,DC=corp,DC=example");
             u->Put("userPassword", "plain");
         },
         err::E_DS_UNWILLING_TO_PERFORM},
        {"rename onto a taken name", [&] { domain->MoveHere("WinNT://CORP/bob", "Alice"); },
         err::E_NERR_USER_EXISTS},
        {"move into own subtree",
         [&] {
             // The unit is both the target and the object moved, which would make it its own
             // parent and cut it off from the tree.
             ADsGetObject("LDAP://OU=Staff,DC=corp,DC=example")
                 ->MoveHere("LDAP://OU=Staff,DC=corp,DC=example", "OU=Loop");
         },
         err::E_DS_UNWILLING_TO_PERFORM},
    };
    for (const auto& c : cases) EXPECT_EQ(failure(c.step), c.number) << c.what;
    EXPECT_EQ(snapshot(), before);
}

TEST_F(Failures, NamesWithQuotesParenthesesAndEscapesRoundTrip) {
    ObjectPtr domain = ADsGetObject("WinNT://CORP");
    ObjectPtr user = domain->Create("user", "o'brien (temp)");
    user->SetInfo();
    // The lookup uses other capitals than the name was created with; it must still match, and Name
    // must return the spelling first given.
    EXPECT_EQ(ADsGetObject("WinNT://CORP/O'Brien (temp),user")->Name(), "o'brien (temp)");
    // Apostrophes and parentheses have no special meaning in a distinguished name, so they appear
    // unescaped. The user made through the domain also lands in CN=Users.
    QString dn = ADsGetObject("WinNT://CORP/o'brien (temp)")->Get("distinguishedName").toText();
    EXPECT_EQ(dn, "CN=o'brien (temp),CN=Users,DC=corp,DC=example");

    ObjectPtr carol = ADsGetObject("WinNT://CORP/carol");
    QString carolDn = carol->Get("distinguishedName").toText();
    // Quotes and the comma inside the value come back with a backslash, since a bare comma would
    // end the name's first part.
    EXPECT_EQ(carolDn, "CN=Carol \\\"CJ\\\" Diaz\\, Jr.,OU=Staff,DC=corp,DC=example");
    EXPECT_EQ(ADsGetObject("LDAP://" + carolDn)->GUID(), carol->GUID());
    // The same name in its quoted form: inside the quotes the comma needs no backslash, but the
    // inner quotes still do. Comparing GUIDs proves that both spellings reach one object.
    EXPECT_EQ(ADsGetObject("LDAP://CN=\"Carol \\\"CJ\\\" Diaz, Jr.\",OU=Staff,DC=corp,DC=example")
                  ->GUID(),
              carol->GUID());

    ObjectPtr staff = ADsGetObject("LDAP://OU=Staff,DC=corp,DC=example");
    ObjectPtr odd = staff->Create("user", "CN=Zoë Ångström\\+1");
    odd->SetInfo();
    // Case is ignored beyond ASCII too, so Ë matches ë and Å matches å.
    EXPECT_EQ(ADsGetObject("LDAP://cn=ZOË ÅNGSTRÖM\\+1,OU=Staff,DC=corp,DC=example")->Name(),
              "CN=Zoë Ångström\\+1");
    // Letters may also be given as the hex pairs of their UTF-8 bytes: \C3\AB is ë, \C3\85 is Å
    // and \C3\B6 is ö.
    EXPECT_EQ(
        ADsGetObject("LDAP://CN=Zo\\C3\\AB \\C3\\85ngstr\\C3\\B6m\\+1,OU=Staff,DC=corp,DC=example")
            ->GUID(),
        odd->GUID());
}
