#pragma once
// A parsed search filter: a tree of conditions that decides whether an object of a search
// belongs to the result. Both command forms build the same tree.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/ado/SearchBackend.h"

namespace platform::ado {

// The value a condition compares with: the octets the command gave (escapes resolved) and
// the same octets read as UTF-8 text.
struct AssertionValue {
    QByteArray octets;
    QString text;

    static AssertionValue fromOctets(const QByteArray& octets);
    static AssertionValue fromText(const QString& text);
};

class Filter {
  public:
    virtual ~Filter() = default;
    virtual bool matches(const SearchEntry& entry) const = 0;
    // Records in hint what every object this filter matches must carry.
    virtual void narrow(SearchHint& hint) const { (void)hint; }
    // True when every object that carries what guaranteed says matches this condition, so
    // that the objects of a store that guarantees it need not be tested for it.
    virtual bool heldBy(const SearchHint& guaranteed) const {
        (void)guaranteed;
        return false;
    }
    // Whether an object known to carry what guaranteed says matches: the conditions that
    // guarantee holds are not tested again. The filters that combine others override this.
    virtual bool matchesGiven(const SearchEntry& entry, const SearchHint& guaranteed) const {
        return heldBy(guaranteed) || matches(entry);
    }
    // The same filter in the text form a directory server evaluates, values escaped.
    virtual QString ldapText() const { return QStringLiteral("(objectClass=*)"); }
};

// Octets as an LDAP filter value: '*', '(', ')', '\\' and control bytes as \xx escapes.
QString ldapFilterValue(const QByteArray& octets);
using FilterPtr = std::unique_ptr<const Filter>;

enum class Comparison { Equal, GreaterOrEqual, LessOrEqual };
enum class BitRule { AllBits, AnyBit };

FilterPtr matchAll();
FilterPtr allOf(std::vector<FilterPtr> parts);
FilterPtr anyOf(std::vector<FilterPtr> parts);
FilterPtr negation(FilterPtr part);
FilterPtr presence(const QString& attribute);
FilterPtr comparison(const QString& attribute, Comparison how, const AssertionValue& value);
// initial*any*any*final; empty initial or final means the value may start or end anywhere.
FilterPtr substrings(const QString& attribute, const QString& initial, const QStringList& any,
                     const QString& final);
FilterPtr bitwise(const QString& attribute, BitRule rule, uint64_t mask);

}  // namespace platform::ado
