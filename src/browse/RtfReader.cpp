/*
 * Reads rich text in one forward pass and writes it into a QTextDocument through a cursor. The
 * entry point clears the document and runs a parser that takes one character, brace or control
 * sequence per step, so nesting grows a vector and not the call stack. Visible characters collect
 * in a pending string, which is inserted in a single piece when the look changes, a paragraph
 * ends, the alignment is set or the input runs out. Pending text belongs to the current state's
 * look, so it has to be flushed before that state is replaced by a different-looking one.
 * Malformed input is passed over without an error being reported.
 */
#include "browse/RtfReader.h"

#include <QColor>
#include <QHash>
#include <QSet>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <vector>

namespace {

// The characters 0x80 to 0x9F of the Western code page; the rest of it is Latin-1.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

QChar fromCodePage(unsigned char byte) {
    // Only these 32 values differ from Latin-1, hence the subtraction: byte 0x80 reads entry 0,
    // which is U+20AC. Entries of 0xFFFD make a byte without a character show as the replacement
    // character.
    if (byte >= 0x80 && byte < 0xA0) return QChar(kCp1252High[byte - 0x80]);
    return QChar(byte);
}

// Destinations whose content is not text of the document.
const QSet<QByteArray>& skippedDestinations() {
    // Built on the first call and shared afterwards. The names count only as the first control
    // word of a group and are matched with regard to case; the same word in the middle of text
    // skips nothing.
    static const QSet<QByteArray> names = {"fonttbl",
                                           "stylesheet",
                                           "info",
                                           "pict",
                                           "object",
                                           "header",
                                           "headerl",
                                           "headerr",
                                           "headerf",
                                           "footer",
                                           "footerl",
                                           "footerr",
                                           "footerf",
                                           "footnote",
                                           "fldinst",
                                           "listtable",
                                           "listoverridetable",
                                           "revtbl",
                                           "rsidtbl",
                                           "generator",
                                           "xmlnstbl",
                                           "themedata",
                                           "colorschememapping",
                                           "datastore",
                                           "latentstyles",
                                           "filetbl",
                                           "pgdsctbl",
                                           "userprops",
                                           "docvar",
                                           "bkmkstart",
                                           "bkmkend",
                                           "shp",
                                           "shppict",
                                           "nonshppict",
                                           "annotation",
                                           "atnid",
                                           "private",
                                           "mmathPr",
                                           "template",
                                           "operator",
                                           "author",
                                           "title"};
    return names;
}

// The control words the reader acts on; any other is passed over.
enum class Word {
    Other,
    Bin,
    ColourTable,
    Red,
    Green,
    Blue,
    Par,
    Line,
    Tab,
    Unicode,
    UnicodeFallback,
    EmDash,
    EnDash,
    Bullet,
    LeftQuote,
    RightQuote,
    LeftDoubleQuote,
    RightDoubleQuote,
    Pard,
    AlignLeft,
    Centre,
    AlignRight,
    Justify,
    Plain,
    Bold,
    Italic,
    Underline,
    UnderlineNone,
    FontSize,
    Colour,
    // Both \highlight and \cb lead here, so they set the same background and the later one wins.
    Highlight
};

// Looked up once per control word: a document has one every few characters.
Word wordOf(const QByteArray& word) {
    // Keys are case-sensitive. A lookup does not keep its key, which lets the caller pass an array
    // that merely points into the input.
    static const QHash<QByteArray, Word> words = {{"bin", Word::Bin},
                                                  {"colortbl", Word::ColourTable},
                                                  {"red", Word::Red},
                                                  {"green", Word::Green},
                                                  {"blue", Word::Blue},
                                                  {"par", Word::Par},
                                                  {"line", Word::Line},
                                                  {"tab", Word::Tab},
                                                  {"u", Word::Unicode},
                                                  {"uc", Word::UnicodeFallback},
                                                  {"emdash", Word::EmDash},
                                                  {"endash", Word::EnDash},
                                                  {"bullet", Word::Bullet},
                                                  {"lquote", Word::LeftQuote},
                                                  {"rquote", Word::RightQuote},
                                                  {"ldblquote", Word::LeftDoubleQuote},
                                                  {"rdblquote", Word::RightDoubleQuote},
                                                  {"pard", Word::Pard},
                                                  {"ql", Word::AlignLeft},
                                                  {"qc", Word::Centre},
                                                  {"qr", Word::AlignRight},
                                                  {"qj", Word::Justify},
                                                  {"plain", Word::Plain},
                                                  {"b", Word::Bold},
                                                  {"i", Word::Italic},
                                                  {"ul", Word::Underline},
                                                  {"ulnone", Word::UnderlineNone},
                                                  {"fs", Word::FontSize},
                                                  {"cf", Word::Colour},
                                                  {"highlight", Word::Highlight},
                                                  {"cb", Word::Highlight}};
    return words.value(word, Word::Other);
}

// What an opening brace saves and its closing brace brings back. Alignment is not here because it
// belongs to the paragraph: closing a group leaves it as it is.
struct GroupState {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    // Font size in half points, as \fs gives it: 24 is 12 points.
    int halfPoints = 24;
    // Numbers into the colour table, kept unresolved because the table may be read or extended
    // later. 0 means no explicit colour.
    int colour = 0;
    int highlight = 0;
    int unicodeFallback = 1;
    enum class Destination { Text, ColourTable, Skipped } destination = Destination::Text;

