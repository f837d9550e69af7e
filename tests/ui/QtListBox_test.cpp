#include <gtest/gtest.h>

#include <QAccessible>
#include <QCoreApplication>
#include <QScrollBar>
#include <stdexcept>

#include "ui/ListFill.h"
#include "ui/gui/QtListBox.h"

namespace {

QStringList textsOf(const ui::QtListBox& list) {
    QStringList out;
    for (int i = 0; i < list.ListCount(); ++i) out << list.List(i);
    return out;
}

// Entry by entry, or collected and handed over in one step as the operations list.
QStringList fill(const QStringList& input, bool sorted, bool atOnce) {
    ui::ListView widget;
    ui::QtListBox list(&widget, sorted);
    if (atOnce) {
        ui::ListFill fill(list);
        for (const QString& text : input) fill.add(text);
    } else {
        for (const QString& text : input) list.AddItem(text);
    }
    return textsOf(list);
}

}  // namespace

TEST(QtListBox, SortedListsOrderWithoutRegardToCaseAndKeepEqualsInArrivalOrder) {
    // Folded texts are compared by character value. '[' (0x5B) is below 'a' (0x61), so the
    // bracketed entry stays ahead of "Administrators", although a plain 'A' (0x41) would come
    // before it. Space, comma and 'b' rise in that order, giving "a b", "a,b", "ab", and accented
    // letters come after the plain ones.
    const struct {
        QStringList input;
        QStringList expected;
    } cases[] = {
        {{"carol", "Alice", "bob"}, {"Alice", "bob", "carol"}},
        {{"alice", "bob", "carol"}, {"alice", "bob", "carol"}},
        {{"carol", "bob", "alice"}, {"alice", "bob", "carol"}},
        {{"Bob", "alice", "bob", "BOB"}, {"alice", "Bob", "bob", "BOB"}},
        {{"[-Domain Users-]", "Administrators", "zeta"},
         {"[-Domain Users-]", "Administrators", "zeta"}},
        {{"Émile", "eve", "ärger", "ADAM", "Ärger"}, {"ADAM", "eve", "ärger", "Ärger", "Émile"}},
        {{"ab", "a b", "A", "a,b"}, {"A", "a b", "a,b", "ab"}},
    };
    for (const auto& c : cases) {
        for (bool atOnce : {false, true})
            EXPECT_EQ(fill(c.input, true, atOnce), c.expected)
                << c.input.join(',').toStdString() << (atOnce ? " at once" : " one by one");
    }
}

TEST(QtListBox, UnsortedListsKeepArrivalOrder) {
    for (bool atOnce : {false, true})
        EXPECT_EQ(fill({"carol", "Alice", "bob"}, false, atOnce),
                  QStringList({"carol", "Alice", "bob"}));
}

TEST(QtListBox, EntriesHandedOverTogetherKeepTheirItemData) {
    ui::ListView widget;
    ui::QtListBox list(&widget, true);
    list.AddItem("m");
    list.SetItemData(0, 13);
    ui::ListEntries entries;
    entries.add("z", 26);
    entries.add("A", 1);
    entries.add("b");
    list.AddItems(std::move(entries));
    EXPECT_EQ(textsOf(list), QStringList({"A", "b", "m", "z"}));
    const long expected[] = {1, 0, 13, 26};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(list.ItemData(i), expected[i]) << i;
}

TEST(QtListBox, AListingThatFailsKeepsWhatItFoundBeforeTheFailure) {
    ui::ListView widget;
    ui::QtListBox list(&widget, true);
    try {
        ui::ListFill fill(list);
        fill.add("bob");
        fill.add("alice");
        throw std::runtime_error("the directory went away");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(textsOf(list), QStringList({"alice", "bob"}));
}

// Entries share one size, the first entry's; a wider entry further down must still be
// shown whole and reachable by scrolling.
TEST(QtListBox, AnEntryWiderThanTheFirstStillScrollsIntoView) {
    const QString wide = "LDAP://CN=Somebody With A Long Name,OU=Far Away,DC=corp,DC=example";
    for (bool atOnce : {false, true}) {
        ui::ListView widget;
        widget.resize(120, 200);
        ui::QtListBox list(&widget, true);
        const QStringList entries{"b", wide, "a"};
        if (atOnce) {
            ui::ListFill fill(list);
            for (const QString& e : entries) fill.add(e);
        } else {
            for (const QString& e : entries) list.AddItem(e);
        }
        widget.show();
        QCoreApplication::processEvents();
        EXPECT_TRUE(widget.uniformItemSizes());
        const int needed = widget.fontMetrics().horizontalAdvance(wide);
        EXPECT_GE(widget.visualRowRect(2).width(), needed) << atOnce;
        EXPECT_GT(widget.horizontalScrollBar()->maximum(), 0) << atOnce;
    }
}

// Typing the beginning of an entry moves to it, without regard to case and from the entry
// after the current one round to the start, as a list box's keyboard search does.
TEST(QtListBox, TypingMovesToTheNextEntryThatBeginsWithWhatWasTyped) {
    const struct {
        const char* typed;
        int from;
        QString landsOn;
    } cases[] = {
        {"c", -1, "carol"}, {"al", -1, "ALBERT"}, {"b", 2, "bob"},
        {"b", 3, "Bill"},   {"b", 4, "Bill"},     {"z", 1, "Alice"},
    };
    for (const auto& c : cases) {
        // A list of its own each time: typing soon after earlier typing continues that search.
        ui::ListView widget;
        ui::QtListBox list(&widget, true);
        for (const char* name : {"bob", "Alice", "Bill", "carol", "ALBERT"}) list.AddItem(name);
        widget.show();
        widget.setCurrentRow(c.from);
        widget.keyboardSearch(QString::fromUtf8(c.typed));
        EXPECT_EQ(widget.text(widget.currentRow()), c.landsOn) << c.typed << " from " << c.from;
    }
}

// Assistive technology reads each entry's text and chooses one by selecting it; the list
// box's selected entry is then that one.
TEST(QtListBox, AssistiveTechnologyReadsAndSelectsEntries) {
    ui::ListView widget;
    ui::QtListBox list(&widget, true);
    {
        ui::ListFill fill(list);
        for (const char* name : {"carol", "alice", "bob"}) fill.add(name);
    }
    widget.show();
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&widget);
    ASSERT_NE(iface, nullptr);
    ASSERT_NE(iface->tableInterface(), nullptr);
    EXPECT_EQ(iface->tableInterface()->rowCount(), 3);
    QAccessibleInterface* cell = iface->tableInterface()->cellAt(1, 0);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->text(QAccessible::Name), "bob");
    EXPECT_EQ(list.ListIndex(), -1);
    ASSERT_NE(cell->actionInterface(), nullptr);
    cell->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_EQ(list.ListIndex(), 1);
    EXPECT_EQ(widget.selectedText(), "bob");
    list.SetListIndex(-1);
    EXPECT_EQ(list.ListIndex(), -1);
}
