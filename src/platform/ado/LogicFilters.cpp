// The filters that combine others: and, or, not, and the filter that takes every object.
#include "platform/ado/Filter.h"

namespace platform::ado {

namespace {

// Stands in for a missing WHERE clause. It has no condition to test, so it holds for any entry and
// under any hint, even an empty one.
class MatchAll : public Filter {
  public:
    bool matches(const SearchEntry&) const override { return true; }
    bool heldBy(const SearchHint&) const override { return true; }
    QString ldapText() const override { return QStringLiteral("(objectClass=*)"); }
};

// Writes the operator before its operands, each of which brings its own parentheses: '&' with two
// parts gives "(&(a=1)(b=2))".
QString joined(char op, const std::vector<FilterPtr>& parts) {
    QString text = QStringLiteral("(") + QLatin1Char(op);
    for (const auto& part : parts) text += part->ldapText();
    return text + u')';
}

class AllOf : public Filter {
  public:
    explicit AllOf(std::vector<FilterPtr> parts) : m_parts(std::move(parts)) {}
    bool matches(const SearchEntry& entry) const override {
        for (const auto& part : m_parts) {
            if (!part->matches(entry)) return false;
        }
        return true;
    }
    // Every part must hold, so whatever one part requires, the whole requires.
    void narrow(SearchHint& hint) const override {
        for (const auto& part : m_parts) part->narrow(hint);
    }
    // Hands the guarantee on to each part, so that a part the store has already settled can skip
    // its test. The guarantee is a fact about the entry, which is why it may be passed down
    // unchanged.
    bool matchesGiven(const SearchEntry& entry, const SearchHint& guaranteed) const override {
        for (const auto& part : m_parts) {
            if (!part->matchesGiven(entry, guaranteed)) return false;
        }
        return true;
    }
    QString ldapText() const override { return joined('&', m_parts); }

  private:
    std::vector<FilterPtr> m_parts;
};

// Does not override narrow: an object may match through one part alone, so what a single part
// requires is not required by the whole.
class AnyOf : public Filter {
  public:
    explicit AnyOf(std::vector<FilterPtr> parts) : m_parts(std::move(parts)) {}
    bool matches(const SearchEntry& entry) const override {
        for (const auto& part : m_parts) {
            if (part->matches(entry)) return true;
        }
        return false;
    }
    bool matchesGiven(const SearchEntry& entry, const SearchHint& guaranteed) const override {
        for (const auto& part : m_parts) {
            if (part->matchesGiven(entry, guaranteed)) return true;
        }
        return false;
    }
    QString ldapText() const override { return joined('|', m_parts); }

  private:
    std::vector<FilterPtr> m_parts;
};

class Negation : public Filter {
  public:
    explicit Negation(FilterPtr part) : m_part(std::move(part)) {}
    bool matches(const SearchEntry& entry) const override { return !m_part->matches(entry); }
    bool matchesGiven(const SearchEntry& entry, const SearchHint& guaranteed) const override {
        // Passing the guarantee through a negation is sound because it says what the entry
        // carries: a part known to hold gives true, and the negation false.
        return !m_part->matchesGiven(entry, guaranteed);
    }
    QString ldapText() const override { return QStringLiteral("(!") + m_part->ldapText() + u')'; }

  private:
    FilterPtr m_part;
};

}  // namespace

// Keeps the bytes as well as the text, because octets that are not valid UTF-8 turn into
// replacement characters in the text and could not be recovered from it.
AssertionValue AssertionValue::fromOctets(const QByteArray& octets) {
    return AssertionValue{octets, QString::fromUtf8(octets)};
}

AssertionValue AssertionValue::fromText(const QString& text) {
    return AssertionValue{text.toUtf8(), text};
}

FilterPtr matchAll() {
    return std::make_unique<MatchAll>();
}

// A single part is returned itself, so "(&(a=1))" becomes the plain condition and SqlReader can
// call this for each level without adding wrappers.
FilterPtr allOf(std::vector<FilterPtr> parts) {
    if (parts.size() == 1) return std::move(parts.front());
    return std::make_unique<AllOf>(std::move(parts));
}

FilterPtr anyOf(std::vector<FilterPtr> parts) {
    if (parts.size() == 1) return std::move(parts.front());
    return std::make_unique<AnyOf>(std::move(parts));
}

FilterPtr negation(FilterPtr part) {
    return std::make_unique<Negation>(std::move(part));
}

}  // namespace platform::ado
