/*
 * Reads and rewrites the access list of a binary security descriptor to test, add or remove the
 * denial of the Change Password right. daclOf cuts the list into raw entries, isChangePasswordDeny
 * picks out the ones concerned, and withChangePasswordDenied builds a new descriptor around the
 * rest, whose bytes and order stay unchanged.
 */
#include "platform/adsi/ldap/ChangePasswordRight.h"

#include <QtEndian>

namespace platform::ldap {

namespace {

constexpr quint8 kDeniedObjectAce = 0x06;
constexpr quint32 kControlAccess = 0x100;
constexpr quint32 kObjectTypePresent = 0x1;
constexpr int kHeader = 20;  // revision, control and the four offsets
constexpr int kAclHeader = 8;

// The Change Password extended right, ab721a53-1e2f-11d0-9819-00aa0040529b, as stored.
const QByteArray& changePasswordGuid() {
    // The first three fields are stored little-endian, so ab721a53 becomes 531a72ab; the last
    // eight bytes keep their written order.
    static const QByteArray g = QByteArray::fromHex("531a72ab2f1ed011981900aa0040529b");
    return g;
}
const QByteArray& everyone() {
    static const QByteArray s = QByteArray::fromHex("010100000000000100000000");
    return s;
}
const QByteArray& self() {
    static const QByteArray s = QByteArray::fromHex("01010000000000050a000000");
    return s;
}

quint16 u16(const QByteArray& b, qsizetype at) {
    return qFromLittleEndian<quint16>(b.constData() + at);
}
quint32 u32(const QByteArray& b, qsizetype at) {
    return qFromLittleEndian<quint32>(b.constData() + at);
}

struct Acl {
    quint8 revision = 4;
    std::vector<QByteArray> aces;
};

// Gives nullopt for a descriptor shorter than its header, for an access list offset of 0, which
// means there is none, and for an entry that runs past the end.
std::optional<Acl> daclOf(const QByteArray& sd) {
    if (sd.size() < kHeader) return std::nullopt;
    const quint32 at = u32(sd, 16);
    if (at == 0 || at + kAclHeader > quint32(sd.size())) return std::nullopt;
    Acl acl;
    acl.revision = quint8(sd[at]);
    const quint16 count = u16(sd, at + 4);
    qsizetype p = at + kAclHeader;
    for (quint16 i = 0; i < count; ++i) {
        if (p + 4 > sd.size()) return std::nullopt;
        const quint16 size = u16(sd, p + 2);
        // An entry's size includes its own 4-byte header, so a smaller one is malformed; a size of
        // 0 would also keep p from moving on.
        if (size < 4 || p + size > sd.size()) return std::nullopt;
        acl.aces.push_back(sd.mid(p, size));
        p += size;
    }
    return acl;
}

// A deny entry of the right for one trustee.
bool isChangePasswordDeny(const QByteArray& ace) {
    // 28 is the 12 bytes before the object type plus its 16.
    if (ace.size() < 28 || quint8(ace[0]) != kDeniedObjectAce) return false;
    if (!(u32(ace, 8) & kObjectTypePresent)) return false;
    if (ace.mid(12, 16) != changePasswordGuid()) return false;
    // The trustee follows the object type, after an inherited type when one is present.
    const qsizetype sidAt = (u32(ace, 8) & 0x2) ? 44 : 28;
    const QByteArray sid = ace.mid(sidAt);
    return sid == everyone() || sid == self();
}

// Type, size, mask and flags fill 12 bytes, then come the right and the trustee: with a 12-byte
// trustee the size is 12 + 16 + 12 = 40.
QByteArray denyAce(const QByteArray& sid) {
    QByteArray ace(12, '\0');
    ace[0] = char(kDeniedObjectAce);
    qToLittleEndian<quint16>(quint16(12 + 16 + sid.size()), ace.data() + 2);
    qToLittleEndian<quint32>(kControlAccess, ace.data() + 4);
    qToLittleEndian<quint32>(kObjectTypePresent, ace.data() + 8);
    return ace + changePasswordGuid() + sid;
}

}  // namespace

bool deniesChangePassword(const QByteArray& descriptor) {
    std::optional<Acl> acl = daclOf(descriptor);
    if (!acl) return false;
    for (const QByteArray& ace : acl->aces) {
        if (isChangePasswordDeny(ace)) return true;
    }
    return false;
}

std::optional<QByteArray> withChangePasswordDenied(const QByteArray& descriptor, bool deny) {
    std::optional<Acl> acl = daclOf(descriptor);
    if (!acl) return std::nullopt;
    std::vector<QByteArray> aces;
    // Deny entries come first, as the canonical order demands.
    if (deny) aces = {denyAce(everyone()), denyAce(self())};
    for (const QByteArray& ace : acl->aces) {
        // Matching entries are dropped even when denying, as fresh ones already stand in front;
        // repeating the call therefore adds no duplicates.
        if (!isChangePasswordDeny(ace)) aces.push_back(ace);
    }
    QByteArray body;
    for (const QByteArray& ace : aces) body += ace;
    QByteArray out(kHeader + kAclHeader, '\0');
    // Revision and control bits are carried over, while the owner, group and audit list offsets
    // stay 0.
    out[0] = descriptor[0];
    out[2] = descriptor[2];
    out[3] = descriptor[3];
    qToLittleEndian<quint32>(kHeader, out.data() + 16);  // the access list alone is sent
    // Object entries need access list revision 4, so a list of revision 2 is raised to 4 and a
    // higher one is kept.
    out[kHeader] = char(acl->revision < 4 ? 4 : acl->revision);
    // The size counts the list's own header: two 40-byte entries and nothing else give 8 + 80 =
    // 88.
    qToLittleEndian<quint16>(quint16(kAclHeader + body.size()), out.data() + kHeader + 2);
    qToLittleEndian<quint16>(quint16(aces.size()), out.data() + kHeader + 4);
    return out + body;
}

}  // namespace platform::ldap
