#include "platform/adsi/DistinguishedName.h"

namespace platform::adsi {

namespace {

// Gives -1 for anything but a hex digit, which readRdn uses to tell "\2C" from "\,".
int hexValue(QChar c) {
    if (c >= u'0' && c <= u'9') return c.unicode() - u'0';
    if (c >= u'a' && c <= u'f') return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c.unicode() - u'A' + 10;
    return -1;
}

bool validType(const QString& type) {
    if (type.isEmpty()) return false;
    for (QChar c : type) {
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != u'-' && c != u'.') return false;
    }
    return true;
}

// A character that stands for itself in an unquoted value: neither a separator, an escape,
// nor one a value may not hold.
bool isPlain(QChar c) {
    switch (c.unicode()) {
        case u',':
        case u';':
        case u'+':
        case u'"':
        case u'<':
        case u'>':
        case u'\\':
            return false;
        default:
            return true;
    }
}

// About the length of the text or key of rdns, reserved up front: both are written a
// component at a time into one text.
qsizetype writtenSizeGuess(const QList<Rdn>& rdns) {
    qsizetype size = 0;
    for (const Rdn& rdn : rdns) size += rdn.type.size() + rdn.value.size() + 2;
    return size;
}

// The folded type and value of rdn appended to key.
void appendKey(QString& key, const Rdn& rdn) {
    key += rdn.type.toLower();
    key += u'=';
    directory::appendEscapedRdnValue(key, rdn.value.toCaseFolded());
}

// Reads one RDN starting at pos; leaves pos on the separator after it or at the end.
std::optional<Rdn> readRdn(const QString& text, qsizetype& pos) {
    const qsizetype n = text.size();
    qsizetype eq = text.indexOf(u'=', pos);
    if (eq < 0) return std::nullopt;
    Rdn rdn;
    rdn.type = text.mid(pos, eq - pos).trimmed();
    if (!validType(rdn.type)) return std::nullopt;
    pos = eq + 1;
    while (pos < n && text[pos] == u' ') ++pos;
    QString value;
    QByteArray pendingBytes;
    auto flushBytes = [&] {
        if (!pendingBytes.isEmpty()) value += QString::fromUtf8(pendingBytes);
        pendingBytes.clear();
    };
    qsizetype keepUpTo = 0;  // value length that trailing-blank trimming must keep
    if (pos < n && text[pos] == u'"') {
        ++pos;
        bool closed = false;
        while (pos < n) {
            QChar c = text[pos++];
            if (c == u'\\' && pos < n) {
                value += text[pos++];
            } else if (c == u'"') {
                closed = true;
                break;
            } else {
                value += c;
            }
        }
        if (!closed) return std::nullopt;
        while (pos < n && text[pos] == u' ') ++pos;
        if (pos < n && text[pos] != u',' && text[pos] != u';') return std::nullopt;
        rdn.value = value;
        return rdn;
    }
    while (pos < n) {
        QChar c = text[pos];
        if (c == u',' || c == u';') break;
        if (c == u'+' || c == u'"' || c == u'<' || c == u'>') return std::nullopt;
        if (c == u'\\') {
            if (pos + 1 >= n) return std::nullopt;
            QChar next = text[pos + 1];
            int hi = hexValue(next);
            int lo = pos + 2 < n ? hexValue(text[pos + 2]) : -1;
            if (hi >= 0 && lo >= 0) {
                pendingBytes.append(static_cast<char>(hi * 16 + lo));
                pos += 3;
            } else {
                flushBytes();
                value += next;
                pos += 2;
            }
            keepUpTo = value.size() + pendingBytes.size();
            continue;
        }
        // The plain characters up to the next one that needs a look go in at once.
        flushBytes();
        const qsizetype start = pos;
        while (pos < n && isPlain(text[pos])) ++pos;
        value += QStringView(text).sliced(start, pos - start);
    }
    flushBytes();
    while (value.size() > keepUpTo && value.endsWith(u' ')) value.chop(1);
    rdn.value = value;
    return rdn;
}

}  // namespace

QString Rdn::text() const {
    QString text;
    text.reserve(type.size() + value.size() + 8);
    text += type;
    text += u'=';
    directory::appendEscapedRdnValue(text, value);
    return text;
}

QString Rdn::key() const {
    QString key;
    key.reserve(type.size() + value.size() + 8);
    appendKey(key, *this);
    return key;
}

std::optional<DistinguishedName> DistinguishedName::parse(const QString& text) {
    // Checked before any parsing, so the work is bounded by the limit.
    if (text.size() > kMaxDnLength) return std::nullopt;
    QList<Rdn> rdns;
    if (text.trimmed().isEmpty()) return DistinguishedName();
    qsizetype pos = 0;
    while (true) {
        std::optional<Rdn> rdn = readRdn(text, pos);
        if (!rdn || rdn->value.isEmpty()) return std::nullopt;
        rdns.append(*rdn);
        // The end is tested before the separator is skipped, so a name with a trailing comma runs
        // readRdn once more on nothing and is refused.
        if (pos >= text.size()) break;
        ++pos;  // the separator
    }
    return DistinguishedName(rdns);
}

std::optional<Rdn> DistinguishedName::parseRdn(const QString& text) {
    std::optional<DistinguishedName> dn = parse(text);
    if (!dn || dn->rdns().size() != 1) return std::nullopt;
    return dn->rdns().first();
}

QString DistinguishedName::toString() const {
    QString text;
    text.reserve(writtenSizeGuess(m_rdns));
    for (qsizetype i = 0; i < m_rdns.size(); ++i) {
        const Rdn& rdn = m_rdns[i];
        if (i > 0) text += u',';
        text += rdn.type;
        text += u'=';
        directory::appendEscapedRdnValue(text, rdn.value);
    }
    return text;
}

QString DistinguishedName::key() const {
    QString key;
    key.reserve(writtenSizeGuess(m_rdns));
    for (qsizetype i = m_rdns.size() - 1; i >= 0; --i) {
        appendKey(key, m_rdns[i]);
        key += u',';
    }
    return key;
}

// Drops the innermost component; the parent of a single component is the empty name.
DistinguishedName DistinguishedName::parent() const {
    return DistinguishedName(m_rdns.mid(1));
}

DistinguishedName DistinguishedName::below(const DistinguishedName& relative) const {
    return DistinguishedName(relative.m_rdns + m_rdns);
}

// For "dc=corp," the bound is "dc=corp-", so the range takes in the key of the name itself and
// those below it.
QString keyRangeEnd(const QString& prefix) {
    // Every key of the range starts with prefix, which ends in ","; "-" follows "," in every
    // collation SQLite uses for these keys.
    return prefix.left(prefix.size() - 1) + u'-';
}

}  // namespace platform::adsi
