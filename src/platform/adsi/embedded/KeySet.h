#pragma once
// A set of the texts an import gives out (path keys, account names, children's names), kept as
// their 64-bit hashes alone: an import of a million objects adds as many texts to each set,
// whose own bytes would be a good part of its memory. A text whose hash is in the set already
// is most likely there itself; the importer makes sure in the store, which holds every text
// given out. The hashes are seeded anew for every set, so that no description can be made
// whose texts collide.
#include <QStringView>
#include <cstdint>
#include <vector>

namespace platform::embedded {

class KeySet {
  public:
    KeySet();
    // False when a text of the same hash was in the set already (it may be key itself).
    bool insert(QStringView key);
    // Whether a text of key's hash is in the set.
    bool contains(QStringView key) const;
    // Lets every hash go.
    void clear();

  private:
    uint64_t hashOf(QStringView key) const;
    size_t find(uint64_t hash) const;
    void grow();

    uint64_t m_seed;
    std::vector<uint64_t> m_slots;  // a power of two of them, at most 3/4 in use; 0 is empty
    size_t m_count = 0;
};

}  // namespace platform::embedded
