#pragma once
// Distinguished names as the LDAP namespace writes them: "CN=Smith\, John,OU=Staff,DC=corp".
// Parses escaped and quoted values (commas, quotes, plus signs, hex escapes, any letters),
// writes them back canonically escaped, and gives a case-folded key whose prefixes are the
// keys of the name's ancestors, so a subtree is one range of keys.
#include <QList>
#include <QString>
#include <optional>

#include "directory/DnEscape.h"

namespace platform::adsi {

// Longer texts are not parsed as names, so no stored name may be longer either.
constexpr qsizetype kMaxDnLength = 2048;

struct Rdn {
    QString type;          // as written, e.g. "CN"
    QString value;         // unescaped
    QString text() const;  // type + "=" + escaped value
    QString key() const;   // folded type and value
};

class DistinguishedName {
  public:
    DistinguishedName() = default;
    explicit DistinguishedName(QList<Rdn> rdns) : m_rdns(std::move(rdns)) {}

    // nullopt for text that is not a well-formed name; the empty text is the empty name.
    static std::optional<DistinguishedName> parse(const QString& text);
    // A single relative name such as "CN=Alice"; nullopt when malformed or not exactly one.
    static std::optional<Rdn> parseRdn(const QString& text);

    const QList<Rdn>& rdns() const { return m_rdns; }
    bool isEmpty() const { return m_rdns.isEmpty(); }
    QString toString() const;
    // The folded key, outermost component first, each followed by ",".
    QString key() const;
    DistinguishedName parent() const;
    // This name with more components put in front (a relative name below this one).
    DistinguishedName below(const DistinguishedName& relative) const;

  private:
    QList<Rdn> m_rdns;
};

// One escaper for the program and the directory, so both write the same names.
using directory::escapeRdnValue;

// The key bound that ends the range of keys starting with prefix (which ends in ",").
QString keyRangeEnd(const QString& prefix);

}  // namespace platform::adsi
