/*
 * Serialises each group's memberships into one byte buffer and moves that buffer to a temporary
 * file once it reaches 1 MiB. A record is the group, its name, domain, computer, a reference count
 * and the references; add() and forEach() must keep the same order of fields, as nothing in the
 * bytes marks them. forEach() replays the file first and then the buffer, which holds the later
 * records.
 */
#include "platform/adsi/embedded/PendingMembers.h"

#include <cstring>

#include "platform/adsi/embedded/JsonValues.h"

namespace platform::embedded {

namespace {

void putNumber(std::string& out, uint64_t n) {
    out.append(reinterpret_cast<const char*>(&n), sizeof n);
}

// The length goes first, counted in UTF-8 bytes: "ab" takes 8 + 2 = 10 bytes.
void putText(std::string& out, const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    putNumber(out, uint64_t(utf8.size()));
    out.append(utf8.constData(), size_t(utf8.size()));
}

// Reads records from the file, then from the buffer.
class RecordReader {
  public:
    RecordReader(std::FILE* file, const std::string& buffer) : m_file(file), m_buffer(buffer) {}
    bool more() {
        if (m_file) {
            const int c = std::fgetc(m_file);
            if (c != EOF) {
                std::ungetc(c, m_file);
                return true;
            }
            m_file = nullptr;
        }
        return m_at < m_buffer.size();
    }
    // A read never continues from the file into the buffer. It need not, since add() spills only
    // after a whole record.
    void read(void* into, size_t n) {
        if (m_file) {
            if (std::fread(into, 1, n, m_file) != n) fail();
            return;
        }
        if (m_buffer.size() - m_at < n) fail();
        std::memcpy(into, m_buffer.data() + m_at, n);
        m_at += n;
    }
    uint64_t number() {
        uint64_t n = 0;
        read(&n, sizeof n);
        return n;
    }
    QString text() {
        const uint64_t n = number();
        // Checked before the array is allocated, so a damaged length is reported instead of asking
        // for that much memory.
        if (n > (uint64_t(1) << 31)) fail();
        QByteArray utf8(qsizetype(n), Qt::Uninitialized);
        read(utf8.data(), size_t(n));
        return QString::fromUtf8(utf8);
    }

  private:
    [[noreturn]] static void fail() {
        invalidNetworkData(QStringLiteral("the memberships kept aside cannot be read back."));
    }
    std::FILE* m_file;
    const std::string& m_buffer;
    size_t m_at = 0;
};

}  // namespace

PendingMemberships::~PendingMemberships() {
    if (m_file) std::fclose(m_file);
}

void PendingMemberships::add(const PendingMembers& p) {
    putNumber(m_buffer, uint64_t(p.group));
    putText(m_buffer, p.groupName);
    putNumber(m_buffer, uint64_t(p.domain));
    putNumber(m_buffer, uint64_t(p.computer));
    putNumber(m_buffer, p.references.size());
    for (const QString& r : p.references) putText(m_buffer, r);
    if (m_buffer.size() >= kInMemory) spill();
}

void PendingMemberships::spill() {
    // A file of its own that the system removes when it is closed, whatever ends the import.
    if (!m_file) m_file = std::tmpfile();
    if (!m_file || std::fwrite(m_buffer.data(), 1, m_buffer.size(), m_file) != m_buffer.size())
        invalidNetworkData(QStringLiteral("the memberships cannot be kept aside."));
    m_buffer.clear();
}

void PendingMemberships::forEach(const std::function<void(const PendingMembers&)>& take) {
    if (m_file) {
        // fwrite() may have left bytes in the stdio buffer; flushing here reports a failed write,
        // which rewind() cannot.
        if (std::fflush(m_file) != 0)
            invalidNetworkData(QStringLiteral("the memberships cannot be kept aside."));
        std::rewind(m_file);
    }
    RecordReader reader(m_file, m_buffer);
    PendingMembers p;
    while (reader.more()) {
        p.group = int64_t(reader.number());
        p.groupName = reader.text();
        p.domain = int64_t(reader.number());
        p.computer = int64_t(reader.number());
        p.references.resize(size_t(reader.number()));
        for (QString& r : p.references) r = reader.text();
        // p is reused for the next record, so take must copy what it keeps. It must not call add()
        // either, which changes the buffer being read.
        take(p);
    }
    if (m_file) std::fclose(m_file);
    m_file = nullptr;
    m_buffer.clear();
}

}  // namespace platform::embedded
