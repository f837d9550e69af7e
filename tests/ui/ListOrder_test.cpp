#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "ui/ListFill.h"
#include "ui/gui/QtListBox.h"

namespace {

// The order a bulk fill must give, put plainly: case-folded texts compared unit by unit,
// texts that fold alike in the order they came.
QStringList plainOrder(QStringList texts) {
    // Stability is part of the rule: "b", "A", "a" must give "A", "a", "b", since the two texts
    // that fold alike keep their order.
    std::stable_sort(texts.begin(), texts.end(), [](const QString& a, const QString& b) {
        return a.toCaseFolded() < b.toCaseFolded();
    });
    return texts;
}

QStringList bulkFill(const QStringList& texts) {
    ui::ListView widget;
    ui::QtListBox list(&widget, true);
    {
        ui::ListFill fill(list);
        for (const QString& text : texts) fill.add(text);
    }
    QStringList out;
    for (int i = 0; i < list.ListCount(); ++i) out << list.List(i);
    return out;
}

// Texts drawn from pieces, so that many share long beginnings, differ only in case or only
// far behind the beginning, are beginnings of others, or hold characters beyond Latin-1.
QStringList drawn(const std::vector<QString>& pieces, int count, int length, unsigned seed) {
    // A fixed seed gives the same texts in every run, so a failure can be repeated.
    std::mt19937 random(seed);
    QStringList texts;
    for (int i = 0; i < count; ++i) {
        QString text;
        // The number of pieces runs from 0 to length inclusive, so empty texts occur too.
        const int n = int(random() % unsigned(length + 1));
        for (int j = 0; j < n; ++j) text += pieces[random() % pieces.size()];
        texts << text;
    }
    return texts;
}

// Where two lists first differ, with the texts there in code units, for a readable failure.
std::string firstDifference(const QStringList& got, const QStringList& wanted) {
    const qsizetype n = std::min(got.size(), wanted.size());
    for (qsizetype i = 0; i < n; ++i) {
        if (got[i] == wanted[i]) continue;
        // For "a" against "A" at position 1 this gives "at 1: [ 97 ] [ 65 ]"; numbers also tell
        // apart lone surrogates and null characters, which would not print readably.
        std::string out = "at " + std::to_string(i) + ":";
        for (const QString* t : {&got[i], &wanted[i]}) {
            out += " [";
            for (QChar c : *t) out += " " + std::to_string(c.unicode());
            out += " ]";
        }
        return out;
    }
    return got.size() == wanted.size() ? "" : "lengths differ";
}

// A character above U+FFFF takes two units in a QString: 0x10400 becomes 0xD801 0xDC00.
QString character(char32_t c) {
    return QString::fromUcs4(&c, 1);
}

}  // namespace

TEST(ListOrder, ABulkFillOrdersAsCaseFoldedTextsWithEqualsInArrivalOrder) {
    const QString prefix = "LDAP://CN=";
    const std::vector<QString> ascii{"a", "A", "b", "B", "z", " ", ",", "0", "9", "[", "_"};
    // Several of these fold to the same character: U+03A3 and U+03C2 to U+03C3, U+212A to k,
    // U+017F to s. The lone surrogates and the null character make sure that the order does not
    // depend on well-formed text.
    const std::vector<QString> wide{
        "a",           "A",           "\u00e4", "\u00c4",           "\u00df",
        "\u03a3",      "\u03c3",      "\u03c2", "\u212a",           "k",
        "\u017f",      "s",           "\u4e2d", character(0x10400), character(0x10428),
        QChar(0xd800), QChar(0xdc00), QChar(0)};
    struct Case {
        const char* what;
        QStringList texts;
    } cases[] = {
        {"ASCII, short", drawn(ascii, 3000, 6, 1)},
        {"ASCII behind a long shared beginning",
         [&] {
             QStringList texts = drawn(ascii, 3000, 12, 2);
             for (QString& t : texts) t = prefix + "Same Part " + t;
             return texts;
         }()},
        {"differing only after the first eight units",
         [&] {
             QStringList texts = drawn(ascii, 3000, 4, 3);
             // The length picks the case, so the raw texts differ early while their folded forms
             // share 20 units: "a9b" gets the lower-case part, "ab" the upper-case one.
             for (QString& t : texts) t = prefix + (t.size() % 2 ? "abcdefghij" : "ABCDEFGHIJ") + t;
             return texts;
         }()},
        {"beyond Latin-1 and surrogates", drawn(wide, 3000, 5, 4)},
        {"beyond Latin-1 behind a shared beginning",
         [&] {
             QStringList texts = drawn(wide, 3000, 10, 5);
             for (QString& t : texts) t.prepend(prefix);
             return texts;
         }()},
        {"two texts", {"b", "A"}},
        {"empty texts", {"b", "", "a", ""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(firstDifference(bulkFill(c.texts), plainOrder(c.texts)), "") << c.what;
}

TEST(ListOrder, ItemDataFollowTheirEntriesIntoABulkFilledList) {
    for (bool sorted : {true, false}) {
        ui::ListView widget;
        ui::QtListBox list(&widget, sorted);
        {
            ui::ListFill fill(list);
            fill.add("carol");
            fill.add("alice", 1);
            fill.add("Bob", 2);
            fill.add("dave", 4);
        }
        const QStringList texts = sorted ? QStringList{"alice", "Bob", "carol", "dave"}
                                         : QStringList{"carol", "alice", "Bob", "dave"};
        for (int i = 0; i < list.ListCount(); ++i) {
            const long expected = texts[i] == "alice"  ? 1
                                  : texts[i] == "Bob"  ? 2
                                  : texts[i] == "dave" ? 4
                                                       : 0;
            EXPECT_EQ(list.List(i), texts[i]) << sorted;
            EXPECT_EQ(list.ItemData(i), expected) << texts[i].toStdString();
        }
    }
}
