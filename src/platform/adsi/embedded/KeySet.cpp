/*
 * Keeps a hash table with open addressing and linear probing, in which the hash is both the key
 * and the whole entry. insert grows the table before it probes, and both insert and contains rely
 * on find to reach either the hash or the free slot where it would go.
 */
#include "platform/adsi/embedded/KeySet.h"

#include <QHashFunctions>
#include <QRandomGenerator>
#include <algorithm>

namespace platform::embedded {

KeySet::KeySet() : m_seed(QRandomGenerator::system()->generate64()) {}

uint64_t KeySet::hashOf(QStringView key) const {
    // Two hashes of different seeds make 64 bits where size_t is smaller; 0 marks an empty slot.
    uint64_t hash = uint64_t(qHash(key, size_t(m_seed)));
    if constexpr (sizeof(size_t) < sizeof(uint64_t))
        hash = (hash << 32) ^ uint64_t(qHash(key, size_t(m_seed >> 32)));
    return hash == 0 ? 1 : hash;
}

// Needs a table that is not empty; the loop ends because a quarter of the slots or more stay free.
size_t KeySet::find(uint64_t hash) const {
    const size_t mask = m_slots.size() - 1;
    for (size_t i = size_t(hash) & mask;; i = (i + 1) & mask) {
        if (m_slots[i] == 0 || m_slots[i] == hash) return i;
    }
}

void KeySet::grow() {
    std::vector<uint64_t> old = std::move(m_slots);
    m_slots.assign(std::max<size_t>(64, old.size() * 2), 0);
    const size_t mask = m_slots.size() - 1;
    for (uint64_t h : old) {
        if (h == 0) continue;
        size_t i = size_t(h) & mask;
        while (m_slots[i] != 0) i = (i + 1) & mask;
        m_slots[i] = h;
    }
}

bool KeySet::insert(QStringView key) {
    // Three quarters full at most: with 64-bit hashes alone a probe compares no text.
    if ((m_count + 1) * 4 > m_slots.size() * 3) grow();
    const uint64_t hash = hashOf(key);
    uint64_t& slot = m_slots[find(hash)];
    if (slot != 0) return false;
    slot = hash;
    ++m_count;
    return true;
}

void KeySet::clear() {
    // Assigning a new vector frees the storage, which vector's own clear() would keep.
    m_slots = std::vector<uint64_t>();
    m_count = 0;
}

bool KeySet::contains(QStringView key) const {
    if (m_slots.empty()) return false;
    return m_slots[find(hashOf(key))] != 0;
}

}  // namespace platform::embedded
