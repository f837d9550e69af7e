#include "platform/adsi/embedded/EmbeddedSearch.h"

#include "directory/DirError.h"
#include "directory/ErrorCodes.h"
#include "platform/adsi/embedded/AccountActions.h"
#include "platform/adsi/embedded/Attributes.h"
#include "platform/adsi/embedded/JsonScan.h"
#include "platform/adsi/embedded/Network.h"
#include "platform/adsi/embedded/Store.h"
#include "platform/adsi/embedded/StoredObject.h"

namespace platform::embedded {

using directory::DirError;
using directory::Variant;
namespace err = directory::err;

namespace {

bool named(const QString& name, const char* expected) {
    return name.compare(QLatin1String(expected), Qt::CaseInsensitive) == 0;
}

// text made prefix + utf8 (the prefix ASCII), in its own buffer when that is large enough and
// not shared; ASCII, as most stored texts are, is widened in one piece.
void assignUtf8(QString& text, std::string_view prefix, std::string_view utf8) {
    unsigned char any = 0;
    for (char c : utf8) any |= static_cast<unsigned char>(c);
    if (any >= 0x80) {
        text = QLatin1String(prefix.data(), qsizetype(prefix.size())) +
               QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
        return;
    }
    text.resize(qsizetype(prefix.size() + utf8.size()));
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    for (char c : prefix) *out++ = char16_t(c);
    for (char c : utf8) *out++ = char16_t(c);
}

// A stored value that is a JSON string without escapes: its text between the quotes is the
// value's UTF-8, as decodeMemberValue reads it.
std::optional<std::string_view> plainString(std::string_view value) {
    if (value.size() < 2 || value.front() != '"' || value.back() != '"' ||
        value.find('\\') != std::string_view::npos)
        return std::nullopt;
    return value.substr(1, value.size() - 2);
}

// One object of a search, read in place from the row the store's statement stands on, valid
// until the cursor steps on: no copy of its texts, no directory object. It answers what
// ldapAttribute answers for the same object (the distinguished name and ADsPath, the
// memberships, the stored values), and damaged stored text fails the same way.
class Entry final : public ado::SearchEntry {
  public:
    explicit Entry(Store& store) : m_store(store) {}

    // The row statement stands on, whose distinguished name and attributes' text are given.
    void set(const Statement& statement, std::string_view dn, std::string_view attributes) {
        m_statement = &statement;
        m_dn = dn;
        m_attributes = attributes;
        m_indexed = false;
    }

    std::optional<Variant> attribute(const QString& name) const override {
        if (name.startsWith(u'$')) return std::nullopt;
        if (named(name, "distinguishedName")) return Variant(dnText());
        if (named(name, "ADsPath")) return Variant(adsPath());
        if (named(name, "memberOf")) return memberships(false);
        if (named(name, "member")) return memberships(true);
        return stored(name.toStdString());
    }

    std::optional<Variant> attributeByKey(const ado::AttributeName& name) const override {
        if (!name.ascii) return attribute(name.text);
        const std::string_view key = name.key;
        if (!key.empty() && key.front() == '$') return std::nullopt;
        if (key == "distinguishedname") return Variant(dnText());
        if (key == "adspath") return Variant(adsPath());
        if (key == "memberof") return memberships(false);
        if (key == "member") return memberships(true);
        return stored(key);
    }

    bool textByKey(const ado::AttributeName& name, QString& text) const override {
        if (!name.ascii) return false;
        const std::string_view key = name.key;
        if (key == "distinguishedname" || key == "adspath") {
            assignUtf8(text, key == "adspath" ? "LDAP://" : "", m_dn);
            return true;
        }
        if (key.empty() || key.front() == '$' || key == "memberof" || key == "member") return false;
        const std::optional<std::string_view> value = storedText(key);
        const std::optional<std::string_view> plain = value ? plainString(*value) : std::nullopt;
        if (!plain) return false;
        assignUtf8(text, {}, *plain);
        return true;
    }

  private:
    QString dnText() const { return QString::fromUtf8(m_dn.data(), qsizetype(m_dn.size())); }

    // "LDAP://" + the distinguished name.
    QString adsPath() const {
        QString path;
        assignUtf8(path, "LDAP://", m_dn);
        return path;
    }

    std::optional<Variant> memberships(bool member) const {
        if (member && m_statement->view(kRowClass) != "group") return std::nullopt;
        return storedMemberships(m_store, m_statement->integer(kRowId), member);
    }

