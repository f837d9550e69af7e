/*
 * Gives a new object the attributes it lacks and works out the category names used for comparing
 * objects. The defaults are written once against the DefaultsTarget interface; an adapter lets
 * them work on Attributes as well. Each default is set only when the target has no such attribute,
 * so values given by the creator stay. What is filled in depends on the class, on whether the
 * object is local, and on its names.
 */
#include "platform/adsi/embedded/AccountDefaults.h"

#include <QUuid>

#include "platform/ado/ValueMatch.h"
#include "platform/adsi/FileTime.h"
#include "platform/adsi/MemberTables.h"
#include "platform/adsi/embedded/AccountClasses.h"
#include "platform/adsi/embedded/Guids.h"

namespace platform::embedded {

using directory::Variant;
using directory::VariantList;

namespace {

// Each list is made once; a new object takes a copy.
const nlohmann::json& objectClasses(const QString& cls) {
    using json = nlohmann::json;
    // The classes run from the most general to the object's own, which comes last.
    static const json user = json::array({"top", "person", "organizationalPerson", "user"});
    static const json computer =
        json::array({"top", "person", "organizationalPerson", "user", "computer"});
    static const json group = json::array({"top", "group"});
    static const json unit = json::array({"top", "organizationalUnit"});
    static const json builtin = json::array({"top", "builtinDomain"});
    static const json domain = json::array({"top", "domain", "domainDNS"});
    static const json container = json::array({"top", "container"});
    if (cls == QLatin1String("user")) return user;
    if (cls == QLatin1String("computer")) return computer;
    if (cls == QLatin1String("group")) return group;
    if (cls == QLatin1String("organizationalunit")) return unit;
    if (cls == QLatin1String("builtindomain")) return builtin;
    if (cls == QLatin1String("domaindns")) return domain;
    // Any key not named above, a misspelled one included, counts as a container; categoryName
    // falls back the same way, so class and category agree.
    return container;
}

QString categoryName(const QString& cls) {
    if (cls == QLatin1String("user")) return QStringLiteral("Person");
    if (cls == QLatin1String("computer")) return QStringLiteral("Computer");
    if (cls == QLatin1String("group")) return QStringLiteral("Group");
    if (cls == QLatin1String("organizationalunit")) return QStringLiteral("Organizational-Unit");
    if (cls == QLatin1String("builtindomain")) return QStringLiteral("Builtin-Domain");
    if (cls == QLatin1String("domaindns")) return QStringLiteral("Domain-DNS");
    return QStringLiteral("Container");
}

// Attributes of an object as the defaults see them.
class AttributesTarget final : public DefaultsTarget {
  public:
    // Keeps a reference, so the Attributes must outlive the adapter; fillDefaults below uses it
    // for one call only.
    explicit AttributesTarget(Attributes& attrs) : m_attrs(attrs) {}
    bool has(std::string_view name) const override {
        return m_attrs.has(QString::fromLatin1(name.data(), qsizetype(name.size())));
    }
    void set(std::string_view name, nlohmann::json value) override {
        m_attrs.setStored(name, std::move(value));
    }

