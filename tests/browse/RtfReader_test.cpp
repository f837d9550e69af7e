// The rich-text reader: text, paragraphs and characters, the formats it keeps, the parts it
// skips, and input that is not well formed.
#include <gtest/gtest.h>

#include <QFile>
#include <QRandomGenerator>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "browse/RtfReader.h"

namespace {

QString plainTextOf(const QByteArray& rtf) {
    QTextDocument document;
    RtfReader::read(rtf, document);
    return document.toPlainText();
}

// The character format of the first occurrence of word.
QTextCharFormat formatOf(QTextDocument& document, const QString& word) {
    QTextCursor found = document.find(word);
    EXPECT_FALSE(found.isNull()) << word.toStdString();
    QTextCursor at(&document);
    at.setPosition(found.selectionStart() + 1);
    return at.charFormat();
}

TEST(RtfReader, TurnsTextAndCharactersIntoPlainText) {
    struct Case {
        const char* rtf;
        const char16_t* text;
    } cases[] = {
        {R"({\rtf1\ansi Hello world\par Second})", u"Hello world\nSecond"},
        {R"({\rtf1 a\line b\tab c})", u"a\nb\tc"},
        {R"({\rtf1 caf\'e9 \'80 \'93x\'94})", u"caf\u00e9 \u20ac \u201cx\u201d"},
        {R"({\rtf1 \u8364?uro \uc0\u8364 x})", u"\u20acuro \u20acx"},
        {R"({\rtf1 neg\u-3999? end})", u"neg\uf061 end"},
        {R"({\rtf1 \{braces\} and \\ back})", u"{braces} and \\ back"},
        {R"({\rtf1 line
breaks in the source are not text})",
         u"linebreaks in the source are not text"},
        {R"({\rtf1 \emdash\endash\bullet\lquote\rquote\ldblquote\rdblquote\~})",
         u"\u2014\u2013\u2022\u2018\u2019\u201c\u201d "},
        {R"({\rtf1 hard\
break})",
         u"hard\nbreak"},
    };
    for (const Case& c : cases) EXPECT_EQ(plainTextOf(c.rtf), QString::fromUtf16(c.text)) << c.rtf;

    // A line break stays inside its paragraph.
    QTextDocument document;
    RtfReader::read(R"({\rtf1 a\line b\par c})", document);
    EXPECT_EQ(document.blockCount(), 2);
}

TEST(RtfReader, SkipsTablesAndDestinationsItDoesNotShow) {
    const QByteArray rtf =
        R"({\rtf1\ansi\deff0{\fonttbl{\f0\fswiss Arial;}{\f1 Courier;}})"
        R"({\colortbl;\red255\green0\blue0;}{\stylesheet{\s1 Heading;}})"
        R"({\info{\title Secret title}{\author someone}})"
        R"({\*\unknowndestination hidden}{\*\generator Writer 1.0;})"
        R"({\pict\bin4 {}}x}visible{\field{\*\fldinst HYPERLINK}{\fldrslt link}}})";
    EXPECT_EQ(plainTextOf(rtf), QStringLiteral("visiblelink"));
}

TEST(RtfReader, KeepsBoldItalicUnderlineSizesAndColours) {
    QTextDocument document;
    RtfReader::read(R"({\rtf1{\colortbl;\red200\green10\blue20;\red0\green0\blue255;})"
                    R"(plain {\b bold} {\i italic} {\ul under\ulnone  over} )"
                    R"({\fs40 big} {\cf1 red} {\b\i\cf2 mixed\plain  reset} after})",
                    document);
    EXPECT_EQ(document.toPlainText(),
              QStringLiteral("plain bold italic under over big red mixed reset after"));
    EXPECT_EQ(formatOf(document, "plain").fontWeight(), QFont::Normal);
    EXPECT_EQ(formatOf(document, "bold").fontWeight(), QFont::Bold);
    EXPECT_TRUE(formatOf(document, "italic").fontItalic());
    EXPECT_TRUE(formatOf(document, "under").fontUnderline());
    EXPECT_FALSE(formatOf(document, "over").fontUnderline());
    EXPECT_EQ(formatOf(document, "big").fontPointSize(), 20.0);
    EXPECT_EQ(formatOf(document, "plain").fontPointSize(), 12.0);
    EXPECT_EQ(formatOf(document, "red").foreground().color(), QColor(200, 10, 20));
    const QTextCharFormat mixed = formatOf(document, "mixed");
    EXPECT_TRUE(mixed.fontWeight() == QFont::Bold && mixed.fontItalic());
    EXPECT_EQ(mixed.foreground().color(), QColor(0, 0, 255));
    const QTextCharFormat reset = formatOf(document, "reset");
    EXPECT_FALSE(reset.fontWeight() == QFont::Bold || reset.fontItalic());
    // Leaving a group restores the format outside it.
    EXPECT_EQ(formatOf(document, "after").fontWeight(), QFont::Normal);
    EXPECT_FALSE(formatOf(document, "after").fontItalic());
}

