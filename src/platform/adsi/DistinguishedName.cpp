/*
 * Parses distinguished names into a list of components, innermost first, and builds texts and
 * sortable keys from that list. parse calls readRdn for one component after another, passing a
 * shared position that each call moves to the next separator; one malformed component fails the
 * whole name. toString keeps the order and the case of the components, while key folds and
 * reverses them so that an ancestor's key is a prefix of its descendants' keys. keyRangeEnd closes
 * the range of keys under such a prefix.
 */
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

// Reads one RDN starting at pos; leaves pos on the separator after it or at the end.
std::optional<Rdn> readRdn(const QString& text, qsizetype& pos) {
    const qsizetype n = text.size();
    // The search may run past a separator, as in "CN=a,b,DC=c", where the second type would be
    // "b,DC"; validType then refuses it because of the comma.
    qsizetype eq = text.indexOf(u'=', pos);
    if (eq < 0) return std::nullopt;
    Rdn rdn;
    rdn.type = text.mid(pos, eq - pos).trimmed();
    if (!validType(rdn.type)) return std::nullopt;
    pos = eq + 1;
    while (pos < n && text[pos] == u' ') ++pos;
    QString value;
    // Hex escapes give UTF-8 bytes, and one letter may take several, so they are gathered and
    // decoded together: "\C3\A9" becomes a single letter.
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
            // Within quotes a backslash takes the next character as it is; hex pairs are not
            // decoded here.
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
        // After the closing quote only blanks may come before a separator or the end.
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
            // Two hex digits are needed for a byte; otherwise only the character after the
            // backslash is taken, literally.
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
        flushBytes();
        value += c;
        ++pos;
    }
    flushBytes();
    while (value.size() > keepUpTo && value.endsWith(u' ')) value.chop(1);
    rdn.value = value;
    return rdn;
}

}  // namespace

QString Rdn::text() const {
    return type + u'=' + escapeRdnValue(value);
}

QString Rdn::key() const {
    return type.toLower() + u'=' + escapeRdnValue(value.toCaseFolded());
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
    QStringList parts;
    for (const Rdn& rdn : m_rdns) parts.append(rdn.text());
    return parts.join(u',');
}

// "CN=Alice,OU=Staff,DC=corp" gives "dc=corp,ou=staff,cn=alice,". The comma after the last
// component matters too: without it "dc=corp" would also be a prefix of "dc=corporate".
QString DistinguishedName::key() const {
    QString key;
    for (qsizetype i = m_rdns.size() - 1; i >= 0; --i) key += m_rdns[i].key() + u',';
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