    // A stored value, found as Attributes finds it.
    std::optional<Variant> stored(std::string_view name) const {
        std::optional<std::string_view> text = storedText(name);
        if (!text) return std::nullopt;
        return decodeMemberValue(*text);
    }

    // The stored text of a value; the attributes' text is indexed on the first look.
    std::optional<std::string_view> storedText(std::string_view name) const {
        if (m_attributes.empty()) return std::nullopt;
        if (!m_indexed) {
            if (m_attributes.front() != '{' || !memberSpans(m_attributes, m_members))
                throw DirError(err::E_INVALID_DATA);
            m_indexed = true;
        }
        return memberValue(m_attributes, m_members, name);
    }

    Store& m_store;
    const Statement* m_statement = nullptr;
    std::string_view m_dn;
    std::string_view m_attributes;
    mutable bool m_indexed = false;
    mutable std::vector<MemberSpan> m_members;  // kept from row to row
};

class Cursor final : public ado::SearchCursor {
  public:
    Cursor(std::shared_ptr<Network> net, std::unique_ptr<RowCursor> rows,
           ado::SearchHint guaranteed = {})
        : m_net(std::move(net)),
          m_rows(std::move(rows)),
          m_guaranteed(std::move(guaranteed)),
          m_entry(m_net->store()) {}
    ado::SearchHint guaranteed() const override { return m_guaranteed; }
    const ado::SearchEntry* next() override {
        Statement& s = m_rows->statement();
        while (s.step()) {
            // The objects the LDAP namespace shows: the directory's, which have a name.
            if (s.integer(kRowScope) != int64_t(Scope::Directory)) continue;
            const std::string_view dn = s.view(kRowDn);
            if (dn.empty()) continue;
            m_entry.set(s, dn, s.view(kRowAttributes));
            return &m_entry;
        }
        return nullptr;
    }

  private:
    std::shared_ptr<Network> m_net;
    std::unique_ptr<RowCursor> m_rows;
    ado::SearchHint m_guaranteed;
    Entry m_entry;
};

// The classes an objectClass value can belong to, or none to say nothing.
QStringList classesFor(const QString& objectClass) {
    QString c = objectClass.toLower();
    if (c == QLatin1String("user") || c == QLatin1String("person") ||
        c == QLatin1String("organizationalperson"))
        return {QStringLiteral("user"), QStringLiteral("computer")};
    if (c == QLatin1String("computer") || c == QLatin1String("group") ||
        c == QLatin1String("container") || c == QLatin1String("organizationalunit") ||
        c == QLatin1String("builtindomain") || c == QLatin1String("domaindns"))
        return {c};
    return {};
}

}  // namespace

std::unique_ptr<ado::SearchCursor> EmbeddedSearch::search(const QString& baseADsPath,
                                                          ado::Scope scope) {
    return searchHinted(baseADsPath, scope, {});
}

std::unique_ptr<ado::SearchCursor> EmbeddedSearch::searchHinted(const QString& baseADsPath,
                                                                ado::Scope scope,
                                                                const ado::SearchHint& hint) {
    if (!baseADsPath.startsWith(QLatin1String("LDAP://"), Qt::CaseInsensitive))
        throw DirError(err::E_ADS_BAD_PATHNAME);
    directory::ObjectPtr base = m_net->bindLdap(baseADsPath);
    auto* stored = dynamic_cast<StoredObject*>(base.get());
    if (!stored) throw DirError(err::E_ADS_BAD_PATHNAME);
    const ObjectRow& row = stored->row();
    QStringList classes = classesFor(hint.objectClass);
    Store& store = m_net->store();
    std::unique_ptr<RowCursor> rows;
    // The category column holds the short name of each object's objectCategory, so a
    // subtree selected on it holds exactly the objects of that category.
    ado::SearchHint guaranteed;
    switch (scope) {
        case ado::Scope::Base:
            rows = store.self(row.id, true);
            break;
        case ado::Scope::OneLevel:
            rows = store.children(row.id, Scope::Directory, classes, true);
            break;
        case ado::Scope::Subtree:
            rows = store.subtree(row.pathKey, hint.objectCategory, classes, true);
            guaranteed.objectCategory = hint.objectCategory;
            break;
    }
    return std::make_unique<Cursor>(m_net, std::move(rows), std::move(guaranteed));
}

}  // namespace platform::embedded
