#pragma once
// Splits the SQL form of a command text into words, quoted texts and symbols.
#include <QString>
#include <vector>

namespace platform::ado {

struct SqlToken {
    enum class Kind { Word, Quoted, Symbol, End };
    Kind kind = Kind::End;
    QString text;  // a quoted text without its quotes, '' read as one quote
    qsizetype position = 0;

    bool isSymbol(const char* symbol) const;
    bool isKeyword(const char* keyword) const;  // any case
};

// Throws DirError DB_E_ERRORSINCOMMAND for an unterminated quote or a stray character.
// The last token is always End.
std::vector<SqlToken> tokenizeSql(const QString& text);

}  // namespace platform::ado
