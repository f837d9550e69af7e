#pragma once
// The bytes of a network description, read from the start as often as an import needs (a
// description whose lists come before the names of what holds them is read twice), a piece
// at a time: an import holds one piece of the description, never the whole of it. Every
// piece is checked as UTF-8 before the parser sees it.
#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <cstddef>
#include <iterator>
#include <memory>

namespace platform::embedded {

class DescriptionBytes {
  public:
    // Bytes in memory.
    explicit DescriptionBytes(QByteArray bytes);
    // A device open for reading that can go back to its start (a file, not a pipe); more
    // than limit bytes are refused with tooLarge, as invalid data.
    DescriptionBytes(std::unique_ptr<QIODevice> device, qint64 limit, QString tooLarge);
    ~DescriptionBytes();
    DescriptionBytes(const DescriptionBytes&) = delete;
    DescriptionBytes& operator=(const DescriptionBytes&) = delete;

    // How many bytes there are (a file's size as it was opened).
    qint64 size() const { return m_device ? m_device->size() : m_memory.size(); }
    // Goes back to the first byte.
    void rewind();
    // Whether every byte was read.
    bool ended() { return m_at < m_length ? false : !fill(); }
    char current() const { return m_piece[m_at]; }
    void advance() { ++m_at; }

  private:
    // Reads the next piece; false at the end.
    bool fill();
    // Checks the bytes of the piece up to the last whole character (all at the end).
    void checkText(bool last);

    QByteArray m_memory;
    std::unique_ptr<QIODevice> m_device;
    qint64 m_limit = 0;
    QString m_tooLarge;
    qint64 m_read = 0;        // bytes read from the start
    QByteArray m_piece;       // the piece being parsed, after the bytes of a character cut
    qsizetype m_at = 0;       // in m_piece
    qsizetype m_length = 0;   // of m_piece
    qsizetype m_checked = 0;  // m_piece's bytes checked as UTF-8
};

// The parser's view of the bytes: an input iterator, equal to the default one at the end.
class DescriptionCursor {
  public:
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = char;

    DescriptionCursor() = default;
    explicit DescriptionCursor(DescriptionBytes& bytes) : m_bytes(&bytes) {}
    char operator*() const { return m_bytes->current(); }
    DescriptionCursor& operator++() {
        m_bytes->advance();
        return *this;
    }
    bool operator==(const DescriptionCursor& other) const { return ended() == other.ended(); }

  private:
    bool ended() const { return !m_bytes || m_bytes->ended(); }
    DescriptionBytes* m_bytes = nullptr;
};

}  // namespace platform::embedded
