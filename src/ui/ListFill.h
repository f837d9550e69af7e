#pragma once
// Collects the entries of one listing and hands them to the list box in one step when it goes
// out of scope, also when the listing ends by a failure: the list then keeps what was found
// before it, as it would have entry by entry.
#include <utility>

#include "ui/ListBox.h"

namespace ui {

class ListFill {
  public:
    explicit ListFill(ListBox& list) : m_list(list) {}
    ~ListFill() { flush(); }
    ListFill(const ListFill&) = delete;
    ListFill& operator=(const ListFill&) = delete;

    void add(const QString& text, long data = 0) { m_entries.add(text, data); }
    // Hands over what was collected so far, for a listing that shows a message half-way.
    void flush() {
        if (m_entries.texts.isEmpty()) return;
        m_list.AddItems(std::exchange(m_entries, {}));
    }

  private:
    ListBox& m_list;
    ListEntries m_entries;
};

}  // namespace ui
