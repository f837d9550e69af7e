#include "platform/adsi/embedded/NetworkImporter.h"

#include <QScopeGuard>
#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string_view>
#include <thread>
#include <utility>

#include "directory/DirError.h"
#include "directory/ErrorCodes.h"
#include "platform/adsi/DistinguishedName.h"
#include "platform/adsi/FileTime.h"
#include "platform/adsi/NameRules.h"
#include "platform/adsi/embedded/AccountClasses.h"
#include "platform/adsi/embedded/AccountDefaults.h"
#include "platform/adsi/embedded/AttributeDraft.h"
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
    const json* v = jsonMember(o, key);
    if (!v) return fallback;
    if (!v->is_string()) invalidNetworkData(QStringLiteral("\"%1\" must be a text").arg(key));
    return QString::fromStdString(*v->get_ptr<const json::string_t*>());
}

const json& list(const json& o, const char* key) {
    static const json empty = json::array();
    const json* v = jsonMember(o, key);
    if (!v) return empty;
    if (!v->is_array()) invalidNetworkData(QStringLiteral("\"%1\" must be a list").arg(key));
    return *v;
}

int integer(const json& o, const char* key, int fallback) {
    const json* v = jsonMember(o, key);
    if (!v) return fallback;
    if (!v->is_number_integer())
        invalidNetworkData(QStringLiteral("\"%1\" must be a number").arg(key));
    return v->get<int>();
}

bool sameAsciiLetters(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; };
               return lower(x) == lower(y);
           });
}

// Every attribute of every object passes these tests, which compare without regard to case
// as QString does; names of ASCII letters alone (nearly all) without making one.
bool isOneOf(std::string_view name, std::initializer_list<std::string_view> names) {
    const bool ascii = std::all_of(name.begin(), name.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii) {
        return std::any_of(names.begin(), names.end(),
                           [&](std::string_view n) { return sameAsciiLetters(n, name); });
    }
    const QString text = QString::fromUtf8(name.data(), qsizetype(name.size()));
    return std::any_of(names.begin(), names.end(), [&](std::string_view n) {
        return qsizetype(n.size()) == text.size() &&
               text.compare(QLatin1StringView(n.data(), qsizetype(n.size())),
                            Qt::CaseInsensitive) == 0;
    });
}

bool isTimeAttribute(std::string_view name) {
    return isOneOf(name, {"pwdLastSet", "lastLogon", "lastLogoff", "accountExpires",
                          "badPasswordTime", "lockoutTime"});
}

bool isSecret(std::string_view name) {
    return isOneOf(name, {"userPassword", "unicodePwd", "password"});
}

// The cores the helper threads are counted by. The system is asked once: it reads the count
// from a file each time, which cost a small import more than some of its objects.
unsigned cores() {
    static const unsigned count = std::max(1u, std::thread::hardware_concurrency());
    return count;
}

// Objects are prepared on several threads at once; dates go through the C library's local
// time, whose time-zone state is one for the process: one date at a time.
std::mutex& dates() {
    static std::mutex mutex;
    return mutex;
}

Variant timeValue(const QString& name, const json& v) {
    if (v.is_string() && v.get<std::string>() == "never") return Variant(adsi::kFileTimeNever);
    const std::lock_guard one(dates());
    Variant value = variantFromJson(v);
    if (value.kind() == Variant::Kind::Date)
        return Variant(adsi::fileTimeFromSerial(value.toDateSerial()));
    if (!value.isNumeric())
        invalidNetworkData(
            QStringLiteral("%1 must be a date or a number").arg(adsi::shownName(name)));
    return Variant(value.toInt64());
}

// Whether the stored form of a value of the document (jsonFromVariant of variantFromJson of
// it) differs from the value itself: only dates and bytes do. Refuses what variantFromJson
// refuses where it comes first, in the same order.
bool needsConversion(const json& v) {
    switch (v.type()) {
        case json::value_t::null:
        case json::value_t::boolean:
        case json::value_t::number_integer:
        case json::value_t::number_float:
        case json::value_t::string:
            return false;
        case json::value_t::number_unsigned:
            if (v.get<uint64_t>() > uint64_t(INT64_MAX))
                invalidNetworkData(QStringLiteral("number out of range"));
            return false;
        case json::value_t::array:
            return std::any_of(v.begin(), v.end(), needsConversion);
        default:
            return true;
    }
}

