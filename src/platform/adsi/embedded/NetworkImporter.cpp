#include "platform/adsi/embedded/NetworkImporter.h"

#include <nlohmann/json.hpp>

#include "directory/DirError.h"
#include "directory/ErrorCodes.h"
#include "platform/adsi/DistinguishedName.h"
#include "platform/adsi/FileTime.h"
#include "platform/adsi/NameRules.h"
#include "platform/adsi/embedded/AccountClasses.h"
#include "platform/adsi/embedded/AccountDefaults.h"
#include "platform/adsi/embedded/Attributes.h"
#include "platform/adsi/embedded/JsonValues.h"
#include "platform/adsi/embedded/Passwords.h"

namespace platform::embedded {

using adsi::DistinguishedName;
using directory::DirError;
using directory::Variant;
using json = nlohmann::json;
namespace err = directory::err;

namespace {

QString text(const json& o, const char* key, const QString& fallback = QString()) {
    if (!o.is_object() || !o.contains(key)) return fallback;
    if (!o[key].is_string()) invalidNetworkData(QStringLiteral("\"%1\" must be a text").arg(key));
    return QString::fromStdString(o[key].get<std::string>());
}

const json& list(const json& o, const char* key) {
    static const json empty = json::array();
    if (!o.is_object() || !o.contains(key)) return empty;
    if (!o[key].is_array()) invalidNetworkData(QStringLiteral("\"%1\" must be a list").arg(key));
    return o[key];
}

int integer(const json& o, const char* key, int fallback) {
    if (!o.is_object() || !o.contains(key)) return fallback;
    if (!o[key].is_number_integer())
        invalidNetworkData(QStringLiteral("\"%1\" must be a number").arg(key));
    return o[key].get<int>();
}

// Every attribute of every object passes these tests: names of another length are passed
// over before the slower comparison without regard to case.
bool isOneOf(const QString& name, std::initializer_list<QLatin1StringView> names) {
    for (QLatin1StringView n : names) {
        if (n.size() == name.size() && name.compare(n, Qt::CaseInsensitive) == 0) return true;
    }
    return false;
}

bool isTimeAttribute(const QString& name) {
    return isOneOf(name, {QLatin1StringView("pwdLastSet"), QLatin1StringView("lastLogon"),
                          QLatin1StringView("lastLogoff"), QLatin1StringView("accountExpires"),
                          QLatin1StringView("badPasswordTime"), QLatin1StringView("lockoutTime")});
}

bool isSecret(const QString& name) {
    return isOneOf(name, {QLatin1StringView("userPassword"), QLatin1StringView("unicodePwd"),
                          QLatin1StringView("password")});
}

Variant timeValue(const QString& name, const json& v) {
    if (v.is_string() && v.get<std::string>() == "never") return Variant(adsi::kFileTimeNever);
    Variant value = variantFromJson(v);
    if (value.kind() == Variant::Kind::Date)
        return Variant(adsi::fileTimeFromSerial(value.toDateSerial()));
    if (!value.isNumeric())
        invalidNetworkData(
            QStringLiteral("%1 must be a date or a number").arg(adsi::shownName(name)));
    return Variant(value.toInt64());
}

// Values of "attributes" (directory objects) or "properties" (machine-local objects).
Attributes readValues(const json& o, const char* key, bool directory) {
    Attributes attrs;
    if (!o.contains(key)) return attrs;
    const json& values = o[key];
    if (!values.is_object())
        invalidNetworkData(QStringLiteral("\"%1\" must be an object").arg(key));
    for (auto it = values.begin(); it != values.end(); ++it) {
        QString name = QString::fromStdString(it.key());
        if (name.isEmpty() || name.startsWith(u'$'))
            invalidNetworkData(QStringLiteral("bad name \"%1\"").arg(adsi::shownName(name)));
        if (isSecret(name))
            invalidNetworkData(
                QStringLiteral("passwords belong in \"password\", not in %1").arg(key));
        attrs.set(name, directory && isTimeAttribute(name) ? timeValue(name, it.value())
                                                           : variantFromJson(it.value()));
    }
    return attrs;
}

QString classKey(const json& o) {
    QString cls = text(o, "class").toLower();
    static const QStringList known = {QStringLiteral("user"),
                                      QStringLiteral("group"),
                                      QStringLiteral("computer"),
                                      QStringLiteral("container"),
                                      QStringLiteral("organizationalunit"),
                                      QStringLiteral("builtindomain")};
    if (!known.contains(cls))
        invalidNetworkData(QStringLiteral("unknown class \"%1\"").arg(adsi::shownName(cls)));
    return cls;
}

// A name the importer stored itself; one it cannot read back is invalid data, not a crash.
DistinguishedName parsedName(const QString& dn) {
    std::optional<DistinguishedName> parsed = DistinguishedName::parse(dn);
    if (!parsed) invalidNetworkData(QStringLiteral("bad name \"%1\"").arg(adsi::shownName(dn)));
    return *parsed;
}

void checked(const std::function<void()>& step, const QString& what) {
    try {
        step();
    } catch (const DirError& e) {
        if (e.number() == err::E_INVALID_DATA) throw;
        invalidNetworkData(adsi::shownName(what) + QStringLiteral(": ") + e.description());
    }
}

}  // namespace

void NetworkImporter::import(const json& doc, const QString& hostName) {
    if (!doc.is_object()) invalidNetworkData(QStringLiteral("the document must be an object"));
    for (const json& d : list(doc, "domains")) importDomain(d);
    if (!hostName.isEmpty() && doc.contains("joinHost")) joinHost(doc["joinHost"], hostName);
    resolveMembers();
    findControllers();
}

void NetworkImporter::importDomain(const json& d) {
    QString type = text(d, "type").toLower();
    DomainRow domain;
    ObjectRow root;
    Attributes attrs;
    if (type == QLatin1String("ad")) {
        std::optional<DistinguishedName> dn = DistinguishedName::parse(text(d, "dn"));
        if (!dn || dn->isEmpty())
            invalidNetworkData(QStringLiteral("an AD domain needs a valid \"dn\""));
        domain.isAd = true;
        domain.dn = dn->toString();
        domain.netbios = text(d, "name", dn->rdns().first().value.toUpper());
        root.cls = QStringLiteral("domaindns");
        root.rdn = dn->rdns().first().text();
        root.dn = domain.dn;
        root.pathKey = dn->key();
        root.category = categoryOf(root.cls);
        fillDefaults(attrs, {root.cls, domain.netbios, dn->rdns().first().value, domain.dn, false});
    } else if (type == QLatin1String("nt")) {
        domain.netbios = text(d, "name");
        root.cls = QStringLiteral("domain");
        root.rdn = domain.netbios;
    } else {
        invalidNetworkData(QStringLiteral("a domain's \"type\" is \"nt\" or \"ad\""));
    }
    checked([&] { adsi::checkAccountName(domain.netbios); }, QStringLiteral("domain name"));
    if (m_store.domainByName(domain.netbios))
        invalidNetworkData(
            QStringLiteral("two domains are called %1").arg(adsi::shownName(domain.netbios)));
    const json policy = d.contains("passwordPolicy") ? d["passwordPolicy"] : json::object();
    domain.minPasswordLength = integer(policy, "minLength", 0);
    domain.maxPasswordAgeDays = integer(policy, "maxAgeDays", 0);
    domain.pdc = text(d, "pdc");
    root.name = domain.netbios;
    root.scope = Scope::Directory;
    domain.id = m_store.addDomain(domain, root, attrs.toJson());
    ObjectRow stored = *m_store.row(domain.id);
    for (const json& o : list(d, "objects")) importObject(o, stored, domain);
}

void NetworkImporter::importObject(const json& o, const ObjectRow& parent,
                                   const DomainRow& domain) {
    ObjectRow r;
    r.cls = classKey(o);
    r.parent = parent.id;
    r.domain = domain.id;
    r.scope = Scope::Directory;
    Attributes attrs = readValues(o, "attributes", true);
    QString naming =
        r.cls == QLatin1String("organizationalunit") ? QStringLiteral("OU") : QStringLiteral("CN");
    QString sam = accountNameFromSam(r.cls, attrs.text(QStringLiteral("sAMAccountName")));
    QString rdnText = text(o, "rdn");
    std::optional<adsi::Rdn> rdn;
    if (!rdnText.isEmpty()) {
        rdn = DistinguishedName::parseRdn(rdnText);
        if (!rdn)
            invalidNetworkData(
                QStringLiteral("bad relative name \"%1\"").arg(adsi::shownName(rdnText)));
    }
    r.name = text(o, "name", sam.isEmpty() && rdn ? rdn->value : sam);
    if (!rdn) rdn = adsi::Rdn{naming, r.name};
    checked([&] { adsi::checkCommonName(rdn->value); }, rdn->text());
    if (isAccountClass(r.cls)) {
        checked([&] { adsi::checkAccountName(r.name); }, QStringLiteral("account name"));
        if (!claimAccountName(domain.id, r.cls, r.name))
            invalidNetworkData(QStringLiteral("two accounts of %1 are called %2")
                                   .arg(domain.netbios, adsi::shownName(r.name)));
    }
    r.rdn = rdn->text();
    if (domain.isAd) {
        DistinguishedName dn = parentDn(parent).below(DistinguishedName({*rdn}));
        r.dn = dn.toString();
        if (r.dn.size() > adsi::kMaxDnLength)
            invalidNetworkData(QStringLiteral("the name of %1 is longer than %2 characters")
                                   .arg(adsi::shownName(rdn->text()))
                                   .arg(adsi::kMaxDnLength));
        r.pathKey = dn.key();
        r.category = categoryOf(r.cls);
        if (!claim(m_pathKeys, r.pathKey))
            invalidNetworkData(QStringLiteral("%1 is there twice").arg(adsi::shownName(r.dn)));
    }
    if (r.cls == QLatin1String("user") && !o.contains("password") &&
        !attrs.has(QStringLiteral("pwdLastSet")))
        attrs.set(QStringLiteral("pwdLastSet"), Variant(int64_t(0)));
    if (r.cls == QLatin1String("computer") && o.contains("machine")) {
        const json& m = o["machine"];
        if (m.contains("management"))
            attrs.set(QStringLiteral("$management"),
                      Variant(QString::fromStdString(m["management"].dump())));
        const json policy = m.contains("passwordPolicy") ? m["passwordPolicy"] : json::object();
        attrs.set(QStringLiteral("$minPwdLength"),
                  Variant(int32_t(integer(policy, "minLength", 0))));
    }
    fillDefaults(attrs, {r.cls, r.name, rdn->value, domain.isAd ? domain.dn : QString(), false});
    // A document may give an object a category of its own; searches select on the column.
    if (domain.isAd) r.category = categoryKey(attrs);
    // The row is known as stored: no need to read it back.
    r.guid = Store::newGuid();
    checked([&] { r.id = m_store.insert(r, attrs.toJson()); }, r.rdn);
    const ObjectRow& stored = r;
    importAccountExtras(o, stored, 0);
    for (const json& child : list(o, "children")) importObject(child, stored, domain);
    if (r.cls == QLatin1String("computer") && o.contains("machine"))
        importMachine(o["machine"], stored);
}

// The import builds a store from nothing, so the names it has given out are all the names
// there are: they are kept here rather than looked up in the store for every object.
bool NetworkImporter::claim(QSet<QString>& taken, const QString& key) {
    const qsizetype before = taken.size();
    taken.insert(key);
    return taken.size() > before;
}

bool NetworkImporter::claimAccountName(int64_t domain, const QString& cls, const QString& name) {
    return claim(m_accountNames, QString::number(domain) + u'/' + rivalClasses(cls).join(u',') +
                                     u'/' + foldKey(name));
}

const DistinguishedName& NetworkImporter::parentDn(const ObjectRow& parent) {
    // Siblings arrive one after another: their parent's name is parsed once for all of them.
    if (m_parentId != parent.id || !m_parentDn) {
        m_parentDn = parsedName(parent.dn);
        m_parentId = parent.id;
    }
    return *m_parentDn;
}

void NetworkImporter::importAccountExtras(const json& o, const ObjectRow& row, int64_t computer) {
    if (o.contains("password")) {
        if (row.cls != QLatin1String("user"))
            invalidNetworkData(QStringLiteral("only users have a password"));
        if (!o["password"].is_string()) invalidNetworkData(QStringLiteral("a password is a text"));
        m_store.setSecret(row.id, m_store.hashPassword(text(o, "password")));
    }
    if (o.contains("members")) {
        if (row.cls != QLatin1String("group"))
            invalidNetworkData(QStringLiteral("only groups have members"));
        PendingMembers p{row.id, row.name, row.domain, computer, {}};
        for (const json& m : list(o, "members")) {
            if (!m.is_string()) invalidNetworkData(QStringLiteral("members are texts"));
            p.references.push_back(QString::fromStdString(m.get<std::string>()));
        }
        m_pending.push_back(std::move(p));
    }
}

int64_t NetworkImporter::importLocal(const json& o, const QString& cls, const ObjectRow& parent) {
    ObjectRow r;
    r.cls = cls;
    r.parent = parent.id;
    r.domain = parent.domain;
    r.scope = Scope::Local;
    r.name = text(o, "name",
                  cls == QLatin1String("fileservice") ? QStringLiteral("LanmanServer") : QString());
    if (r.name.trimmed().isEmpty())
        invalidNetworkData(QStringLiteral("a %1 needs a name").arg(cls));
    r.rdn = r.name;
    const bool account = cls == QLatin1String("user") || cls == QLatin1String("group");
    Attributes attrs = readValues(o, account ? "attributes" : "properties", account);
    if (account) {
        checked([&] { adsi::checkAccountName(r.name); }, QStringLiteral("account name"));
        if (cls == QLatin1String("user") && !o.contains("password") &&
            !attrs.has(QStringLiteral("pwdLastSet")))
            attrs.set(QStringLiteral("pwdLastSet"), Variant(int64_t(0)));
        fillDefaults(attrs, {cls, r.name, QString(), QString(), true});
        for (const QString& rival : rivalClasses(cls)) {
            if (m_store.child(parent.id, Scope::Local, foldKey(r.name), rival))
                invalidNetworkData(QStringLiteral("two local accounts are called %1")
                                       .arg(adsi::shownName(r.name)));
        }
    }
    if (o.contains("canPause"))
        attrs.set(QStringLiteral("$canPause"), variantFromJson(o["canPause"]));
    if (o.contains("canStop")) attrs.set(QStringLiteral("$canStop"), variantFromJson(o["canStop"]));
    if (o.contains("deniedProperties"))
        attrs.set(QStringLiteral("$denied"), variantFromJson(o["deniedProperties"]));
    if (o.contains("folders")) attrs.set(QStringLiteral("$folders"), variantFromJson(o["folders"]));
    if (o.contains("fileSystem"))
        attrs.set(QStringLiteral("$fileSystem"), variantFromJson(o["fileSystem"]));
    checked([&] { r.id = m_store.insert(r, attrs.toJson()); }, r.name);
    if (account) importAccountExtras(o, *m_store.row(r.id), parent.id);
    return r.id;
}

void NetworkImporter::importMachine(const json& m, const ObjectRow& computer) {
    for (const json& u : list(m, "users")) importLocal(u, QStringLiteral("user"), computer);
    for (const json& g : list(m, "groups")) importLocal(g, QStringLiteral("group"), computer);
    for (const json& s : list(m, "services")) importLocal(s, QStringLiteral("service"), computer);
    if (m.contains("fileService")) {
        const json& fs = m["fileService"];
        ObjectRow service = *m_store.row(importLocal(fs, QStringLiteral("fileservice"), computer));
        for (const json& s : list(fs, "shares"))
            importLocal(s, QStringLiteral("fileshare"), service);
        for (const json& s : list(fs, "sessions"))
            importLocal(s, QStringLiteral("session"), service);
        for (const json& r : list(fs, "resources"))
            importLocal(r, QStringLiteral("resource"), service);
    }
    for (const json& q : list(m, "printQueues")) {
        ObjectRow queue = *m_store.row(importLocal(q, QStringLiteral("printqueue"), computer));
        for (const json& j : list(q, "jobs")) importLocal(j, QStringLiteral("printjob"), queue);
    }
}

int64_t NetworkImporter::resolveMember(const PendingMembers& p, const QString& ref) {
    const QStringList accounts = {QStringLiteral("user"), QStringLiteral("group"),
                                  QStringLiteral("computer")};
    qsizetype slash = ref.indexOf(u'\\');
    if (slash > 0) {
        std::optional<DomainRow> d = m_store.domainByName(ref.left(slash));
        if (d) {
            if (auto row = m_store.account(d->id, accounts, ref.mid(slash + 1))) return row->id;
        }
    } else if (ref.contains(u'=')) {
        std::optional<DistinguishedName> dn = DistinguishedName::parse(ref);
        if (dn) {
            if (auto row = m_store.byPathKey(dn->key())) return row->id;
        }
    } else {
        if (p.computer) {
            for (const QString& cls : {QStringLiteral("user"), QStringLiteral("group")}) {
                if (auto row = m_store.child(p.computer, Scope::Local, foldKey(ref), cls))
                    return row->id;
            }
        }
        if (auto row = m_store.account(p.domain, accounts, ref)) return row->id;
    }
    invalidNetworkData(QStringLiteral("group %1 has an unknown member \"%2\"")
                           .arg(adsi::shownName(p.groupName), adsi::shownName(ref)));
}

void NetworkImporter::resolveMembers() {
    for (const PendingMembers& p : m_pending) {
        for (const QString& ref : p.references) {
            int64_t member = resolveMember(p, ref);
            if (!m_store.isMember(p.group, member)) m_store.addMember(p.group, member);
        }
    }
    m_pending.clear();
}

void NetworkImporter::findControllers() {
    for (const DomainRow& d : m_store.domains()) {
        if (!d.pdc.isEmpty() || !d.isAd) continue;
        auto ou = m_store.child(d.id, Scope::Directory, QStringLiteral("ou=domain controllers"));
        if (!ou) continue;
        auto computers = m_store.children(ou->id, Scope::Directory, {QStringLiteral("computer")});
        if (auto first = computers->next()) {
            Statement s(m_store.db(), "UPDATE domains SET pdc = ? WHERE id = ?");
            s.bind(1, first->name).bind(2, d.id).run();
        }
    }
}

void NetworkImporter::joinHost(const json& join, const QString& hostName) {
    std::optional<DomainRow> d = m_store.domainByName(text(join, "domain"));
    if (!d) invalidNetworkData(QStringLiteral("\"joinHost\" names an unknown domain"));
    try {
        adsi::checkAccountName(hostName);
    } catch (const DirError&) {
        return;  // a host name no domain would take stays out of the network
    }
    if (m_store.computerAnywhere(hostName)) return;
    ObjectRow parent = *m_store.row(d->id);
    QString container = text(join, "container");
    if (!container.isEmpty() && d->isAd) {
        std::optional<DistinguishedName> rel = DistinguishedName::parse(container);
        if (!rel) invalidNetworkData(QStringLiteral("\"joinHost\" has a bad container"));
        auto row = m_store.byPathKey(parsedName(d->dn).below(*rel).key());
        if (!row)
            invalidNetworkData(QStringLiteral("\"joinHost\" names a container the domain lacks"));
        parent = *row;
    }
    json computer = join.contains("template") ? join["template"] : json::object();
    computer["class"] = "computer";
    computer["name"] = hostName.toStdString();
    computer.erase("rdn");
    if (computer.contains("attributes")) computer["attributes"].erase("sAMAccountName");
    importObject(computer, parent, *d);
}

}  // namespace platform::embedded
