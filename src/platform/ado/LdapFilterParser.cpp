/*
 * Turns a filter text into a tree of Filter objects in one pass over the characters, with no
 * separate token step. One reader holds the text, a position and a nesting depth, and its methods
 * call each other as the grammar nests: a filter holds a component, which is a list, a negation or
 * a single condition, and lists and negations lead back to filters. A condition reads its
 * attribute name, then the operator, then the value, and hands them to a factory such as
 * comparison or substrings. The first mistake throws, so nothing is repaired or resumed.
 */
#include "platform/ado/LdapFilterParser.h"

#include "platform/ado/AttributeNames.h"
#include "platform/ado/QueryErrors.h"

namespace platform::ado {

namespace {

constexpr const char* kBitAndRule = "1.2.840.113556.1.4.803";
constexpr const char* kBitOrRule = "1.2.840.113556.1.4.804";

// Gives 0 to 15, or -1 for any other character; readEscape relies on the negative result to refuse
// an escape.
int hexDigit(QChar c) {
    if (c >= u'0' && c <= u'9') return c.unicode() - u'0';
    if (c >= u'a' && c <= u'f') return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c.unicode() - u'A' + 10;
    return -1;
}

// A value as written between the filter type and ')': its pieces between unescaped '*'.
struct WrittenValue {
    // Holds at least one piece, because readValue starts with an empty one: "a*b" gives "a" and
    // "b", "*" gives two empty pieces, and an empty value gives one. An escaped star is a byte
    // inside a piece and does not split it.
    std::vector<QByteArray> pieces;
    bool hasStar() const { return pieces.size() > 1; }
};

class LdapFilterReader {
  public:
    explicit LdapFilterReader(const QString& text) : m_text(text) {}

    FilterPtr readWhole() {
        skipSpaces();
        if (atEnd()) throw invalidFilter(QStringLiteral("The filter is empty."));
        FilterPtr filter;
        if (peek() == u'(') {
            filter = readFilter();
        } else {
            // One condition without parentheses: its value ends with the text.
            m_depth = 1;
            // Together with depth 1 this lets readValue accept the end of the text in place of
            // ')'. Filters nested inside, as in "&(a=1)(b=2)", run at depth 2 or more and still
            // need their own ')'.
            m_bare = true;
            filter = readComponent();
        }
        skipSpaces();
        // Also catches a stray ')' after a bare condition: in "a=1)" the value stops at the
        // parenthesis, which is then left over.
        if (!atEnd()) fail(QStringLiteral("Unexpected text after the filter"));
        return filter;
    }

  private:
    FilterPtr readFilter() {
        expect(u'(');
        // Counted before going deeper, so level 100 is still read and level 101 is refused before
        // the recursion grows further. A failure leaves the count raised, which does no harm
        // because the exception ends the parse.
        if (++m_depth > kMaxFilterDepth)
            fail(QStringLiteral("Filters nest deeper than %1 levels").arg(kMaxFilterDepth));
        FilterPtr filter = readComponent();
        expect(u')');
        --m_depth;
        return filter;
    }

    FilterPtr readComponent() {
        if (atEnd()) fail(QStringLiteral("Missing condition"));
        const QChar c = peek();
        if (c == u'&' || c == u'|') {
            ++m_pos;
            std::vector<FilterPtr> parts = readList(c);
            return c == u'&' ? allOf(std::move(parts)) : anyOf(std::move(parts));
        }
        if (c == u'!') {
            ++m_pos;
            skipSpaces();
            // A negation takes exactly one filter with its own parentheses: "(!(a=1))" is read,
            // "(!a=1)" is refused by expect.
            return negation(readFilter());
        }
        return readItem();
    }

    std::vector<FilterPtr> readList(QChar op) {
        std::vector<FilterPtr> parts;
        skipSpaces();
        // Stops at the first character that opens no filter and leaves it unread; the expect(')')
        // in readFilter, or the leftover check in readWhole, decides whether it may stand there.
        while (!atEnd() && peek() == u'(') {
            parts.push_back(readFilter());
            skipSpaces();
        }
        if (parts.empty()) fail(QStringLiteral("'%1' needs at least one filter").arg(op));
        return parts;
    }