// A value of the document into the attributes in its stored form.
void storeValue(AttributeDraft& attrs, std::string_view name, const json& v) {
    if (needsConversion(v)) {
        const std::lock_guard one(dates());
        attrs.set(name, jsonFromVariant(variantFromJson(v)));
    } else {
        attrs.refer(name, v);
    }
}

// Values of "attributes" (directory objects) or "properties" (machine-local objects).
void readValues(const json& o, const char* key, bool directory, AttributeDraft& attrs) {
    const json* given = jsonMember(o, key);
    if (!given) return;
    if (!given->is_object())
        invalidNetworkData(QStringLiteral("\"%1\" must be an object").arg(key));
    for (const auto& [name, value] : *given->get_ptr<const json::object_t*>()) {
        if (name.empty() || name.front() == '$')
            invalidNetworkData(QStringLiteral("bad name \"%1\"")
                                   .arg(adsi::shownName(QString::fromStdString(name))));
        if (isSecret(name))
            invalidNetworkData(
                QStringLiteral("passwords belong in \"password\", not in %1").arg(key));
        if (directory && isTimeAttribute(name))
            attrs.set(name, jsonFromVariant(timeValue(QString::fromStdString(name), value)));
        else
            storeValue(attrs, name, value);
    }
}

// A relative name such as "CN=User 1" whose value needs no escape, read without the parser:
// DistinguishedName::parseRdn would read it the same, and Rdn::text() would write it back as
// it is. nullopt for every other text, which goes to the parser.
std::optional<adsi::Rdn> plainRdn(const QString& text) {
    const qsizetype eq = text.indexOf(u'=');
    if (eq <= 0 || eq + 1 >= text.size() || text.size() > adsi::kMaxDnLength) return std::nullopt;
    for (qsizetype i = 0; i < eq; ++i) {
        const char16_t c = text[i].unicode();
        const bool letterOrDigit =
            (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
        if (!letterOrDigit && c != u'-' && c != u'.') return std::nullopt;
    }
    const char16_t first = text[eq + 1].unicode();
    if (first == u' ' || first == u'#' || text.back() == u' ') return std::nullopt;
    for (qsizetype i = eq + 1; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c == 0 || c == u',' || c == u'+' || c == u'"' || c == u'\\' || c == u'<' || c == u'>' ||
            c == u';' || c == u'=' || c == u'/')
            return std::nullopt;
    }
    return adsi::Rdn{text.left(eq), text.mid(eq + 1)};
}

