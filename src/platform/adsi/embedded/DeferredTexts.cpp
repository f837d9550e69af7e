#include "platform/adsi/embedded/DeferredTexts.h"

#include <algorithm>
#include <cstring>

#include "platform/adsi/embedded/Store.h"

namespace platform::embedded {

std::array<QString*, DeferredTexts::kFields> DeferredTexts::fieldsOf(ObjectRow& row) {
    return {&row.rdn, &row.name, &row.dn, &row.pathKey, &row.guid};
}

void DeferredTexts::keep(uint8_t fields, const std::array<std::string_view, kFields>& texts) {
    size_t total = 0;
    for (int i = 0; i < kFields; ++i) {
        if (fields & (1u << i)) total += texts[size_t(i)].size();
    }
    m_bytes = std::make_unique_for_overwrite<char[]>(total);
    size_t at = 0;
    for (int i = 0; i < kFields; ++i) {
        if (!(fields & (1u << i))) continue;
        const std::string_view text = texts[size_t(i)];
        m_at[size_t(i)] = uint32_t(at);
        m_size[size_t(i)] = text.data() ? int32_t(text.size()) : -1;
        if (!text.empty()) std::memcpy(m_bytes.get() + at, text.data(), text.size());
        at += text.size();
    }
    m_pending = fields;
}

QString DeferredTexts::prefixed(std::string_view prefix, Field field) const {
    const size_t i = indexOf(field);
    return textOfUtf8(prefix, m_bytes.get() + m_at[i], std::max(m_size[i], int32_t(0)));
}

void DeferredTexts::decodeInto(uint8_t wanted, ObjectRow& row) {
    const uint8_t fields = m_pending & wanted;
    if (!fields) return;
    const std::array<QString*, kFields> targets = fieldsOf(row);
    for (int i = 0; i < kFields; ++i) {
        if (!(fields & (1u << i))) continue;
        const int32_t size = m_size[size_t(i)];
        *targets[size_t(i)] =
            size < 0 ? QString() : textOfUtf8(m_bytes.get() + m_at[size_t(i)], size);
    }
    m_pending &= uint8_t(~fields);
    if (!m_pending) m_bytes.reset();
}

}  // namespace platform::embedded