    FilterPtr readItem() {
        const QString attribute = readAttribute();
        // The ':' stays unread, since the loop in readExtensible begins each round by expecting
        // one.
        if (!atEnd() && peek() == u':') return readExtensible(attribute);
        if (atEnd()) fail(QStringLiteral("Missing '=' after the attribute name"));
        const QChar c = peek();
        if (c == u'=') {
            ++m_pos;
            return equalityOrSubstrings(attribute, readValue());
        }
        if ((c == u'>' || c == u'<' || c == u'~') && m_pos + 1 < m_text.size() &&
            m_text[m_pos + 1] == u'=') {
            m_pos += 2;
            const AssertionValue value = readPlainValue();
            // Approximate matching has no rules of its own here: it is equality.
            if (c == u'~') return comparison(attribute, Comparison::Equal, value);
            return comparison(
                attribute, c == u'>' ? Comparison::GreaterOrEqual : Comparison::LessOrEqual, value);
        }
        fail(QStringLiteral("Expected '=', '>=', '<=' or '~=' after the attribute name"));
    }

    FilterPtr equalityOrSubstrings(const QString& attribute, const WrittenValue& value) {
        if (!value.hasStar())
            return comparison(attribute, Comparison::Equal,
                              AssertionValue::fromOctets(value.pieces[0]));
        const auto& pieces = value.pieces;
        // Must come before the general case: a lone '*' would otherwise become a substring filter
        // with nothing to look for.
        if (pieces.size() == 2 && pieces[0].isEmpty() && pieces[1].isEmpty())
            return presence(attribute);
        QStringList any;
        // The first and last pieces are anchored to the ends of the value and may be empty; those
        // between may not. "a*b*c" gives initial "a", any ["b"] and final "c", while "*b*" has
        // empty ends.
        for (size_t i = 1; i + 1 < pieces.size(); ++i) {
            if (pieces[i].isEmpty()) fail(QStringLiteral("Two '*' with nothing between them"));
            any.append(QString::fromUtf8(pieces[i]));
        }
        return substrings(attribute, QString::fromUtf8(pieces.front()), any,
                          QString::fromUtf8(pieces.back()));
    }

    // attribute[:dn][:rule]:=value
    FilterPtr readExtensible(const QString& attribute) {
        QString rule;
        bool first = true;
        while (true) {
            expect(u':');
            if (!atEnd() && peek() == u'=') {
                ++m_pos;
                break;
            }
            const qsizetype start = m_pos;
            while (!atEnd() && isAttributeNameChar(peek()) && peek() != u';') ++m_pos;
            const QString token = m_text.mid(start, m_pos - start);
            if (token.isEmpty()) fail(QStringLiteral("Expected a matching rule or '=' after ':'"));
            // "dn" is accepted and dropped, but just as the first token; in a later place it
            // counts as a rule name and is refused below as unsupported.
            if (!(first && token.compare(QLatin1String("dn"), Qt::CaseInsensitive) == 0))
                rule = token;
            first = false;
            if (atEnd() || peek() != u':') fail(QStringLiteral("Expected ':='"));
        }
        const AssertionValue value = readPlainValue();
        if (rule.isEmpty()) return comparison(attribute, Comparison::Equal, value);
        if (rule == QLatin1String(kBitAndRule) || rule == QLatin1String(kBitOrRule)) {
            bool ok = false;
            uint64_t mask = value.text.toULongLong(&ok);
            // A mask above the signed range needs the unsigned reading, and a negative one needs
            // this second try: "-1" becomes a mask with all 64 bits set.
            if (!ok) mask = static_cast<uint64_t>(value.text.toLongLong(&ok));
            if (!ok) fail(QStringLiteral("A bit mask must be a whole number"));
            return bitwise(attribute,
                           rule == QLatin1String(kBitAndRule) ? BitRule::AllBits : BitRule::AnyBit,
                           mask);
        }
        fail(QStringLiteral("The matching rule '%1' is not supported").arg(rule));
    }

