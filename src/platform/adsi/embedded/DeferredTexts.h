#pragma once
// The texts of a listed row that the listing's readers seldom ask for (a WinNT listing shows
// names, not distinguished names, path keys or GUIDs), kept as the store's UTF-8 in one
// buffer and made into the row's texts when first asked for: a listing of many rows then
// decodes what it shows and copies the rest once.
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>

namespace platform::embedded {

struct ObjectRow;

class DeferredTexts {
  public:
    // The texts that may be deferred, as flags, in the order of their columns.
    enum Field : uint8_t { Rdn = 1, Name = 2, Dn = 4, PathKey = 8, Guid = 16 };
    static constexpr int kFields = 5;
    static constexpr uint8_t kAll = Rdn | Name | Dn | PathKey | Guid;

    DeferredTexts() = default;
    // What was moved from keeps nothing.
    DeferredTexts(DeferredTexts&& other) noexcept { *this = std::move(other); }
    DeferredTexts& operator=(DeferredTexts&& other) noexcept {
        m_bytes = std::move(other.m_bytes);
        m_at = other.m_at;
        m_size = other.m_size;
        m_pending = std::exchange(other.m_pending, uint8_t(0));
        return *this;
    }

    // The row's texts of the fields, in the order of the flags.
    static std::array<QString*, kFields> fieldsOf(ObjectRow& row);

    // The fields still kept undecoded.
    uint8_t pending() const { return m_pending; }
    // Keeps the texts of the given fields, each as Statement::view gives it (no data: the
    // column was NULL), in place of what was kept before.
    void keep(uint8_t fields, const std::array<std::string_view, kFields>& texts);
    // Whether a kept field's text is empty or NULL.
    bool isEmpty(Field field) const { return m_size[indexOf(field)] <= 0; }
    // An ASCII prefix followed by a kept field's text, made in one step without decoding the
    // field into the row: what a listing shows of each row is often such a text (an ADsPath).
    QString prefixed(std::string_view prefix, Field field) const;
    // Makes the wanted fields that are still kept into the row's texts, as the store's
    // cursor makes them; the buffer goes once every field is decoded.
    void decodeInto(uint8_t wanted, ObjectRow& row);

  private:
    static size_t indexOf(Field field) { return size_t(__builtin_ctz(field)); }

    std::unique_ptr<char[]> m_bytes;
    std::array<uint32_t, kFields> m_at{};   // where each kept field starts in m_bytes
    std::array<int32_t, kFields> m_size{};  // its size, -1 for NULL
    uint8_t m_pending = 0;
};

}  // namespace platform::embedded