    void plain() {
        bold = italic = underline = false;
        halfPoints = 24;
        colour = highlight = 0;
    }
};

// Holds the input by reference, so the byte array must outlive the parser. One object serves one
// run.
class Parser {
  public:
    Parser(const QByteArray& in, QTextDocument& document) : m_in(in), m_cursor(&document) {}

    void run() {
        while (m_pos < m_in.size()) step();
        // The text after the last change of look is still pending here, also when groups were left
        // unclosed.
        flush();
    }

  private:
    void step() {
        const char c = m_in[m_pos++];
        switch (c) {
            case '{':
                openGroup();
                break;
            case '}':
                closeGroup();
                break;
            case '\\':
                controlSequence();
                break;
            case '\r':
            // Bare line breaks in the source are not text. They leave m_groupStart alone, so a
            // destination word may stand on the line after its brace.
            case '\n':
                break;
            default:
                m_groupStart = false;
                character(fromCodePage(static_cast<unsigned char>(c)));
        }
    }

    void openGroup() {
        // The group starts with a copy of its parent's state, destination included, so nested
        // groups of a skipped destination normally stay skipped. Nothing is flushed, since the
        // look has not changed yet.
        m_stack.push_back(m_state);
        m_groupStart = true;
        m_fallbackLeft = 0;
    }

    void closeGroup() {
        // A stray closing brace at the outermost level is ignored.
        if (m_stack.empty()) return;
        // The pending text was written in the inner look, so it must go in before the outer state
        // returns. With equal looks it stays pending and joins the text after the brace in one
        // insertion.
        if (!sameLook(m_state, m_stack.back())) flush();
        m_state = m_stack.back();
        m_stack.pop_back();
        m_groupStart = false;
        m_fallbackLeft = 0;
        m_ignorable = false;
    }

    void controlSequence() {
        // A lone backslash at the end of the input is dropped.
        if (m_pos >= m_in.size()) return;
        const char c = m_in[m_pos];
        // m_pos still points at the first letter, which controlWord() needs as the start of the
        // word.
        if (isLetter(c)) return controlWord();
        ++m_pos;
        m_groupStart = false;
        switch (c) {
            case '\'':
                return hexCharacter();
            case '*':
                m_ignorable = true;
                // Set again after the clearing above, because the word after \* is still the one
                // that may name a destination.
                m_groupStart = true;
                return;
            case '~':
                return character(QChar(0x00A0));
            case '_':
                return character(QChar(0x2011));
            case '-':
                // An optional hyphen marks a place to break a word and is not shown.
                return;
            case '\r':
            case '\n':
                // A backslash before a line break acts as \par. For a CR LF pair the CR makes the
                // paragraph and step() then drops the LF, so only one is made.
                return paragraph();
            default:
                // \\, \{, \} and any other symbol stand for themselves.
                return character(QChar::fromLatin1(c));
        }
    }

