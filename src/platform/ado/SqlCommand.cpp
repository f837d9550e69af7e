// The SQL form of a command text:
//   SELECT attribute, ... FROM 'LDAP://...' [WHERE condition]
// with conditions joined by AND, OR, NOT and parentheses. A quoted value holding '*' is a
// wildcard, as in LDAP substring filters: 'Sm*' matches every value that starts with "Sm",
// and '*' alone matches any value, which leaves no way to ask for a literal '*'.
// ORDER BY is refused: rows stream in the store's order.
#include "platform/ado/AttributeNames.h"
#include "platform/ado/QueryErrors.h"
#include "platform/ado/SearchCommand.h"
#include "platform/ado/SqlLexer.h"

namespace platform::ado {

namespace {

// Conditions nest at most this deep (parentheses and NOT together).
constexpr int kMaxConditionDepth = 100;

// Words that cannot serve as an attribute name or an unquoted value; a quoted value may still
// spell one of them.
constexpr const char* kKeywords[] = {"SELECT", "FROM", "WHERE", "AND", "OR", "NOT", "ORDER", "BY"};

bool isKeyword(const SqlToken& token) {
    for (const char* keyword : kKeywords) {
        if (token.isKeyword(keyword)) return true;
    }
    return false;
}

// Expects a value with at least one '*', which makes the split give two pieces or more, so both an
// initial and a final can be taken. "Sm*" splits into "Sm" and an empty final; "a*b*c" leaves "b"
// in between.
FilterPtr wildcardMatch(const QString& attribute, const QString& value) {
    if (value == QLatin1String("*")) return presence(attribute);
    QStringList pieces = value.split(u'*');
    const QString initial = pieces.takeFirst();
    const QString final = pieces.takeLast();
    pieces.removeAll(QString());  // "a**b" is "a*b"
    return substrings(attribute, initial, pieces, final);
}

// Recursive descent over a token list made up front. Each precedence level has its own method, the
// loosest calling the next tighter: readOr, readAnd, readNot, readPrimary. So "a=1 OR b=2 AND c=3"
// becomes an or of a=1 with the and of the other two.
class SqlReader {
  public:
    explicit SqlReader(const QString& text) : m_tokens(tokenizeSql(text)) {}

    SearchCommand read() {
        SearchCommand command;
        expectKeyword("SELECT");
        command.attributes = readColumns();
        expectKeyword("FROM");
        if (peek().kind != SqlToken::Kind::Quoted)
            fail(QStringLiteral("Expected the search base in single quotes after FROM"));
        command.base = take().text.trimmed();
        if (command.base.isEmpty()) fail(QStringLiteral("The search base is empty"));
        // Without WHERE this filter stays, so the search takes every object in its scope.
        command.filter = matchAll();
        if (peek().isKeyword("WHERE")) {
            take();
            command.filter = readOr();
        }
        if (peek().isKeyword("ORDER")) fail(QStringLiteral("ORDER BY is not supported"));
        // Conditions stop at the first token they cannot use, so leftovers such as a surplus ')'
        // are caught at this point.
        if (peek().kind != SqlToken::Kind::End) fail(QStringLiteral("Unexpected text"));
        return command;
    }

  private:
    QStringList readColumns() {
        if (peek().isSymbol("*")) {
            take();
            return {QStringLiteral("ADsPath")};
        }
        QStringList columns{readAttribute()};
        while (peek().isSymbol(",")) {
            take();
            columns.append(readAttribute());
        }
        return columns;
    }

    QString readAttribute() {
        const SqlToken& token = peek();
        // Checked on the peeked token before it is taken, so that the position in the message is
        // that of the offending word.
        if (token.kind != SqlToken::Kind::Word || isKeyword(token) || !isAttributeName(token.text))
            fail(QStringLiteral("Expected an attribute name"));
        return take().text;
    }

    FilterPtr readOr() {
        std::vector<FilterPtr> parts;
        parts.push_back(readAnd());
        while (peek().isKeyword("OR")) {
            take();
            parts.push_back(readAnd());
        }
        // With no OR the single part comes back unwrapped.
        return anyOf(std::move(parts));
    }

    FilterPtr readAnd() {
        std::vector<FilterPtr> parts;
        parts.push_back(readNot());
        while (peek().isKeyword("AND")) {
            take();
            parts.push_back(readNot());
        }
        return allOf(std::move(parts));
    }