// The account name an object's attributes give, as Attributes::text reads it.
QString givenText(const AttributeDraft& attrs, std::string_view name) {
    const json* v = attrs.find(name);
    return v && v->is_string() ? QString::fromStdString(*v->get_ptr<const json::string_t*>())
                               : QString();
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

void NetworkImporter::import(DescriptionBytes& bytes, const DescriptionHeaders* headers,
                             const QString& hostName) {
    ImportEvents events(
        [](const ImportEvent& e) { return prepareObject(e.dom, e.domain->isAd, e.domain->dn); },
        std::min(cores() - 1, kHelpers));
    const bool aside = bytes.size() > kReadAside;
    std::jthread reader;
    if (aside) {
        reader = std::jthread([&] { readEvents(bytes, headers, events, true); });
    } else {
        readEvents(bytes, headers, events, false);
    }
    // Whatever ends the import, the reader stops before it is joined.
    const auto stopReading = qScopeGuard([&] { events.stop(); });
    if (m_progress) {
        m_objectsTotal = headers ? headers->objects : 0;
        m_progress(0, m_objectsTotal);
    }
    for (;;) {
        ImportEvent& e = events.front();
        if (e.kind == ImportEvent::Kind::End) {
            const nlohmann::json doc = std::move(e.dom);
            events.pop();
            events.stop();
            finish(doc, hostName);
            return;
        }
        take(e);
        events.pop();
    }
}

void NetworkImporter::take(ImportEvent& e) {
    switch (e.kind) {
        case ImportEvent::Kind::OpenDomain:
            importDomain(e.dom);
            return;
        case ImportEvent::Kind::CloseDomain:
            m_open.clear();
            return;
        case ImportEvent::Kind::OpenObject:
            openObject(e.dom);
            return;
        case ImportEvent::Kind::CloseObject:
            if (e.opened) {
                ObjectRow r = std::move(m_open.back());
                m_open.pop_back();
                closeObject(e.dom, std::move(r), std::move(e.prepared));
            } else {
                importObject(e.dom, m_open.back(), m_domain, std::move(e.prepared));
            }
            return;
        case ImportEvent::Kind::Failure:
            std::rethrow_exception(e.failure);
        case ImportEvent::Kind::Restart:
            throw DescriptionNeedsHeaders();
        case ImportEvent::Kind::End:
            return;
    }
}

void NetworkImporter::finish(const json& doc, const QString& hostName) {
    if (!doc.is_object()) invalidNetworkData(QStringLiteral("the document must be an object"));
    (void)list(doc, "domains");
    if (m_progress) m_progress(m_objectsTotal, m_objectsTotal);
    store();
    // Every object of the document is in: what follows looks objects up by name, and the
    // store's indexes answer for every name given out, so the hashes of them go.
    m_allStored = true;
    m_accountNames.clear();
    m_pathKeys.clear();
    m_children.clear();
    const json* join = hostName.isEmpty() ? nullptr : jsonMember(doc, "joinHost");
    if (join) joinHost(*join, hostName);
    resolveMembers();
    findControllers();
    storePasswords();
    store();  // every object is in
}

void NetworkImporter::importDomain(const json& d) {
    QString type = text(d, "type").toLower();
    DomainRow domain;
    ObjectRow root;
    AttributeDraft attrs;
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
    if (store().domainByName(domain.netbios))
        invalidNetworkData(
            QStringLiteral("two domains are called %1").arg(adsi::shownName(domain.netbios)));
    const json policy = d.contains("passwordPolicy") ? d["passwordPolicy"] : json::object();
    domain.minPasswordLength = integer(policy, "minLength", 0);
    domain.maxPasswordAgeDays = integer(policy, "maxAgeDays", 0);
    domain.pdc = text(d, "pdc");
    root.name = domain.netbios;
    root.scope = Scope::Directory;
    domain.id = store().addDomain(domain, root, attrs.toJson());
    m_nextId = 0;  // taken from the store again
    (void)list(d, "objects");
    m_domain = domain;
    m_open.assign(1, *store().row(domain.id));
}

PreparedObject NetworkImporter::prepareObject(const json& o, bool isAd, const QString& domainDn) {
    PreparedObject p;
    AttributeDraft attrs;
    std::optional<adsi::Rdn> rdn;
    try {
        p.cls = classKey(o);
        readValues(o, "attributes", true, attrs);
        QString naming = p.cls == QLatin1String("organizationalunit") ? QStringLiteral("OU")
                                                                      : QStringLiteral("CN");
        QString sam = accountNameFromSam(p.cls, givenText(attrs, "sAMAccountName"));
        QString rdnText = text(o, "rdn");
        bool plain = false;  // rdnText is the relative name as Rdn::text() writes it
        if (!rdnText.isEmpty()) {
            rdn = plainRdn(rdnText);
            plain = rdn.has_value();
            if (!rdn) rdn = DistinguishedName::parseRdn(rdnText);
            if (!rdn)
                invalidNetworkData(
                    QStringLiteral("bad relative name \"%1\"").arg(adsi::shownName(rdnText)));
        }
        p.name = text(o, "name", sam.isEmpty() && rdn ? rdn->value : sam);
        if (!rdn) rdn = adsi::Rdn{naming, p.name};
        p.rdn = plain ? rdnText : rdn->text();
        checked([&] { adsi::checkCommonName(rdn->value); }, p.rdn);
        if (isAccountClass(p.cls))
            checked([&] { adsi::checkAccountName(p.name); }, QStringLiteral("account name"));
        // A plain name's key is its folded text (its type is ASCII, its value needs no escape).
        if (isAd) p.rdnKey = plain ? rdnText.toCaseFolded() : rdn->key();
    } catch (...) {
        p.early = std::current_exception();
        return p;
    }
    try {
        if (p.cls == QLatin1String("user") && !o.contains("password") && !attrs.has("pwdLastSet"))
            attrs.set("pwdLastSet", int64_t(0));
        if (p.cls == QLatin1String("computer") && o.contains("machine")) {
            const json& m = o["machine"];
            if (m.contains("management")) attrs.set("$management", m["management"].dump());
            const json policy = m.contains("passwordPolicy") ? m["passwordPolicy"] : json::object();
            attrs.set("$minPwdLength", integer(policy, "minLength", 0));
        }
        const bool ownCategory = attrs.has("objectCategory");
        fillDefaults(attrs, {p.cls, p.name, rdn->value, isAd ? domainDn : QString(), false});
        // A document may give an object a category of its own; searches select on the column.
        // (The default one's short name is the class's category.)
        if (isAd)
            p.category =
                ownCategory ? categoryKey(attrs.find("objectCategory")) : categoryOf(p.cls);
        p.guid = Store::newGuid();
        p.attrs = attrs.toJson();
    } catch (...) {
        p.late = std::current_exception();
    }
    return p;
}

void NetworkImporter::importObject(const json& o, const ObjectRow& parent, const DomainRow& domain,
                                   std::optional<PreparedObject> prepared) {
    PreparedObject p = prepared ? std::move(*prepared) : prepareObject(o, domain.isAd, domain.dn);
    if (p.early) std::rethrow_exception(p.early);
    ObjectRow r;
    r.parent = parent.id;
    r.domain = domain.id;
    r.scope = Scope::Directory;
    r.rdn = p.rdn;
    if (isAccountClass(p.cls) && !claimAccountName(domain.id, p.cls, p.name))
        invalidNetworkData(QStringLiteral("two accounts of %1 are called %2")
                               .arg(domain.netbios, adsi::shownName(p.name)));
    if (domain.isAd) placeInTree(r, p.rdnKey, parent, false);
    storeObject(o, r, p, domain);
}

void NetworkImporter::placeInTree(ObjectRow& r, const QString& rdnKey, const ObjectRow& parent,
                                  bool container) {
    // The parent's name and key are as DistinguishedName writes them (the importer
    // stored them): this object's are its relative name's put in front.
    r.dn = r.rdn + u',' + parent.dn;
    if (r.dn.size() > adsi::kMaxDnLength)
        invalidNetworkData(QStringLiteral("the name of %1 is longer than %2 characters")
                               .arg(adsi::shownName(r.rdn))
                               .arg(adsi::kMaxDnLength));
    r.pathKey = parent.pathKey + rdnKey + u',';
    // The store's unique index refuses an object's path key given out before, as the object
    // is stored. A container opened before its children has its key claimed here too, so
    // that a second one is refused by its own name, before its children are stored.
    const QString& key = r.pathKey;
    if (container && !claim(m_pathKeys, key, [&] { return store().byPathKey(key).has_value(); }))
        invalidNetworkData(QStringLiteral("%1 is there twice").arg(adsi::shownName(r.dn)));
}

void NetworkImporter::storeObject(const json& o, ObjectRow& r, PreparedObject& p,
                                  const DomainRow& domain) {
    if (p.late) std::rethrow_exception(p.late);
    r.cls = std::move(p.cls);
    r.name = std::move(p.name);
    r.category = std::move(p.category);
    // The row is known as stored: no need to read it back.
    r.guid = std::move(p.guid);
    checked([&] { insert(r, std::move(p.attrs), r.rdn); }, r.rdn);
    objectDone();
    const ObjectRow& stored = r;
    importAccountExtras(o, stored, 0);
    for (const json& child : list(o, "children")) importObject(child, stored, domain);
    if (r.cls == QLatin1String("computer") && o.contains("machine"))
        importMachine(o["machine"], stored);
}

void NetworkImporter::openObject(const json& naming) {
    const ObjectRow& parent = m_open.back();
    ObjectRow r;
    r.id = takeId();
    r.parent = parent.id;
    r.domain = m_domain.id;
    r.scope = Scope::Directory;
    if (m_domain.isAd) {
        // Named by its relative name when it has one (a reader of one pass made sure it has),
        // else as the whole object would be.
        const QString given = text(naming, "rdn");
        QString rdnKey;
        if (!given.isEmpty()) {
            std::optional<adsi::Rdn> rdn = plainRdn(given);
            const bool plain = rdn.has_value();
            if (!rdn) rdn = DistinguishedName::parseRdn(given);
            if (!rdn)
                invalidNetworkData(
                    QStringLiteral("bad relative name \"%1\"").arg(adsi::shownName(given)));
            r.rdn = plain ? given : rdn->text();
            rdnKey = plain ? given.toCaseFolded() : rdn->key();
        } else {
            PreparedObject p = prepareObject(naming, true, m_domain.dn);
            if (p.early) std::rethrow_exception(p.early);
            r.rdn = p.rdn;
            rdnKey = p.rdnKey;
        }
        placeInTree(r, rdnKey, parent, true);
    }
    m_open.push_back(std::move(r));
}

void NetworkImporter::closeObject(const json& o, ObjectRow r, PreparedObject p) {
    if (p.early) std::rethrow_exception(p.early);
    if (m_domain.isAd && p.rdn != r.rdn)
        invalidNetworkData(QStringLiteral("%1 is named twice").arg(adsi::shownName(r.dn)));
    r.rdn = p.rdn;
    if (isAccountClass(p.cls) && !claimAccountName(m_domain.id, p.cls, p.name))
        invalidNetworkData(QStringLiteral("two accounts of %1 are called %2")
                               .arg(m_domain.netbios, adsi::shownName(p.name)));
    storeObject(o, r, p, m_domain);
}

void NetworkImporter::objectDone() {
    ++m_objectsDone;
    // Often enough for a line on a terminal, seldom enough to cost nothing.
    constexpr uint64_t kEvery = 1024;
    if (m_progress && m_objectsDone % kEvery == 0 && m_objectsDone < m_objectsTotal)
        m_progress(m_objectsDone, m_objectsTotal);
}

// The import builds a store from nothing, so the names it has given out are all the names
// there are: their hashes are kept here rather than every name looked up in the store.
bool NetworkImporter::claim(KeySet& taken, const QString& key,
                            const std::function<bool()>& storedBefore) {
    if (m_allStored) return !storedBefore();
    return taken.insert(key) || !storedBefore();
}

bool NetworkImporter::claimAccountName(int64_t domain, const QString& cls, const QString& name) {
    // Classes that rival each other for a name share their first rival ("user" for users
    // and groups).
    const QStringList rivals = rivalClasses(cls);
    return claim(m_accountNames, childKey(domain, Scope::Directory, rivals.first(), foldKey(name)),
                 [&] { return store().account(domain, rivals, name).has_value(); });
}

bool NetworkImporter::claimChild(const ObjectRow& r, const QString& uniq) {
    const QString rdnKey = foldKey(r.rdn);
    return claim(m_children, childKey(r.parent, r.scope, uniq, rdnKey),
                 [&] { return hasChild(r.parent, r.scope, uniq, rdnKey); });
}

bool NetworkImporter::hasChild(int64_t parent, Scope scope, const QString& uniq,
                               const QString& rdnKey) {
    Statement s(store().db(),
                "SELECT 1 FROM objects WHERE parent = ? AND scope = ? AND uniq = ? AND "
                "rdn_key = ?");
    s.bind(1, parent).bind(2, int64_t(scope)).bind(3, uniq).bind(4, rdnKey);
    return s.step();
}

int64_t NetworkImporter::takeId() {
    if (m_nextId == 0) {
        Statement last(store().db(), "SELECT COALESCE(MAX(id), 0) FROM objects");
        m_nextId = last.step() ? last.integer(0) + 1 : 1;
    }
    return m_nextId++;
}

QString NetworkImporter::childKey(int64_t parent, Scope scope, const QString& uniq,
                                  const QString& rdnKey) {
    // The columns of the store's unique index objects_child, in a text no two rows share.
    QString key;
    key.reserve(6 + uniq.size() + rdnKey.size());
    for (int shift = 0; shift < 64; shift += 16) key.append(QChar(char16_t(parent >> shift)));
    key.append(QChar(char16_t(scope))).append(uniq).append(QChar(u'\0')).append(rdnKey);
    return key;
}

int64_t NetworkImporter::insert(ObjectRow& r, std::string attrs, const QString& what) {
    // The store's unique indexes refuse a second child of the same name, or a path key given
    // out before, as the writer stores the row. Machine-local objects keep their keys here
    // as well: their accounts' names rival across classes, which no index says.
    if (r.scope == Scope::Local && !claimChild(r, r.cls.toLower()))
        throw DirError(err::E_ADS_OBJECT_EXISTS);
    // A container opened before its children has its id from then.
    if (r.id == 0) r.id = takeId();
    m_writer.add(r, std::move(attrs), what);
    return r.id;
}

Store& NetworkImporter::store() {
    m_writer.flush();
    return m_store;
}

void NetworkImporter::importAccountExtras(const json& o, const ObjectRow& row, int64_t computer) {
    if (o.contains("password")) {
        if (row.cls != QLatin1String("user"))
            invalidNetworkData(QStringLiteral("only users have a password"));
        if (!o["password"].is_string()) invalidNetworkData(QStringLiteral("a password is a text"));
        m_passwords.push_back({row.id, text(o, "password")});
        if (m_passwords.size() >= kPasswordBatch) hashPasswords(false);
    }
    if (o.contains("members")) {
        if (row.cls != QLatin1String("group"))
            invalidNetworkData(QStringLiteral("only groups have members"));
        PendingMembers p{row.id, row.name, row.domain, computer, {}};
        for (const json& m : list(o, "members")) {
            if (!m.is_string()) invalidNetworkData(QStringLiteral("members are texts"));
            p.references.push_back(QString::fromStdString(m.get<std::string>()));
        }
        m_pending.add(p);
    }
}

ObjectRow NetworkImporter::importLocal(const json& o, const QString& cls, const ObjectRow& parent) {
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
    AttributeDraft attrs;
    readValues(o, account ? "attributes" : "properties", account, attrs);
    if (account) {
        checked([&] { adsi::checkAccountName(r.name); }, QStringLiteral("account name"));
        if (cls == QLatin1String("user") && !o.contains("password") && !attrs.has("pwdLastSet"))
            attrs.set("pwdLastSet", int64_t(0));
        fillDefaults(attrs, {cls, r.name, QString(), QString(), true});
        const QString key = foldKey(r.name);
        for (const QString& rival : rivalClasses(cls)) {
            if ((m_allStored ||
                 m_children.contains(childKey(parent.id, Scope::Local, rival, key))) &&
                hasChild(parent.id, Scope::Local, rival, key))
                invalidNetworkData(QStringLiteral("two local accounts are called %1")
                                       .arg(adsi::shownName(r.name)));
        }
    }
    // The store's notes on the object, under names no attribute of the document can have.
    for (const auto& [given, note] : {std::pair{"canPause", "$canPause"},
                                      {"canStop", "$canStop"},
                                      {"deniedProperties", "$denied"},
                                      {"folders", "$folders"},
                                      {"fileSystem", "$fileSystem"}}) {
        if (const json* v = jsonMember(o, given)) storeValue(attrs, note, *v);
    }
    checked([&] { insert(r, attrs.toJson(), r.name); }, r.name);
    if (account) importAccountExtras(o, r, parent.id);
    return r;
}

void NetworkImporter::importMachine(const json& m, const ObjectRow& computer) {
    for (const json& u : list(m, "users")) importLocal(u, QStringLiteral("user"), computer);
    for (const json& g : list(m, "groups")) importLocal(g, QStringLiteral("group"), computer);
    for (const json& s : list(m, "services")) importLocal(s, QStringLiteral("service"), computer);
    if (m.contains("fileService")) {
        const json& fs = m["fileService"];
        const ObjectRow service = importLocal(fs, QStringLiteral("fileservice"), computer);
        for (const json& s : list(fs, "shares"))
            importLocal(s, QStringLiteral("fileshare"), service);
        for (const json& s : list(fs, "sessions"))
            importLocal(s, QStringLiteral("session"), service);
        for (const json& r : list(fs, "resources"))
            importLocal(r, QStringLiteral("resource"), service);
    }
    for (const json& q : list(m, "printQueues")) {
        const ObjectRow queue = importLocal(q, QStringLiteral("printqueue"), computer);
        for (const json& j : list(q, "jobs")) importLocal(j, QStringLiteral("printjob"), queue);
    }
}

void NetworkImporter::storePasswords() {
    hashPasswords(true);
}

void NetworkImporter::hashPasswords(bool atEnd) {
    // A hash at the interactive cost takes some tens of milliseconds and 12 MB: the demo
    // network's thirty would hold up the first start for a second one after the other.
    // They are made a few at a time, on as many threads, and stored in the order given.
    const size_t n = m_passwords.size();
    std::vector<std::string> hashes(n);
    std::atomic<size_t> next{0};
    std::mutex failed;
    std::exception_ptr failure;
    const auto work = [&] {
        for (size_t i = next++; i < n; i = next++) {
            try {
                hashes[i] = m_store.hashPassword(m_passwords[i].second);
            } catch (...) {
                const std::lock_guard lock(failed);
                if (!failure) failure = std::current_exception();
            }
        }
    };
    {
        const size_t helpers =
            std::min<size_t>({n, size_t(cores()), kHashingThreads}) - std::min<size_t>(n, 1);
        std::vector<std::jthread> pool;
        for (size_t t = 0; t < helpers; ++t) pool.emplace_back(work);
        work();
    }  // joined
    if (failure) std::rethrow_exception(failure);
    for (size_t i = 0; i < n; ++i) {
        // Each user's row is before its hash in the writer's queue.
        if (atEnd)
            store().setSecret(m_passwords[i].first, hashes[i]);
        else
            m_writer.addSecret(m_passwords[i].first, std::move(hashes[i]));
    }
    m_passwords.clear();
}

int64_t NetworkImporter::resolveMember(const PendingMembers& p, const QString& ref) {
    const QStringList accounts = {QStringLiteral("user"), QStringLiteral("group"),
                                  QStringLiteral("computer")};
    qsizetype slash = ref.indexOf(u'\\');
    if (slash > 0) {
        std::optional<DomainRow> d = store().domainByName(ref.left(slash));
        if (d) {
            if (auto row = store().account(d->id, accounts, ref.mid(slash + 1))) return row->id;
        }
    } else if (ref.contains(u'=')) {
        std::optional<DistinguishedName> dn = DistinguishedName::parse(ref);
        if (dn) {
            if (auto row = store().byPathKey(dn->key())) return row->id;
        }
    } else {
        if (p.computer) {
            for (const QString& cls : {QStringLiteral("user"), QStringLiteral("group")}) {
                if (auto row = store().child(p.computer, Scope::Local, foldKey(ref), cls))
                    return row->id;
            }
        }
        if (auto row = store().account(p.domain, accounts, ref)) return row->id;
    }
    invalidNetworkData(QStringLiteral("group %1 has an unknown member \"%2\"")
                           .arg(adsi::shownName(p.groupName), adsi::shownName(ref)));
}

void NetworkImporter::resolveMembers() {
    m_pending.forEach([&](const PendingMembers& p) {
        for (const QString& ref : p.references) {
            int64_t member = resolveMember(p, ref);
            if (!store().isMember(p.group, member)) store().addMember(p.group, member);
        }
    });
}

void NetworkImporter::findControllers() {
    for (const DomainRow& d : store().domains()) {
        if (!d.pdc.isEmpty() || !d.isAd) continue;
        auto ou = store().child(d.id, Scope::Directory, QStringLiteral("ou=domain controllers"));
        if (!ou) continue;
        auto computers = store().children(ou->id, Scope::Directory, {QStringLiteral("computer")});
        if (auto first = computers->next()) {
            Statement s(store().db(), "UPDATE domains SET pdc = ? WHERE id = ?");
            s.bind(1, first->name).bind(2, d.id).run();
        }
    }
}

void NetworkImporter::joinHost(const json& join, const QString& hostName) {
    std::optional<DomainRow> d = store().domainByName(text(join, "domain"));
    if (!d) invalidNetworkData(QStringLiteral("\"joinHost\" names an unknown domain"));
    try {
        adsi::checkAccountName(hostName);
    } catch (const DirError&) {
        return;  // a host name no domain would take stays out of the network
    }
    if (store().computerAnywhere(hostName)) return;
    ObjectRow parent = *store().row(d->id);
    QString container = text(join, "container");
    if (!container.isEmpty() && d->isAd) {
        std::optional<DistinguishedName> rel = DistinguishedName::parse(container);
        if (!rel) invalidNetworkData(QStringLiteral("\"joinHost\" has a bad container"));
        auto row = store().byPathKey(parsedName(d->dn).below(*rel).key());
        if (!row)
            invalidNetworkData(QStringLiteral("\"joinHost\" names a container the domain lacks"));
        parent = *row;
    }
    const json* given = jsonMember(join, "template");
    if (given && !given->is_object())
        invalidNetworkData(QStringLiteral("the \"template\" of \"joinHost\" must be an object"));
    json computer = given ? *given : json::object();
    computer["class"] = "computer";
    computer["name"] = hostName.toStdString();
    computer.erase("rdn");
    // Attributes that are no object are refused below as any object's would be.
    if (auto attrs = computer.find("attributes"); attrs != computer.end() && attrs->is_object())
        attrs->erase("sAMAccountName");
    importObject(computer, parent, *d);
}

}  // namespace platform::embedded