    QString readAttribute() {
        const qsizetype start = m_pos;
        while (!atEnd() && isAttributeNameChar(peek())) ++m_pos;
        const QString name = m_text.mid(start, m_pos - start);
        if (!isAttributeName(name)) {
            // Goes back so that the reported position is the start of the name, not the place
            // where reading stopped.
            m_pos = start;
            fail(QStringLiteral("Expected an attribute name"));
        }
        return name;
    }

    WrittenValue readValue() {
        WrittenValue value;
        value.pieces.emplace_back();
        QString run;
        // Plain characters are collected and converted together, because a character outside the
        // basic plane takes two QChars and converting them one by one would spoil it. The run must
        // be flushed before an escape or a star, or the bytes would end up in the wrong order or
        // piece.
        const auto flush = [&] {
            value.pieces.back().append(run.toUtf8());
            run.clear();
        };
        while (true) {
            if (atEnd()) {
                if (m_bare && m_depth == 1) break;
                fail(QStringLiteral("Missing ')' after the value"));
            }
            const QChar c = peek();
            if (c == u')') break;
            if (c == u'(') fail(QStringLiteral("'(' in a value must be written \\28"));
            if (c == u'\0') fail(QStringLiteral("A value may not hold a NUL character"));
            if (c == u'*') {
                flush();
                value.pieces.emplace_back();
                ++m_pos;
            } else if (c == u'\\') {
                flush();
                // An escape adds one raw byte, not a character, so "\c3\a9" builds the two UTF-8
                // bytes of a single letter.
                value.pieces.back().append(readEscape());
            } else {
                run.append(c);
                ++m_pos;
            }
        }
        flush();
        return value;
    }

    AssertionValue readPlainValue() {
        const qsizetype start = m_pos;
        const WrittenValue value = readValue();
        if (value.hasStar()) {
            // Points the message at the start of the value, as readValue has already moved past
            // it.
            m_pos = start;
            fail(QStringLiteral("'*' in this value must be written \\2a"));
        }
        return AssertionValue::fromOctets(value.pieces[0]);
    }

    char readEscape() {
        // Called with m_pos on the backslash. A digit beyond the end of the text counts as -1, so
        // a cut-off escape fails like a malformed one; "2a" gives 2 * 16 + 10 = 42, the star.
        const int high = m_pos + 1 < m_text.size() ? hexDigit(m_text[m_pos + 1]) : -1;
        const int low = m_pos + 2 < m_text.size() ? hexDigit(m_text[m_pos + 2]) : -1;
        if (high < 0 || low < 0)
            fail(QStringLiteral("'\\' must be followed by two hexadecimal digits"));
        m_pos += 3;
        return static_cast<char>(high * 16 + low);
    }

    void expect(QChar c) {
        if (atEnd() || peek() != c) fail(QStringLiteral("Expected '%1'").arg(c));
        ++m_pos;
    }

    void skipSpaces() {
        while (!atEnd() && peek().isSpace()) ++m_pos;
    }

    [[noreturn]] void fail(const QString& what) const {
        throw invalidFilter(QStringLiteral("%1 at position %2.").arg(what).arg(m_pos + 1));
    }

    bool atEnd() const { return m_pos >= m_text.size(); }
    // Does no bounds check of its own: callers test atEnd() first.
    QChar peek() const { return m_text[m_pos]; }

    // A reference, not a copy: the text has to outlive the reader, as it does in parseLdapFilter,
    // where the reader is a temporary.
    const QString& m_text;
    qsizetype m_pos = 0;
    int m_depth = 0;
    bool m_bare = false;
};

}  // namespace

FilterPtr parseLdapFilter(const QString& text) {
    return LdapFilterReader(text).readWhole();
}

}  // namespace platform::ado
