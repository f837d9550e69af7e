/*
 * An open-addressing hash set with linear probing. Slots point into one shared text buffer, and
 * nothing is removed, so a probe may stop at the first empty slot.
 */
#include "platform/adsi/embedded/KeySet.h"

#include <QHashFunctions>
#include <algorithm>

namespace platform::embedded {

uint64_t KeySet::hashOf(QStringView key) {
    // A fixed seed: the set's layout is the same from run to run.
    return uint64_t(qHash(key, size_t(0x9e3779b97f4a7c15ull)));
}

// Needs a non-empty table with a free slot, or the loop would not end; insert grows first and
// contains checks for an empty table.
size_t KeySet::find(QStringView key, uint64_t hash) const {
    const size_t mask = m_slots.size() - 1;
    for (size_t i = size_t(hash) & mask;; i = (i + 1) & mask) {
        const Slot& s = m_slots[i];
        if (s.length == kEmpty) return i;
        if (s.hash == hash && s.length == size_t(key.size()) &&
            std::equal(key.begin(), key.end(), m_text.begin() + ptrdiff_t(s.at),
                       [](QChar a, char16_t b) { return a.unicode() == b; }))
            return i;
    }
}

void KeySet::grow() {
    std::vector<Slot> old = std::move(m_slots);
    m_slots.assign(std::max<size_t>(64, old.size() * 2), Slot());
    const size_t mask = m_slots.size() - 1;
    // Stored hashes place the keys again without reading their text, and no comparison is needed
    // because they are already distinct.
    for (const Slot& s : old) {
        if (s.length == kEmpty) continue;
        size_t i = size_t(s.hash) & mask;
        while (m_slots[i].length != kEmpty) i = (i + 1) & mask;
        m_slots[i] = s;
    }
}

bool KeySet::insert(QStringView key) {
    // Growing at half full gives 64 slots for the first key and 128 for the 33rd.
    if ((m_count + 1) * 2 > m_slots.size()) grow();
    const uint64_t hash = hashOf(key);
    Slot& s = m_slots[find(key, hash)];
    if (s.length != kEmpty) return false;
    s.hash = hash;
    s.at = m_text.size();
    s.length = size_t(key.size());
    for (QChar c : key) m_text.push_back(c.unicode());
    ++m_count;
    return true;
}

bool KeySet::contains(QStringView key) const {
    if (m_slots.empty()) return false;
    return m_slots[find(key, hashOf(key))].length != kEmpty;
}

}  // namespace platform::embedded
