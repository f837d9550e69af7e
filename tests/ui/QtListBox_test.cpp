#include <gtest/gtest.h>

#include <QListWidget>

#include "ui/gui/QtListBox.h"

namespace {

QStringList fill(const QStringList& input, bool sorted) {
    QListWidget widget;
    ui::QtListBox list(&widget, sorted);
    for (const QString& text : input) list.AddItem(text);
    QStringList out;
    for (int i = 0; i < list.ListCount(); ++i) out << list.List(i);
    return out;
}

}  // namespace

TEST(QtListBox, SortedListsOrderWithoutRegardToCaseAndKeepEqualsInArrivalOrder) {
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
    };
    for (const auto& c : cases)
        EXPECT_EQ(fill(c.input, true), c.expected) << c.input.join(',').toStdString();
}

TEST(QtListBox, UnsortedListsKeepArrivalOrder) {
    EXPECT_EQ(fill({"carol", "Alice", "bob"}, false), QStringList({"carol", "Alice", "bob"}));
}
