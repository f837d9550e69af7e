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

VariantList objectClasses(const QString& cls) {
    auto list = [](std::initializer_list<const char*> names) {
        VariantList out;
        for (const char* n : names) out.append(Variant(QString::fromLatin1(n)));
        return out;
    };
    if (cls == QLatin1String("user"))
        return list({"top", "person", "organizationalPerson", "user"});
    if (cls == QLatin1String("computer"))
        return list({"top", "person", "organizationalPerson", "user", "computer"});
    if (cls == QLatin1String("group")) return list({"top", "group"});
    if (cls == QLatin1String("organizationalunit")) return list({"top", "organizationalUnit"});
    if (cls == QLatin1String("builtindomain")) return list({"top", "builtinDomain"});
    if (cls == QLatin1String("domaindns")) return list({"top", "domain", "domainDNS"});
    return list({"top", "container"});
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

void setIfAbsent(Attributes& attrs, const QString& name, const Variant& value) {
    if (!attrs.has(name)) attrs.set(name, value);
}

}  // namespace

QString categoryOf(const QString& cls) {
    return categoryName(cls).toLower();
}

QString categoryKey(const Attributes& attrs) {
    std::optional<Variant> category = attrs.find(QStringLiteral("objectCategory"));
    if (category && category->kind() == Variant::Kind::List && !category->toList().isEmpty())
        category = category->toList().first();
    if (!category || category->kind() != Variant::Kind::Text) return QString();
    return ado::shortCategoryName(category->toText()).toString().toLower();
}

void fillDefaults(Attributes& attrs, const NewAccount& a) {
    const bool account = isAccountClass(a.cls);
    if (!a.local && !a.domainDn.isEmpty()) {
        setIfAbsent(attrs, QStringLiteral("objectClass"), Variant(objectClasses(a.cls)));
        setIfAbsent(attrs, QStringLiteral("objectCategory"),
                    Variant(QStringLiteral("CN=%1,CN=Schema,CN=Configuration,%2")
                                .arg(categoryName(a.cls), a.domainDn)));
        setIfAbsent(attrs, QStringLiteral("objectGUID"), Variant(newRandomUuid().toRfc4122()));
    }
    if (!a.cn.isEmpty()) {
        if (a.cls == QLatin1String("organizationalunit"))
            setIfAbsent(attrs, QStringLiteral("ou"), Variant(a.cn));
        else if (a.cls == QLatin1String("domaindns"))
            setIfAbsent(attrs, QStringLiteral("dc"), Variant(a.cn));
        else
            setIfAbsent(attrs, QStringLiteral("cn"), Variant(a.cn));
        setIfAbsent(attrs, QStringLiteral("name"), Variant(a.cn));
    }
    if (!account) return;
    setIfAbsent(attrs, QStringLiteral("sAMAccountName"), Variant(samAccountName(a.cls, a.name)));
    if (a.cls == QLatin1String("group")) {
        // Local groups of a computer are aliases; domain groups default to global security.
        setIfAbsent(attrs, QStringLiteral("groupType"),
                    Variant(a.local ? int32_t(4) : int32_t(-2147483646)));
        return;
    }
    const bool computer = a.cls == QLatin1String("computer");
    setIfAbsent(attrs, QStringLiteral("userAccountControl"),
                Variant(computer ? adsi::uf::WorkstationTrust : adsi::uf::NormalAccount));
    setIfAbsent(attrs, QStringLiteral("primaryGroupID"), Variant(int32_t(computer ? 515 : 513)));
    setIfAbsent(attrs, QStringLiteral("pwdLastSet"), Variant(adsi::fileTimeNow()));
    setIfAbsent(attrs, QStringLiteral("accountExpires"), Variant(adsi::kFileTimeNever));
}

}  // namespace platform::embedded
