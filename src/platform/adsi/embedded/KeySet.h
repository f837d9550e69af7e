#pragma once
// A set of texts an import gives out (path keys, account names, children's names), kept in one
// buffer and one table rather than a node per text: an import of 100,000 objects adds as many
// texts to each, and would spend a good part of its time making and freeing their nodes.
#include <QStringView>
#include <cstdint>
#include <vector>

namespace platform::embedded {

class KeySet {
  public:
    // False when key was in the set already.
    bool insert(QStringView key);
    bool contains(QStringView key) const;

  private:
    struct Slot {
        uint64_t hash = 0;
        size_t at = 0;
        size_t length = kEmpty;
    };
    static constexpr size_t kEmpty = ~size_t(0);

    static uint64_t hashOf(QStringView key);
    // The slot that holds key, or the empty one where it would go.
    size_t find(QStringView key, uint64_t hash) const;
    void grow();

    std::vector<Slot> m_slots;     // a power of two of them, at most half in use
    std::vector<char16_t> m_text;  // every key, one after the other
    size_t m_count = 0;
};

}  // namespace platform::embedded
