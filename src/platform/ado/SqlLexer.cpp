/*
 * Turns a command text into a list of tokens in one pass from left to right. tokenizeSql makes a
 * lexer for a single call; its loop skips blanks and the first character of what follows decides
 * how the token is read. The read position is the only state that changes, so each reader must
 * leave it just past what it consumed. Token positions count from 0, while the positions in error
 * messages count from 1.
 */
#include "platform/ado/SqlLexer.h"

#include "platform/ado/QueryErrors.h"

namespace platform::ado {

namespace {

// Minus and dot belong to words, so "-1.5" or "given-name" comes out as one token.
bool isWordChar(QChar c) {
    return c.isLetterOrNumber() || c == u'_' || c == u'-' || c == u'.';
}

// The first match wins, so the two-character symbols must stay ahead of their first characters;
// otherwise "<=" would be read as "<" and "=".
constexpr const char* kSymbols[] = {"<>", "!=", "<=", ">=", "=", "<", ">", "(", ")", ",", "*"};

class SqlLexer {
  public:
    explicit SqlLexer(const QString& text) : m_text(text) {}

    std::vector<SqlToken> run() {
        std::vector<SqlToken> tokens;
        while (true) {
            while (m_pos < m_text.size() && m_text[m_pos].isSpace()) ++m_pos;
            if (m_pos >= m_text.size()) break;
            tokens.push_back(readToken());
        }
        tokens.push_back(SqlToken{SqlToken::Kind::End, QString(), m_pos});
        return tokens;
    }

  private:
    SqlToken readToken() {
        const qsizetype start = m_pos;
        if (m_text[m_pos] == u'\'') return SqlToken{SqlToken::Kind::Quoted, readQuoted(), start};
        if (isWordChar(m_text[m_pos])) {
            while (m_pos < m_text.size() && isWordChar(m_text[m_pos])) ++m_pos;
            return SqlToken{SqlToken::Kind::Word, m_text.mid(start, m_pos - start), start};
        }
        for (const char* symbol : kSymbols) {
            const QLatin1String s(symbol);
            if (QStringView(m_text).mid(m_pos).startsWith(s)) {
                m_pos += s.size();
                return SqlToken{SqlToken::Kind::Symbol, QString(s), start};
            }
        }
        throw errorsInCommand(
            QStringLiteral("Unexpected character at position %1.").arg(m_pos + 1));
    }

    // Expects m_pos on the opening quote and leaves it after the closing one. A doubled quote adds
    // one quote and reading goes on: 'O''Neil' gives O'Neil.
    QString readQuoted() {
        const qsizetype start = m_pos;
        QString value;
        ++m_pos;
        while (m_pos < m_text.size()) {
            const QChar c = m_text[m_pos++];
            if (c != u'\'') {
                value.append(c);
            } else if (m_pos < m_text.size() && m_text[m_pos] == u'\'') {
                value.append(c);
                ++m_pos;
            } else {
                return value;
            }
        }
        throw errorsInCommand(
            QStringLiteral("The quote at position %1 is not closed.").arg(start + 1));
    }

    const QString& m_text;
    qsizetype m_pos = 0;
};

}  // namespace

bool SqlToken::isSymbol(const char* symbol) const {
    return kind == Kind::Symbol && text == QLatin1String(symbol);
}

// Only an unquoted word can be a keyword; the same letters in quotes stay a value.
bool SqlToken::isKeyword(const char* keyword) const {
    return kind == Kind::Word && text.compare(QLatin1String(keyword), Qt::CaseInsensitive) == 0;
}

std::vector<SqlToken> tokenizeSql(const QString& text) {
    return SqlLexer(text).run();
}

}  // namespace platform::ado
