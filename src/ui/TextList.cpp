#include "ui/TextList.h"

#include <algorithm>
#include <cstring>

namespace ui {

namespace {

// 64 KiB: large enough that a block's bookkeeping is nothing beside its texts, small enough
// that a short list wastes little.
constexpr size_t kBlockUnits = size_t(1) << 15;

}  // namespace

TextList::TextList(std::initializer_list<QStringView> texts) {
    for (QStringView t : texts) append(t);
}

TextList TextList::of(const QStringList& texts) {
    TextList list;
    for (const QString& t : texts) list.append(t);
    return list;
}

TextList::Span TextList::store(QStringView text) {
    const size_t n = size_t(text.size());
    if (m_blocks.empty() || m_capacity - m_used < n) {
        m_capacity = std::max(kBlockUnits, n);
        m_blocks.push_back(std::make_unique_for_overwrite<char16_t[]>(m_capacity));
        m_used = 0;
    }
    char16_t* at = m_blocks.back().get() + m_used;
    if (n > 0) std::memcpy(at, text.utf16(), n * sizeof(char16_t));
    const Span span{uint32_t(m_blocks.size() - 1), uint32_t(m_used), uint32_t(n)};
    m_used += n;
    return span;
}

void TextList::append(QStringView text) {
    m_spans.push_back(store(text));
}

void TextList::insert(qsizetype at, QStringView text) {
    const Span span = store(text);
    m_spans.insert(m_spans.begin() + at, span);
}

void TextList::reorder(const std::vector<uint32_t>& order) {
    std::vector<Span> spans;
    spans.reserve(order.size());
    for (uint32_t from : order) spans.push_back(m_spans[from]);
    m_spans = std::move(spans);
}

void TextList::clear() {
    m_blocks.clear();
    m_spans.clear();
    m_used = m_capacity = 0;
}

QStringList TextList::toStringList() const {
    QStringList out;
    out.reserve(size());
    for (qsizetype i = 0; i < size(); ++i) out.append((*this)[i].toString());
    return out;
}

}  // namespace ui