    FilterPtr readNot() {
        if (!peek().isKeyword("NOT")) return readPrimary();
        take();
        enter();
        // Calls itself, so NOT may be repeated, and binds tighter than AND: "NOT a=1 AND b=2"
        // negates a=1 alone. Each NOT counts as a level, because each one deepens the recursion.
        FilterPtr inner = negation(readNot());
        --m_depth;
        return inner;
    }

    FilterPtr readPrimary() {
        if (peek().isSymbol("(")) {
            take();
            enter();
            // Starts again from the loosest level, which is how parentheses override the
            // precedence.
            FilterPtr inner = readOr();
            if (!peek().isSymbol(")")) fail(QStringLiteral("Expected ')'"));
            take();
            --m_depth;
            return inner;
        }
        return readCondition();
    }

    FilterPtr readCondition() {
        const QString attribute = readAttribute();
        // Shuts out the symbols that are punctuation; whatever other symbol the tokenizer gives is
        // taken as an operator and sorted out in condition().
        if (peek().kind != SqlToken::Kind::Symbol || peek().isSymbol("(") || peek().isSymbol(")") ||
            peek().isSymbol(",") || peek().isSymbol("*"))
            fail(QStringLiteral("Expected a comparison after the attribute name"));
        const QString op = take().text;
        const SqlToken& valueToken = peek();
        if (valueToken.kind != SqlToken::Kind::Quoted &&
            (valueToken.kind != SqlToken::Kind::Word || isKeyword(valueToken)))
            fail(QStringLiteral("Expected a value"));
        // Remembered because a '*' is a wildcard just in a quoted value; in an unquoted word it
        // stays an ordinary character.
        const bool quoted = valueToken.kind == SqlToken::Kind::Quoted;
        const QString value = take().text;
        return condition(attribute, op, value, quoted);
    }

    FilterPtr condition(const QString& attribute, const QString& op, const QString& text,
                        bool quoted) {
        const AssertionValue value = AssertionValue::fromText(text);
        // Shared by "=" and "<>", so wildcards work in both: a <> '*' is the negation of presence.
        // The ordering operators below compare the text as it stands, stars included.
        const auto equal = [&] {
            if (quoted && text.contains(u'*')) return wildcardMatch(attribute, text);
            return comparison(attribute, Comparison::Equal, value);
        };
        if (op == QLatin1String("=")) return equal();
        if (op == QLatin1String("<>") || op == QLatin1String("!=")) return negation(equal());
        if (op == QLatin1String(">="))
            return comparison(attribute, Comparison::GreaterOrEqual, value);
        if (op == QLatin1String("<=")) return comparison(attribute, Comparison::LessOrEqual, value);
        // Strictly less or greater: ordered that way and not equal.
        std::vector<FilterPtr> parts;
        // Reached by whatever operator was not handled above: "<" takes the first branch and the
        // rest are treated as ">". A new operator therefore needs its own case before this point.
        // For example, a < 5 becomes a <= 5 together with not a = 5.
        parts.push_back(comparison(
            attribute,
            op == QLatin1String("<") ? Comparison::LessOrEqual : Comparison::GreaterOrEqual,
            value));
        parts.push_back(negation(comparison(attribute, Comparison::Equal, value)));
        return allOf(std::move(parts));
    }

    // Call before recursing and lower m_depth afterwards on the normal path; on failure the
    // exception ends the parse, so no cleanup is needed.
    void enter() {
        if (++m_depth > kMaxConditionDepth)
            fail(QStringLiteral("Conditions nest deeper than %1 levels").arg(kMaxConditionDepth));
    }

    void expectKeyword(const char* keyword) {
        if (!peek().isKeyword(keyword))
            fail(QStringLiteral("Expected %1").arg(QLatin1String(keyword)));
        take();
    }

    [[noreturn]] void fail(const QString& what) const {
        throw errorsInCommand(
            QStringLiteral("%1 at position %2.").arg(what).arg(peek().position + 1));
    }

    const SqlToken& peek() const { return m_tokens[m_next]; }
    // Does not step past the End token, so peek() keeps a valid index however often this is called
    // at the end. That relies on the list closing with an End token. The reference stays valid
    // after the step because the list does not change once built.
    const SqlToken& take() {
        const SqlToken& token = m_tokens[m_next];
        if (token.kind != SqlToken::Kind::End) ++m_next;
        return token;
    }

    std::vector<SqlToken> m_tokens;
    size_t m_next = 0;
    int m_depth = 0;
};

}  // namespace

SearchCommand parseSqlCommand(const QString& text) {
    return SqlReader(text).read();
}

}  // namespace platform::ado