    static bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
    static bool isDigit(char c) { return c >= '0' && c <= '9'; }
    // The value of a hexadecimal digit, -1 for any other character.
    static int hexDigit(char c) {
        if (isDigit(c)) return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    void controlWord() {
        // Reads letters, an optional minus sign, digits and one delimiting space. For "\fs28 x"
        // the word is "fs", the parameter 28, and the text goes on at "x".
        const int start = m_pos;
        while (m_pos < m_in.size() && isLetter(m_in[m_pos])) ++m_pos;
        // The word is looked at, never kept: it shares the input's bytes instead of copying
        // them, as a document has a control word every few characters.
        const QByteArray word = QByteArray::fromRawData(m_in.constData() + start, m_pos - start);
        bool hasParameter = false;
        qint64 parameter = 0;
        bool negative = false;
        if (m_pos < m_in.size() && m_in[m_pos] == '-') {
            negative = true;
            ++m_pos;
        }
        while (m_pos < m_in.size() && isDigit(m_in[m_pos])) {
            hasParameter = true;
            // Absurdly long numbers saturate instead of overflowing.
            parameter = std::min<qint64>(parameter * 10 + (m_in[m_pos] - '0'), 0x7FFFFFFF);
            ++m_pos;
        }
        // Only one space belongs to the control word; a second one is text.
        if (m_pos < m_in.size() && m_in[m_pos] == ' ') ++m_pos;
        // The cap of 0x7FFFFFFF applies before the sign, so the value fits an int either way.
        if (negative) parameter = -parameter;

        // Both marks hold for a single control word. They are copied and cleared before any of the
        // returns below, or a later word in the group could be taken for a destination.
        const bool groupStart = m_groupStart;
        const bool ignorable = m_ignorable;
        m_groupStart = false;
        m_ignorable = false;
        const Word known = wordOf(word);
        if (groupStart && startsDestination(word, known, ignorable)) return;
        // Comes before the check for skipped destinations: raw bytes inside a skipped picture may
        // contain braces or backslashes, which would upset the group nesting if they were parsed.
        if (known == Word::Bin) return skipBinary(hasParameter ? parameter : 0);
        if (m_state.destination == GroupState::Destination::Skipped) return;
        if (m_state.destination == GroupState::Destination::ColourTable)
            return colourComponent(known, static_cast<int>(parameter));
        apply(known, hasParameter, static_cast<int>(parameter));
    }

    // True when the word opens a destination this reader does not show.
    bool startsDestination(const QByteArray& word, Word known, bool ignorable) {
        // Tested before the ignorable mark, so a colour table introduced by \* is read too.
        if (known == Word::ColourTable) {
            // Only the current group's state changes, so its closing brace returns to the
            // surrounding destination.
            m_state.destination = GroupState::Destination::ColourTable;
            m_colourStarted = false;
            return true;
        }
        // A word marked by \* is skipped even when it is not in the list, which covers
        // destinations this reader has never heard of.
        if (ignorable || skippedDestinations().contains(word)) {
            m_state.destination = GroupState::Destination::Skipped;
            return true;
        }
        return false;
    }

    void skipBinary(qint64 count) {
        // A negative count skips nothing and one beyond the input stops at its end, so m_pos never
        // passes the size.
        m_pos += static_cast<int>(std::clamp<qint64>(count, 0, m_in.size() - m_pos));
    }

    void apply(Word word, bool hasParameter, int parameter) {
        if (consumeFallback()) return;
        // A switch without a number turns on, as does any number but 0: \b and \b1 start bold, \b0
        // ends it.
        const bool on = !hasParameter || parameter != 0;
        // Changes go into a copy so that setState() can still flush the pending text in the old
        // look. Cases that do not alter the look return directly.
        GroupState next = m_state;
        switch (word) {
            case Word::Par:
                return paragraph();
            case Word::Line:
                // Breaks the line inside the same paragraph, unlike \par, which makes a new block.
                return character(QChar(QChar::LineSeparator));
            case Word::Tab:
                return character(QLatin1Char('\t'));
            case Word::Unicode:
                return unicodeCharacter(parameter);
            case Word::UnicodeFallback:
                m_state.unicodeFallback = std::clamp(parameter, 0, 16);
                return;
            case Word::EmDash:
                return character(QChar(0x2014));
            case Word::EnDash:
                return character(QChar(0x2013));
            case Word::Bullet:
                return character(QChar(0x2022));
            case Word::LeftQuote:
                return character(QChar(0x2018));
            case Word::RightQuote:
                return character(QChar(0x2019));
            case Word::LeftDoubleQuote:
                return character(QChar(0x201C));
            case Word::RightDoubleQuote:
                return character(QChar(0x201D));
            case Word::Pard:
            case Word::AlignLeft:
                return setAlignment(Qt::AlignLeft);
            case Word::Centre:
                return setAlignment(Qt::AlignHCenter);
            case Word::AlignRight:
                return setAlignment(Qt::AlignRight);
            case Word::Justify:
                return setAlignment(Qt::AlignJustify);
            case Word::Plain:
                next.plain();
                break;
            case Word::Bold:
                next.bold = on;
                break;
            case Word::Italic:
                next.italic = on;
                break;
            case Word::Underline:
                next.underline = on;
                break;
            case Word::UnderlineNone:
                next.underline = false;
                break;
            case Word::FontSize:
                if (!hasParameter) return;
                // Keeps the size between 1 and 1600 points.
                next.halfPoints = std::clamp(parameter, 2, 3200);
                break;
            case Word::Colour:
                next.colour = parameter;
                break;
            case Word::Highlight:
                next.highlight = parameter;
                break;
            default:
                return;
        }
        setState(next);
    }

    void setState(const GroupState& next) {
        // Flushing reads m_state, so it must happen before the assignment below.
        if (!sameLook(next, m_state)) flush();
        m_state = next;
    }

    // True when text in a and in b gets the same format (formatOf), told without making the
    // two formats, which is done at every change of state and every closing brace.
    bool sameLook(const GroupState& a, const GroupState& b) const {
        // Colours are compared as resolved, not by number: with a two-entry table \cf0 and \cf7
        // both mean no explicit colour and do not split the text. A format property added to
        // formatOf() must be compared here too, or text would be inserted in a stale format.
        return a.bold == b.bold && a.italic == b.italic && a.underline == b.underline &&
               a.halfPoints == b.halfPoints && tableColour(a.colour) == tableColour(b.colour) &&
               tableColour(a.highlight) == tableColour(b.highlight);
    }

    void colourComponent(Word word, int value) {
        // A component outside the range is brought to its nearer end, so \red300 counts as 255.
        const int v = std::clamp(value, 0, 255);
        if (word == Word::Red)
            m_colour.setRed(v);
        else if (word == Word::Green)
            m_colour.setGreen(v);
        else if (word == Word::Blue)
            m_colour.setBlue(v);
        else
            return;
        // Any component marks the entry as a real colour, even \red0, which separates explicit
        // black from the automatic colour.
        m_colourStarted = true;
    }

    void hexCharacter() {
        // With fewer than two characters left, the rest of the input is dropped.
        if (m_pos + 2 > m_in.size()) {
            m_pos = m_in.size();
            return;
        }
        const int high = hexDigit(m_in[m_pos]);
        const int low = hexDigit(m_in[m_pos + 1]);
        m_pos += 2;
        if (high < 0 || low < 0 || consumeFallback()) return;
        character(fromCodePage(static_cast<unsigned char>(high * 16 + low)));
    }

    void unicodeCharacter(int code) {
        if (code < 0) code += 65536;
        if (code >= 0 && code <= 0xFFFF) appendChar(QChar(static_cast<char16_t>(code)));
        m_fallbackLeft = m_state.unicodeFallback;
    }

    // True when this character is the plain-text stand-in of a preceding \u character.
    bool consumeFallback() {
        if (m_fallbackLeft <= 0) return false;
        --m_fallbackLeft;
        return true;
    }

    void character(QChar ch) {
        if (m_state.destination == GroupState::Destination::Skipped) return;
        if (m_state.destination == GroupState::Destination::ColourTable) {
            // In the colour table only the semicolon has a meaning, as the end of an entry; other
            // characters there are ignored.
            if (ch == QLatin1Char(';')) endColour();
            return;
        }
        if (consumeFallback()) return;
        appendChar(ch);
    }

    void appendChar(QChar ch) {
        if (m_state.destination != GroupState::Destination::Text) return;
        m_pending.append(ch);
    }

    void endColour() {
        // An entry without components is the automatic colour.
        m_colours.push_back(m_colourStarted ? m_colour : QColor());
        // A colour number the text already uses may only now have a colour.
        m_formatMade = false;
        // The next entry starts from black, so components it leaves out are 0: "\red255;" gives
        // pure red.
        m_colour = QColor(0, 0, 0);
        m_colourStarted = false;
    }

    void paragraph() {
        if (m_state.destination != GroupState::Destination::Text) return;
        // The pending text belongs to the paragraph being ended and must go in before the new
        // block.
        flush();
        // The new paragraph takes over the alignment of the last one, which therefore lasts until
        // another alignment word or \pard.
        m_cursor.insertBlock(m_cursor.blockFormat(), currentFormat());
    }

    void setAlignment(Qt::Alignment alignment) {
        if (m_state.destination != GroupState::Destination::Text) return;
        flush();
        // Changes the block the cursor is in, so text already in this paragraph is realigned as
        // well.
        QTextBlockFormat block = m_cursor.blockFormat();
        block.setAlignment(alignment);
        m_cursor.setBlockFormat(block);
    }

    QTextCharFormat formatOf(const GroupState& s) const {
        QTextCharFormat f;
        f.setFontWeight(s.bold ? QFont::Bold : QFont::Normal);
        f.setFontItalic(s.italic);
        f.setFontUnderline(s.underline);
        // Division by 2.0 keeps half sizes: \fs21 is 10.5 points.
        f.setFontPointSize(s.halfPoints / 2.0);
        // Without a valid colour the property stays unset, which leaves the choice to whatever
        // shows the document.
        if (const QColor c = tableColour(s.colour); c.isValid()) f.setForeground(c);
        if (const QColor c = tableColour(s.highlight); c.isValid()) f.setBackground(c);
        return f;
    }

    // formatOf(m_state), made again only when the look changes: text is inserted at every
    // change of look, paragraph and alignment, mostly in a look it had before.
    const QTextCharFormat& currentFormat() {
        // The made flag is needed besides the comparison: both states start out equal before any
        // format exists, and a new table entry can change a colour while the numbers stay the
        // same.
        if (!m_formatMade || !sameLook(m_formatState, m_state)) {
            m_format = formatOf(m_state);
            m_formatState = m_state;
            m_formatMade = true;
        }
        return m_format;
    }

    QColor tableColour(int index) const {
        // Number 0 is the automatic colour whatever the table holds. For "{\colortbl;\red255;}"
        // the first semicolon fills entry 0, so \cf1 is red; negative numbers and those past the
        // table give an invalid colour.
        if (index <= 0 || index >= static_cast<int>(m_colours.size())) return {};
        return m_colours[index];
    }

    void flush() {
        // Leaves early so that frequent changes of look without text between them cost no
        // insertion.
        if (m_pending.isEmpty()) return;
        m_cursor.insertText(m_pending, currentFormat());
        m_pending.clear();
    }

    const QByteArray& m_in;
    int m_pos = 0;
    QTextCursor m_cursor;
    GroupState m_state;
    // One saved state per open group; empty at the outermost level.
    std::vector<GroupState> m_stack;
    std::vector<QColor> m_colours;
    QColor m_colour{0, 0, 0};
    bool m_colourStarted = false;
    // True while the next control word may still open a destination: after a brace, and through \*
    // and line breaks.
    bool m_groupStart = false;
    bool m_ignorable = false;
    int m_fallbackLeft = 0;
    // Text read but not yet inserted, all of it in one look.
    QString m_pending;
    QTextCharFormat m_format;
    // The state m_format was made from; it means nothing until m_formatMade is set.
    GroupState m_formatState;
    bool m_formatMade = false;
};

}  // namespace

void RtfReader::read(const QByteArray& rtf, QTextDocument& document) {
    // Leaves one empty block, which takes the first paragraph, so text without any \par is a
    // single block.
    document.clear();
    // The text goes in as one edit, without steps to undo: the document is laid out and
    // announced once, not at every piece of text, and reading a file is not an edit to take
    // back (clear() has already emptied the undo history).
    const bool undo = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);
    {
        // The parser writes through a cursor of its own. The edit block belongs to the document,
        // so those insertions fall inside it all the same.
        QTextCursor edit(&document);
        edit.beginEditBlock();
        Parser(rtf, document).run();
        edit.endEditBlock();
    }
    // Restored only after the edit block has ended, so the text just read does not enter the undo
    // history, and a document that had undo switched off keeps it off.
    document.setUndoRedoEnabled(undo);
}
