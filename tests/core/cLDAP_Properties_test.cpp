/*
 * Checks how cLDAP_Properties turns the set properties of a directory object into text, one
 * "name(syntax):value" line per property. The fixture builds a small fake directory: a computer
 * object, the schema class it points to, and one schema object per known property. The tests then
 * set values on the computer and compare the text from the mandatory and optional lists.
 */
#include <gtest/gtest.h>

#include "FakeDirectory.h"
#include "core/cLDAP_Properties.h"

namespace {

using directory::Variant;
using directory::VariantList;

// A computer object whose schema class lists its properties out of alphabetical order.
class SchemaLister : public ::testing::Test {
  protected:
    void SetUp() override {
        pc = dir.add(QStringLiteral("LDAP://CN=PC1,CN=Computers,DC=corp,DC=example"),
                     QStringLiteral("CN=PC1"));
        // Has to equal the path under which the class object is added next, since the property
        // names are found through it.
        pc->schema = QStringLiteral("LDAP://schema/computer");
        cls = dir.add(pc->schema, QStringLiteral("computer"));
        cls->parent = QStringLiteral("LDAP://schema");
        cls->members.insert(QStringLiteral("MandatoryProperties"),
                            VariantList{"objectClass", "cn"});
        cls->members.insert(
            QStringLiteral("OptionalProperties"),
            VariantList{"location", "description", "memberOf", "unknownProp", "dNSHostName"});
        addProperty("objectClass", "OID");
        addProperty("cn", "DirectoryString");
        addProperty("location", "DirectoryString");
        addProperty("description", "DirectoryString");
        addProperty("memberOf", "DN");
        addProperty("dNSHostName", "DirectoryString");
    }
    // Adds the schema object of one property. Its Syntax value is the part in brackets, as in
    // location(DirectoryString):Floor 2.
    void addProperty(const char* name, const char* syntax) {
        auto p =
            dir.add(QStringLiteral("LDAP://schema/") + QLatin1String(name), QLatin1String(name));
        p->members.insert(QStringLiteral("Syntax"), Variant(syntax));
    }
    QString optional() { return lister.GetOptionalProps(pc).toText(); }

    coretest::FakeDirectory dir;
    std::shared_ptr<coretest::FakeObject> pc, cls;
    cLDAP_Properties lister;
};

TEST_F(SchemaLister, WritesOneLinePerSetPropertyInSchemaOrder) {
    // cn is set before objectClass, but the class lists objectClass first, and the output follows
    // the class.
    pc->values.insert(QStringLiteral("cn"), "PC1");
    pc->values.insert(QStringLiteral("objectClass"), "computer");
    pc->values.insert(QStringLiteral("dNSHostName"), "pc1.corp.example");
    pc->values.insert(QStringLiteral("location"), "Floor 2");
    EXPECT_EQ(lister.GetMandatoryProps(pc).toText(),
              QStringLiteral("objectClass(OID):computer\r\ncn(DirectoryString):PC1\r\n"));
    EXPECT_EQ(optional(), QStringLiteral("location(DirectoryString):Floor 2\r\n"
                                         "dNSHostName(DirectoryString):pc1.corp.example\r\n"));
}

TEST_F(SchemaLister, SkipsWhatCannotBeListedAndGoesOn) {
    // memberOf holds several values (no text form); unknownProp has no schema object;
    // description is unset.
    pc->values.insert(QStringLiteral("memberOf"), VariantList{"CN=A", "CN=B"});
    // The value is set so that only the absent schema object can keep this property out of the
    // text.
    pc->values.insert(QStringLiteral("unknownProp"), "never listed");
    pc->values.insert(QStringLiteral("location"), "Floor 2");
    // A number is accepted as a value and written in its text form.
    pc->values.insert(QStringLiteral("dNSHostName"), 42);
    EXPECT_EQ(optional(), QStringLiteral("location(DirectoryString):Floor 2\r\n"
                                         "dNSHostName(DirectoryString):42\r\n"));
}

TEST_F(SchemaLister, NothingSetOrNoSchemaClassGivesTheEmptyText) {
    // The kind is checked too, because an empty Variant would also convert to an empty text.
    EXPECT_EQ(lister.GetMandatoryProps(pc).kind(), Variant::Kind::Text);
    EXPECT_EQ(lister.GetMandatoryProps(pc).toText(), QString());
    // With cn set, the text is empty only because the schema class cannot be found.
    pc->values.insert(QStringLiteral("cn"), "PC1");
    pc->schema = QStringLiteral("LDAP://schema/nosuchclass");
    EXPECT_EQ(lister.GetMandatoryProps(pc).toText(), QString());
    EXPECT_EQ(lister.GetOptionalProps(nullptr).toText(), QString());
}

TEST_F(SchemaLister, SingleNameListIsWalkedToo) {
    // The name stands here as plain text and not as a VariantList; it must still count as a list
    // of one.
    cls->members.insert(QStringLiteral("MandatoryProperties"), "cn");
    pc->values.insert(QStringLiteral("cn"), "PC1");
    EXPECT_EQ(lister.GetMandatoryProps(pc).toText(), QStringLiteral("cn(DirectoryString):PC1\r\n"));
}

}  // namespace