  private:
    Attributes& m_attrs;
};

}  // namespace

// In lower case like the results of categoryKey, so the two can be compared directly. The key
// "organizationalunit" gives "organizational-unit", with a hyphen, so it cannot stand in for the
// class key.
QString categoryOf(const QString& cls) {
    return categoryName(cls).toLower();
}

// Reduces the objectCategory to its short name in lower case. Of a list the first value counts; a
// missing, empty or non-text category gives an empty string.
QString categoryKey(const Attributes& attrs) {
    std::optional<Variant> category = attrs.find(QStringLiteral("objectCategory"));
    if (category && category->kind() == Variant::Kind::List && !category->toList().isEmpty())
        category = category->toList().first();
    if (!category || category->kind() != Variant::Kind::Text) return QString();
    return ado::shortCategoryName(category->toText()).toString().toLower();
}

// Does the same on decoded JSON without building Attributes first; a null pointer stands for a
// missing category. Both overloads must follow the same rules, or one object would get two
// different keys.
QString categoryKey(const nlohmann::json* category) {
    // As decoded: a text, or a list whose first value is one.
    if (category && category->is_array() && !category->empty()) category = &category->front();
    if (!category || !category->is_string()) return QString();
    return ado::shortCategoryName(QString::fromStdString(category->get<std::string>()))
        .toString()
        .toLower();
}

void fillDefaults(Attributes& attrs, const NewAccount& account) {
    AttributesTarget target(attrs);
    fillDefaults(target, account);
}

// Runs in three stages: directory attributes for objects in a domain, naming attributes for
// anything with a common name, and account attributes for users, groups and computers.
void fillDefaults(DefaultsTarget& attrs, const NewAccount& a) {
    using json = nlohmann::json;
    const auto text = [](const QString& s) { return json(s.toStdString()); };
    const bool account = isAccountClass(a.cls);
    // Local objects, and those without a domain name, get no class, category or GUID. The category
    // could not be built without the domain's name.
    if (!a.local && !a.domainDn.isEmpty()) {
        // setLasting is given a list that is static in objectClasses and therefore outlives the
        // target.
        if (!attrs.has("objectClass")) attrs.setLasting("objectClass", objectClasses(a.cls));
        if (!attrs.has("objectCategory")) {
            // "CN=%1,CN=Schema,CN=Configuration,%2" with the category's and the domain's names.
            std::string category = "CN=";
            category += categoryName(a.cls).toStdString();
            category += ",CN=Schema,CN=Configuration,";
            category += a.domainDn.toStdString();
            attrs.set("objectCategory", std::move(category));
        }
        // The double braces make a JSON object with the one key "bytes" that holds the hexadecimal
        // text, not an array of two strings.
        if (!attrs.has("objectGUID")) attrs.set("objectGUID", json{{"bytes", newRandomUuidHex()}});
    }
    if (!a.cn.isEmpty()) {
        const char* naming = a.cls == QLatin1String("organizationalunit") ? "ou"
                             : a.cls == QLatin1String("domaindns")        ? "dc"
                                                                          : "cn";
        // The common name is stored twice: under the attribute that names the class, "ou" for an
        // organizational unit for instance, and under "name".
        if (!attrs.has(naming)) attrs.set(naming, text(a.cn));
        if (!attrs.has("name")) attrs.set("name", text(a.cn));
    }
    if (!account) return;
    // Built from the account name, not the common name: a computer "PC1" gets "PC1$", a user
    // "alice" stays "alice".
    if (!attrs.has("sAMAccountName"))
        attrs.set("sAMAccountName", text(samAccountName(a.cls, a.name)));
    if (a.cls == QLatin1String("group")) {
        // Local groups of a computer are aliases; domain groups default to global security.
        if (!attrs.has("groupType")) attrs.set("groupType", a.local ? 4 : -2147483646);
        // Groups end here, as the control bits, primary group, password time and expiry below are
        // for users and computers.
        return;
    }
    const bool computer = a.cls == QLatin1String("computer");
    // A computer starts with 0x1000 (4096), a user with 0x200 (512); the disabled bit 0x2 is in
    // neither, so the account starts enabled.
    if (!attrs.has("userAccountControl"))
        attrs.set("userAccountControl",
                  int64_t(computer ? adsi::uf::WorkstationTrust : adsi::uf::NormalAccount));
    if (!attrs.has("primaryGroupID")) attrs.set("primaryGroupID", computer ? 515 : 513);
    // The creation time stands in until a password is stored, when storeHash writes the time anew.
    if (!attrs.has("pwdLastSet")) attrs.set("pwdLastSet", adsi::fileTimeNow());
    if (!attrs.has("accountExpires")) attrs.set("accountExpires", adsi::kFileTimeNever);
}

}  // namespace platform::embedded
