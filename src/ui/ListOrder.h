#pragma once
// The order of a sorted list box: without regard to case, and entries that compare equal in
// the order they came.
#include <QStringList>
#include <QStringView>
#include <cstdint>
#include <vector>

#include "ui/TextList.h"

namespace ui {

// QString::compare without regard to case (negative, zero or positive).
int compareWithoutCase(QStringView a, QStringView b);

inline bool sortsBefore(QStringView a, QStringView b) {
    return compareWithoutCase(a, b) < 0;
}

// What sorting needs to know of texts as they come, learnt while each is at hand rather than
// in a pass of its own: whether they come in order (directories mostly hand them over so),
// and once they do not, how many units of their case-folded forms those up to the first out
// of order share, which is mostly what all of them share.
class ArrivalOrder {
  public:
    // texts.back() has just come.
    void noteLast(const TextList& texts) {
        const qsizetype last = texts.size() - 1;
        if (!m_inOrder || last == 0 || !sortsBefore(texts[last], texts[last - 1])) return;
        noteOutOfOrder(texts);
    }
    bool inOrder() const { return m_inOrder; }
    qsizetype shared() const { return m_shared; }

  private:
    void noteOutOfOrder(const TextList& texts);

    bool m_inOrder = true;
    qsizetype m_shared = 0;
};

// Where each text goes: the i-th entry of the sorted list is texts[order[i]]. guess is how
// many units the case-folded texts might all share (ArrivalOrder::shared()).
std::vector<uint32_t> sortedOrder(const TextList& texts, qsizetype guess);

}  // namespace ui
