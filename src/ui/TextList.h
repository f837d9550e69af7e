#pragma once
// Texts kept one after another in a few large blocks instead of one allocation each: a list
// of a million names then costs the bytes of the names and a few more per entry. Blocks never
// move once filled, so a text read stays valid while texts are added after it.
#include <QStringList>
#include <QStringView>
#include <cstdint>
#include <memory>
#include <vector>

namespace ui {

class TextList {
  public:
    TextList() = default;
    TextList(std::initializer_list<QStringView> texts);
    static TextList of(const QStringList& texts);

    void append(QStringView text);
    void insert(qsizetype at, QStringView text);
    // Puts the texts in the given order: the i-th becomes what was the order[i]-th. The texts
    // themselves stay where they are; only the table of where each begins is remade.
    void reorder(const std::vector<uint32_t>& order);
    void clear();

    qsizetype size() const { return qsizetype(m_spans.size()); }
    bool isEmpty() const { return m_spans.empty(); }
    QStringView operator[](qsizetype i) const {
        const Span& s = m_spans[size_t(i)];
        return QStringView(m_blocks[s.block].get() + s.offset, qsizetype(s.size));
    }
    QStringView front() const { return (*this)[0]; }
    QStringView back() const { return (*this)[size() - 1]; }
    QStringList toStringList() const;

  private:
    struct Span {
        uint32_t block;
        uint32_t offset;
        uint32_t size;
    };
    Span store(QStringView text);

    std::vector<std::unique_ptr<char16_t[]>> m_blocks;
    std::vector<Span> m_spans;
    size_t m_used = 0;      // units taken of the last block
    size_t m_capacity = 0;  // units the last block holds
};

}  // namespace ui