TEST(RtfReader, ColoursTextByATableThatComesAfterTheColourIsChosen) {
    QTextDocument document;
    RtfReader::read(R"({\rtf1\cf1 first\par second{\colortbl;\red200\green10\blue20;} third})",
                    document);
    EXPECT_FALSE(formatOf(document, "first").hasProperty(QTextFormat::ForegroundBrush));
    EXPECT_EQ(formatOf(document, "third").foreground().color(), QColor(200, 10, 20));
}

TEST(RtfReader, KeepsParagraphAlignment) {
    QTextDocument document;
    RtfReader::read(R"({\rtf1\qc centred\par still centred\par\pard left\par\qr right})", document);
    ASSERT_EQ(document.blockCount(), 4);
    EXPECT_EQ(document.findBlockByNumber(0).blockFormat().alignment(), Qt::AlignHCenter);
    EXPECT_EQ(document.findBlockByNumber(1).blockFormat().alignment(), Qt::AlignHCenter);
    EXPECT_EQ(document.findBlockByNumber(2).blockFormat().alignment(), Qt::AlignLeft);
    EXPECT_EQ(document.findBlockByNumber(3).blockFormat().alignment(), Qt::AlignRight);
}

TEST(RtfReader, ReadsMalformedInputToItsEnd) {
    struct Case {
        const char* rtf;
        const char* text;
    } cases[] = {
        {"{\\rtf1 unclosed {\\b group", "unclosed group"},
        {"}}}{\\rtf1 extra}}} closers", "extra closers"},
        {"{\\rtf1 cut \\'4", "cut "},
        {"{\\rtf1 bad \\'zz hex}", "bad  hex"},
        // Only two hexadecimal digits make a character: no sign, no blank, no control character.
        {"{\\rtf1 bad \\'d  hex}", "bad  hex"},
        {"{\\rtf1 sign \\'-1 x}", "sign  x"},
        {"{\\rtf1 trailing \\", "trailing "},
        {"{\\rtf1 \\fs99999999999999999999 huge}", "huge"},
        {"{\\rtf1 \\bin999999999 rest}", ""},
        {"{\\rtf1 \\u99999999? x}", " x"},
        {"{\\colortbl\\red300;\\cf1 colour} after", " after"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(plainTextOf(c.rtf), QString::fromLatin1(c.text)) << c.rtf;
}

TEST(RtfReader, SurvivesDeepNestingAndRandomDamage) {
    QByteArray deep = "{\\rtf1 ";
    deep += QByteArray(100000, '{') + "deep" + QByteArray(100000, '}');
    EXPECT_EQ(plainTextOf(deep), QStringLiteral("deep"));

    QFile notes(QStringLiteral(DIRWARDEN_DATA_DIR "/notes.rtf"));
    ASSERT_TRUE(notes.open(QIODevice::ReadOnly));
    const QByteArray original = notes.readAll();
    QRandomGenerator random(20261222);
    const char alphabet[] = "{}\\'*0123456789-abuf ;\n";
    for (int round = 0; round < 300; ++round) {
        QByteArray damaged = original;
        for (int i = 0; i < 40; ++i) {
            const int at = random.bounded(static_cast<int>(damaged.size()));
            switch (random.bounded(3)) {
                case 0:
                    damaged[at] = alphabet[random.bounded(static_cast<int>(sizeof alphabet - 1))];
                    break;
                case 1:
                    damaged.remove(at, random.bounded(8));
                    break;
                default:
                    damaged.insert(at, static_cast<char>(random.bounded(256)));
            }
        }
        damaged.truncate(random.bounded(static_cast<int>(damaged.size()) + 1));
        plainTextOf(damaged);
    }
}

}  // namespace
