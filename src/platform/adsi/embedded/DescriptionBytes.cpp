#include "platform/adsi/embedded/DescriptionBytes.h"

#include <QStringDecoder>

#include "directory/DirError.h"
#include "directory/ErrorCodes.h"
#include "platform/adsi/embedded/JsonValues.h"

namespace platform::embedded {

namespace {

// A piece of a file read at a time: large enough that reading costs nothing beside parsing.
constexpr qint64 kPiece = qint64(1) << 20;

// Where the character that the bytes before end finish, or run into, starts; end when the
// last character is whole (or is no character, which the check refuses anyway).
qsizetype wholeCharactersEnd(const QByteArray& bytes, qsizetype from, qsizetype end) {
    qsizetype lead = end;
    for (int back = 0; back < 4 && lead > from; ++back) {
        --lead;
        if ((uchar(bytes[lead]) & 0xc0) != 0x80) break;
    }
    if (lead == end) return end;
    const uchar first = uchar(bytes[lead]);
    // A byte that starts no character is checked (and refused) at once.
    if (first < 0xc2 || first > 0xf4) return end;
    const qsizetype length = first >= 0xf0 ? 4 : first >= 0xe0 ? 3 : 2;
    return lead + length <= end ? end : lead;
}

}  // namespace

DescriptionBytes::DescriptionBytes(QByteArray bytes) : m_memory(std::move(bytes)) {}

DescriptionBytes::DescriptionBytes(std::unique_ptr<QIODevice> device, qint64 limit,
                                   QString tooLarge)
    : m_device(std::move(device)), m_limit(limit), m_tooLarge(std::move(tooLarge)) {}

DescriptionBytes::~DescriptionBytes() = default;

void DescriptionBytes::rewind() {
    if (m_device && !m_device->seek(0))
        invalidNetworkData(QStringLiteral("the description cannot be read again."));
    m_read = 0;
    m_piece.clear();
    m_at = m_length = m_checked = 0;
}

bool DescriptionBytes::fill() {
    // The bytes of a character the last piece cut, parsed already but not yet checked.
    QByteArray cut = m_piece.mid(m_checked);
    QByteArray next;
    if (!m_device) {
        if (m_read == 0) next = m_memory;
    } else {
        next = m_device->read(kPiece);
    }
    m_read += next.size();
    if (m_device && m_read > m_limit)
        throw directory::DirError(directory::err::E_INVALID_DATA, m_tooLarge);
    const bool last = next.isEmpty() || !m_device;
    m_piece = cut.isEmpty() ? std::move(next) : cut + next;
    m_at = cut.size();
    m_length = m_piece.size();
    m_checked = 0;
    checkText(last);
    return m_at < m_length;
}

void DescriptionBytes::checkText(bool last) {
    const qsizetype end = last ? m_length : wholeCharactersEnd(m_piece, m_checked, m_length);
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoded text is made (decode alone only describes it) and dropped.
    const QString text = decoder.decode(QByteArrayView(m_piece).sliced(m_checked, end - m_checked));
    if (decoder.hasError()) invalidNetworkData(QStringLiteral("the file is not UTF-8 text."));
    m_checked = end;
}

}  // namespace platform::embedded
