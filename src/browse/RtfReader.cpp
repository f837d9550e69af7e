/*
 * Reads rich text in one pass over the bytes and builds a formatted document from it. Each step
 * takes a brace, a control sequence or a plain character; braces save and restore the formatting
 * state, and control words change it. Characters gather in a pending run that is inserted with the
 * current format, so the run has to be flushed before that format changes. The colour table is
 * collected from its own group and looked up when formats are made, so it must come before the
 * text that uses it.
 */
#include "browse/RtfReader.h"

#include <QColor>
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

// Byte 0x93 gives index 0x13, which is 0x201C, the opening double quote; 0xE9 lies outside the
// table and maps to itself.
QChar fromCodePage(unsigned char byte) {
    if (byte >= 0x80 && byte < 0xA0) return QChar(kCp1252High[byte - 0x80]);
    return QChar(byte);
}

// Destinations whose content is not text of the document.
const QSet<QByteArray>& skippedDestinations() {
    // Matched with case, and only against the first control word of a group, so the same word
    // further on does not hide text.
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

// Everything a brace saves and restores. A nested group starts as a copy of its parent, so groups
// inside a skipped destination are skipped too.
struct GroupState {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    // Font size in half points: 24 is 12 points.
    int halfPoints = 24;
    int colour = 0;
    int highlight = 0;
    int unicodeFallback = 1;
    enum class Destination { Text, ColourTable, Skipped } destination = Destination::Text;

    // Resets the character look only; the destination and the fallback count belong to the group
    // and stay.
    void plain() {
        bold = italic = underline = false;
        halfPoints = 24;
        colour = highlight = 0;
    }
};

// Keeps one rule throughout: the text in m_pending has the format of m_state. Code that changes
// the format flushes first, while the old state is still in place.
class Parser {
  public:
    Parser(const QByteArray& in, QTextDocument& document) : m_in(in), m_cursor(&document) {}

    void run() {
        while (m_pos < m_in.size()) step();
        // The last run has no later format change or paragraph to push it out.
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
            // Raw line breaks only wrap the source; paragraphs come from \par or from a backslash
            // before the break.
            case '\r':
            case '\n':
                break;
            default:
                m_groupStart = false;
                character(fromCodePage(static_cast<unsigned char>(c)));
        }
    }

    void openGroup() {
        m_stack.push_back(m_state);
        m_groupStart = true;
        m_fallbackLeft = 0;
    }

    void closeGroup() {
        // A stray closing brace at the outermost level is ignored.
        if (m_stack.empty()) return;
        // Must run before the state is restored: in "{\b one} two" the word "one" is still pending
        // here and would otherwise lose its bold. Equal formats let the run continue across the
        // brace.
        if (formatOf(m_state) != formatOf(m_stack.back())) flush();
        m_state = m_stack.back();
        m_stack.pop_back();
        m_groupStart = false;
        m_fallbackLeft = 0;
        m_ignorable = false;
    }

    void controlSequence() {
        // A lone backslash at the end of the input has nothing to introduce.
        if (m_pos >= m_in.size()) return;
        const char c = m_in[m_pos];
        if (isLetter(c)) return controlWord();
        ++m_pos;
        m_groupStart = false;
        switch (c) {
            case '\'':
                return hexCharacter();
            case '*':
                m_ignorable = true;
                // The word that follows, as in "{\*\name", still has to count as the first of its
                // group.
                m_groupStart = true;
                return;
            case '~':
                return character(QChar(0x00A0));
            case '_':
                return character(QChar(0x2011));
            case '-':
                return;
            case '\r':
            case '\n':
                return paragraph();
            default:
                // \\, \{, \} and any other symbol stand for themselves.
                return character(QChar::fromLatin1(c));
        }
    }

    static bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
    static bool isDigit(char c) { return c >= '0' && c <= '9'; }

    // Reads the letters, an optional sign and number and one delimiting blank, then hands the word
    // on. The order of the checks below matters: destination, binary data, skipped group, colour
    // table, formatting.
    void controlWord() {
        const int start = m_pos;
        while (m_pos < m_in.size() && isLetter(m_in[m_pos])) ++m_pos;
        const QByteArray word = m_in.mid(start, m_pos - start);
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
        // Just one blank belongs to the word; a second one is text.
        if (m_pos < m_in.size() && m_in[m_pos] == ' ') ++m_pos;
        if (negative) parameter = -parameter;

        // Both flags hold for a single word, so they are copied and cleared before any of the
        // returns below.
        const bool groupStart = m_groupStart;
        const bool ignorable = m_ignorable;
        m_groupStart = false;
        m_ignorable = false;
        if (groupStart && startsDestination(word, ignorable)) return;
        // Comes before the test for skipped groups, because raw bytes inside a skipped picture may
        // contain braces that would upset the group stack.
        if (word == "bin") return skipBinary(hasParameter ? parameter : 0);
        if (m_state.destination == GroupState::Destination::Skipped) return;
        if (m_state.destination == GroupState::Destination::ColourTable)
            return colourComponent(word, static_cast<int>(parameter));
        apply(word, hasParameter, static_cast<int>(parameter));
    }

    // True when the word opens a destination this reader does not show.
    bool startsDestination(const QByteArray& word, bool ignorable) {
        if (word == "colortbl") {
            m_state.destination = GroupState::Destination::ColourTable;
            m_colourStarted = false;
            return true;
        }
        // After \* the word is skipped whether or not it is listed; only the colour table, tested
        // above, is still read.
        if (ignorable || skippedDestinations().contains(word)) {
            m_state.destination = GroupState::Destination::Skipped;
            return true;
        }
        return false;
    }

    void skipBinary(qint64 count) {
        // The count is held to the bytes that remain, so a false length ends the reading at the
        // end of the input.
        m_pos += static_cast<int>(std::clamp<qint64>(count, 0, m_in.size() - m_pos));
    }

    void apply(const QByteArray& word, bool hasParameter, int parameter) {
        if (consumeFallback()) return;
        // A switch word without a number turns on: \b and \b1 set bold, \b0 clears it.
        const bool on = !hasParameter || parameter != 0;
        if (word == "par") return paragraph();
        if (word == "line") return character(QChar(QChar::LineSeparator));
        if (word == "tab") return character(QLatin1Char('\t'));
        if (word == "u") return unicodeCharacter(parameter);
        if (word == "uc") {
            // The bounds keep a huge count from swallowing the text that follows.
            m_state.unicodeFallback = std::clamp(parameter, 0, 16);
            return;
        }
        if (word == "emdash") return character(QChar(0x2014));
        if (word == "endash") return character(QChar(0x2013));
        if (word == "bullet") return character(QChar(0x2022));
        if (word == "lquote") return character(QChar(0x2018));
        if (word == "rquote") return character(QChar(0x2019));
        if (word == "ldblquote") return character(QChar(0x201C));
        if (word == "rdblquote") return character(QChar(0x201D));
        if (word == "pard") return setAlignment(Qt::AlignLeft);
        if (word == "ql") return setAlignment(Qt::AlignLeft);
        if (word == "qc") return setAlignment(Qt::AlignHCenter);
        if (word == "qr") return setAlignment(Qt::AlignRight);
        if (word == "qj") return setAlignment(Qt::AlignJustify);
        // Changes go to a copy, so that setState can compare the old format with the new one
        // before the switch.
        GroupState next = m_state;
        if (word == "plain")
            next.plain();
        else if (word == "b")
            next.bold = on;
        else if (word == "i")
            next.italic = on;
        else if (word == "ul")
            next.underline = on;
        else if (word == "ulnone")
            next.underline = false;
        else if (word == "fs" && hasParameter)
            next.halfPoints = std::clamp(parameter, 2, 3200);
        else if (word == "cf")
            next.colour = parameter;
        else if (word == "highlight" || word == "cb")
            next.highlight = parameter;
        else
            return;
        setState(next);
    }

    void setState(const GroupState& next) {
        // Compares the resulting formats, so repeating \b does not cut the run in two.
        if (formatOf(next) != formatOf(m_state)) flush();
        m_state = next;
    }

    void colourComponent(const QByteArray& word, int value) {
        const int v = std::clamp(value, 0, 255);
        if (word == "red")
            m_colour.setRed(v);
        else if (word == "green")
            m_colour.setGreen(v);
        else if (word == "blue")
            m_colour.setBlue(v);
        else
            return;
        m_colourStarted = true;
    }

    void hexCharacter() {
        // Fewer than two bytes left cannot hold a code, and the reading ends there.
        if (m_pos + 2 > m_in.size()) {
            m_pos = m_in.size();
            return;
        }
        bool ok = false;
        const int byte = m_in.mid(m_pos, 2).toInt(&ok, 16);
        // Advances even when the digits are invalid, so a malformed code is dropped and not shown
        // as text.
        m_pos += 2;
        if (!ok || consumeFallback()) return;
        character(fromCodePage(static_cast<unsigned char>(byte)));
    }

    void unicodeCharacter(int code) {
        // Codes above 32767 are written as negative 16-bit numbers: -3913 becomes 61623. A
        // character beyond 16 bits comes as two such codes, whose halves meet in m_pending.
        if (code < 0) code += 65536;
        if (code >= 0 && code <= 0xFFFF) appendChar(QChar(static_cast<char16_t>(code)));
        // Set after the append, so that only what follows is dropped.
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
            // In the colour table only the semicolon has meaning; it closes an entry, and other
            // characters are ignored.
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
        // Starts the next entry from black, so components it does not name are 0 and not left over
        // from the previous colour.
        m_colour = QColor(0, 0, 0);
        m_colourStarted = false;
    }

    void paragraph() {
        if (m_state.destination != GroupState::Destination::Text) return;
        // The pending text belongs to the paragraph being ended, so it goes in before the new
        // block. That block takes over the alignment of the old one.
        flush();
        m_cursor.insertBlock(m_cursor.blockFormat(), formatOf(m_state));
    }

    // Acts on the whole current paragraph, including text already inserted in it.
    void setAlignment(Qt::Alignment alignment) {
        if (m_state.destination != GroupState::Destination::Text) return;
        flush();
        QTextBlockFormat block = m_cursor.blockFormat();
        block.setAlignment(alignment);
        m_cursor.setBlockFormat(block);
    }

    QTextCharFormat formatOf(const GroupState& s) const {
        QTextCharFormat f;
        f.setFontWeight(s.bold ? QFont::Bold : QFont::Normal);
        f.setFontItalic(s.italic);
        f.setFontUnderline(s.underline);
        f.setFontPointSize(s.halfPoints / 2.0);
        // An invalid colour leaves the property unset, so the document's own default shows.
        if (const QColor c = tableColour(s.colour); c.isValid()) f.setForeground(c);
        if (const QColor c = tableColour(s.highlight); c.isValid()) f.setBackground(c);
        return f;
    }

    QColor tableColour(int index) const {
        // Entry 0 stands for the automatic colour. In "{\colortbl;\red255;}" the first semicolon
        // makes entry 0 and \cf1 then gives red. Numbers outside the table also mean no colour.
        if (index <= 0 || index >= static_cast<int>(m_colours.size())) return {};
        return m_colours[index];
    }

    void flush() {
        if (m_pending.isEmpty()) return;
        m_cursor.insertText(m_pending, formatOf(m_state));
        m_pending.clear();
    }

    // A reference, so the bytes must outlive the parser; read keeps to this by running it within
    // one call.
    const QByteArray& m_in;
    int m_pos = 0;
    QTextCursor m_cursor;
    GroupState m_state;
    std::vector<GroupState> m_stack;
    std::vector<QColor> m_colours;
    // The entry being collected; it joins m_colours at its semicolon.
    QColor m_colour{0, 0, 0};
    bool m_colourStarted = false;
    // True between an opening brace and the first content of its group, the one place where a
    // destination can start.
    bool m_groupStart = false;
    bool m_ignorable = false;
    int m_fallbackLeft = 0;
    QString m_pending;
};

}  // namespace

void RtfReader::read(const QByteArray& rtf, QTextDocument& document) {
    // The document's earlier content is discarded, so empty input leaves an empty document.
    document.clear();
    Parser(rtf, document).run();
}
