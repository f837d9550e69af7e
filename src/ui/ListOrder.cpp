#include "ui/ListOrder.h"

#include <QString>
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <memory>
#include <utility>

namespace ui {

namespace {

char16_t asciiLower(char16_t c) {
    return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
}

const char16_t* unitsOf(QStringView text) {
    return text.utf16();
}

// How many code units a and b share from the start, found eight or four at a time:
// neighbours in a sorted list mostly share a long beginning ("LDAP://CN=..."). A surrogate
// pair is never cut, since its halves fold together.
qsizetype samePrefix(const char16_t* a, const char16_t* b, qsizetype n) {
    qsizetype i = 0;
    for (; i + 8 <= n; i += 8) {
        if (std::memcmp(a + i, b + i, 16) != 0) break;
    }
    for (; i + 4 <= n; i += 4) {
        uint64_t x;
        uint64_t y;
        std::memcpy(&x, a + i, sizeof x);
        std::memcpy(&y, b + i, sizeof y);
        if (x != y) break;
    }
    while (i < n && a[i] == b[i]) ++i;
    if (i > 0 && QChar::isHighSurrogate(a[i - 1])) --i;
    return i;
}

// Whether folding changes a character of s before position i.
bool foldingChangesBefore(const char16_t* s, qsizetype size, qsizetype i) {
    for (qsizetype j = 0; j < i; ++j) {
        char32_t c = s[j];
        if (QChar::isHighSurrogate(c) && j + 1 < size && QChar::isLowSurrogate(s[j + 1]))
            c = QChar::surrogateToUcs4(char16_t(c), s[++j]);
        else if (QChar::isSurrogate(c))
            continue;
        if (QChar::toCaseFolded(c) != c) return true;
    }
    return false;
}

// Unit i of the text's case-folded form (QString::toCaseFolded): folding keeps a text's
// length and maps each unit by itself, except the halves of a surrogate pair, which fold as
// one character, and a half without its partner, which becomes U+FFFD once folding has
// changed a character before it (unless only high halves follow it to the end). Keys are
// compared unit by unit without being made.
char16_t foldedBeyondAscii(const char16_t* s, qsizetype size, qsizetype i) {
    const char16_t c = s[i];
    if (QChar::isHighSurrogate(c) && i + 1 < size && QChar::isLowSurrogate(s[i + 1]))
        return QChar::highSurrogate(QChar::toCaseFolded(QChar::surrogateToUcs4(c, s[i + 1])));
    if (QChar::isLowSurrogate(c) && i > 0 && QChar::isHighSurrogate(s[i - 1]))
        return QChar::lowSurrogate(QChar::toCaseFolded(QChar::surrogateToUcs4(s[i - 1], c)));
    if (QChar::isSurrogate(c)) {
        const bool trailing =
            std::all_of(s + i, s + size, [](char16_t u) { return QChar::isHighSurrogate(u); });
        return !trailing && foldingChangesBefore(s, size, i) ? char16_t(QChar::ReplacementCharacter)
                                                             : c;
    }
    return char16_t(QChar::toCaseFolded(char32_t(c)));
}

inline char16_t foldedUnit(const char16_t* s, qsizetype size, qsizetype i) {
    return s[i] < 0x80 ? asciiLower(s[i]) : foldedBeyondAscii(s, size, i);
}

// How many units the folded forms of a and b share from the start.
qsizetype sameFoldedPrefix(QStringView a, QStringView b, qsizetype limit) {
    const qsizetype n = std::min({limit, a.size(), b.size()});
    const char16_t* x = unitsOf(a);
    const char16_t* y = unitsOf(b);
    qsizetype i = samePrefix(x, y, n);
    while (i < n && foldedUnit(x, a.size(), i) == foldedUnit(y, b.size(), i)) ++i;
    return i;
}

// Whether b begins with the first n units of a, as they stand: then their folded forms share
// them too, unless the last is the first half of a pair.
bool sharesRaw(QStringView a, QStringView b, qsizetype n) {
    return n == 0 || (b.size() >= n && !a[n - 1].isHighSurrogate() &&
                      std::memcmp(a.utf16(), b.utf16(), size_t(n) * 2) == 0);
}

// The folded forms of a and b compared unit by unit from position from, which both share.
int compareFolded(QStringView a, QStringView b, qsizetype from) {
    const qsizetype n = std::min(a.size(), b.size());
    const char16_t* x = unitsOf(a);
    const char16_t* y = unitsOf(b);
    qsizetype i = from;
    // A raw unit equal in both folds alike unless it ends a pair whose first half is not.
    if (i == 0 || !(QChar::isHighSurrogate(x[i - 1]) || QChar::isHighSurrogate(y[i - 1])))
        i += samePrefix(x + i, y + i, n - i);
    for (; i < n; ++i) {
        const char16_t fx = foldedUnit(x, a.size(), i);
        const char16_t fy = foldedUnit(y, b.size(), i);
        if (fx != fy) return fx < fy ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

struct Item {
    uint64_t head;
    uint32_t index;
};

// Four units at once, lowered as asciiLower lowers each; false when one is beyond ASCII.
bool lowerAscii4(const char16_t* s, uint64_t& units) {
    std::memcpy(&units, s, sizeof units);
    constexpr uint64_t lanes = 0x0001000100010001;
    if (units & (0xff80 * lanes)) return false;
    // A lane below 0x80 gains bit 7 when it is at least 'A', and again when beyond 'Z'.
    const uint64_t upper = (units + (0x80 - 'A') * lanes) & ~(units + (0x80 - 'Z' - 1) * lanes);
    units |= (upper & 0x80 * lanes) >> 2;
    return true;
}

// Four ASCII units as four bytes, the first the highest.
uint64_t bytesOf(uint64_t units) {
    return (units & 0xff) << 24 | (units >> 16 & 0xff) << 16 | (units >> 32 & 0xff) << 8 |
           (units >> 48 & 0xff);
}

// The folded units of a text after the beginning all entries share, as one number that
// orders as they do: eight units of one byte, or four of two when some entry has a unit
// beyond Latin-1 there; a short text is padded with the least unit. Most entries differ in
// it, so the sort rarely looks at a text again. Meanwhile shared becomes what the entries
// really share when that is less: then the heads must be taken again.
std::vector<Item> headsOf(const TextList& texts, qsizetype& shared) {
    std::vector<Item> items;
    items.reserve(size_t(texts.size()));
    const qsizetype from = shared;
    for (int units : {8, 4}) {
        const int bits = units == 8 ? 8 : 16;
        char16_t widest = 0;
        items.clear();
        for (size_t e = 0; e < size_t(texts.size()); ++e) {
            const QStringView text = texts[qsizetype(e)];
            if (!sharesRaw(texts.front(), text, shared))
                shared = sameFoldedPrefix(texts.front(), text, shared);
            uint64_t low = 0;
            uint64_t high = 0;
            if (units == 8 && text.size() >= from + 8 && lowerAscii4(unitsOf(text) + from, high) &&
                lowerAscii4(unitsOf(text) + from + 4, low)) {
                items.push_back({bytesOf(high) << 32 | bytesOf(low), uint32_t(e)});
                continue;
            }
            uint64_t head = 0;
            for (qsizetype i = from; i < from + units; ++i) {
                const char16_t u = i < text.size() ? foldedUnit(unitsOf(text), text.size(), i) : 0;
                widest = std::max(widest, u);
                head = (head << bits) | u;
            }
            items.push_back({head, uint32_t(e)});
        }
        if (widest < 0x100) break;
    }
    return items;
}

// Heads packed into fewer bits: in each byte of a head, only the bits that differ between
// heads are kept (from the lowest to the highest of them), so a byte in which all heads agree
// takes no bits and one holding a digit takes four. Packed heads order as the heads do, and a
// long list then sorts in one or two passes. Returns the bits used.
int pack(std::vector<Item>& items) {
    uint64_t all = ~uint64_t(0);
    uint64_t any = 0;
    for (const Item& item : items) {
        all &= item.head;
        any |= item.head;
    }
    const uint64_t differing = all ^ any;
    struct Field {
        int from;
        uint64_t mask;
        int to;
    };
    std::array<Field, 8> fields{};
    size_t count = 0;
    int bits = 0;
    for (int shift = 56; shift >= 0; shift -= 8) {
        const auto byte = unsigned(differing >> shift & 0xff);
        if (byte == 0) continue;
        const int low = std::countr_zero(byte);
        const int width = int(std::bit_width(byte)) - low;
        fields[count++] = {shift + low, (uint64_t(1) << width) - 1, width};
        bits += width;
    }
    // The highest byte goes highest: each field's place is what the fields after it take.
    int to = bits;
    for (size_t f = 0; f < count; ++f) fields[f].to = to -= fields[f].to;
    for (Item& item : items) {
        uint64_t key = 0;
        for (size_t f = 0; f < count; ++f)
            key |= (item.head >> fields[f].from & fields[f].mask) << fields[f].to;
        item.head = key;
    }
    return bits;
}

// A stable sort by head, a digit at a time from the lowest; digits of up to twelve bits, and
// fewer for a short list, which would spend more on counting digits than on the entries.
void sortByHead(std::vector<Item>& items, int bits) {
    if (bits == 0) return;
    const int widest = std::clamp(int(std::bit_width(items.size())), 8, 12);
    const int passes = (bits + widest - 1) / widest;
    const int digit = (bits + passes - 1) / passes;
    const uint64_t mask = (uint64_t(1) << digit) - 1;
    std::vector<uint32_t> count(size_t(mask) + 1);
    const size_t n = items.size();
    std::unique_ptr<Item[]> spare(new Item[n]);
    Item* from = items.data();
    Item* to = spare.get();
    for (int shift = 0; shift < bits; shift += digit) {
        std::fill(count.begin(), count.end(), 0);
        for (size_t i = 0; i < n; ++i) ++count[(from[i].head >> shift) & mask];
        uint32_t start = 0;
        for (uint32_t& c : count) start += std::exchange(c, start);
        for (size_t i = 0; i < n; ++i) to[count[(from[i].head >> shift) & mask]++] = from[i];
        std::swap(from, to);
    }
    if (from != items.data()) std::copy(from, from + n, items.data());
}

}  // namespace

// With a short way through ASCII, which folds to lower case: names in a directory are mostly
// ASCII, and a long list is compared often. Whatever else follows is compared as QString
// compares without case, from the first unit where the two differ.
int compareWithoutCase(QStringView a, QStringView b) {
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = samePrefix(a.utf16(), b.utf16(), n); i < n; ++i) {
        const char16_t x = a[i].unicode();
        const char16_t y = b[i].unicode();
        if (x >= 0x80 || y >= 0x80) return a.mid(i).compare(b.mid(i), Qt::CaseInsensitive);
        const char16_t lx = asciiLower(x);
        const char16_t ly = asciiLower(y);
        if (lx != ly) return lx < ly ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

void ArrivalOrder::noteOutOfOrder(const TextList& texts) {
    m_inOrder = false;
    m_shared = texts.front().size();
    for (qsizetype i = 1; i < texts.size(); ++i)
        m_shared = sameFoldedPrefix(texts.front(), texts[i], m_shared);
}

// By case-folded text compared unit by unit, texts that fold alike in the order they came.
std::vector<uint32_t> sortedOrder(const TextList& texts, qsizetype guess) {
    qsizetype shared = guess;
    std::vector<Item> items = headsOf(texts, shared);
    if (shared < guess) items = headsOf(texts, shared);
    sortByHead(items, pack(items));
    // Entries whose heads agree, in arrival order still, ordered by the rest of their texts.
    const auto byText = [&](const Item& a, const Item& b) {
        return compareFolded(texts[a.index], texts[b.index], shared) < 0;
    };
    for (auto run = items.begin(); run != items.end();) {
        auto end =
            std::find_if(run, items.end(), [&](const Item& i) { return i.head != run->head; });
        if (end - run > 1) std::stable_sort(run, end, byText);
        run = end;
    }
    std::vector<uint32_t> order;
    order.reserve(items.size());
    for (const Item& item : items) order.push_back(item.index);
    return order;
}

}  // namespace ui
