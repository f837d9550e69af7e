/*
 * Translates reads and writes of named members into reads and writes of stored attributes.
 * findMember picks a row from one of three constant tables, and readMember and writeMember call
 * the functions that row points to, passing the row along so that one function can serve many
 * members. Several user members are views of the same few attributes (userAccountControl,
 * pwdLastSet, lockoutTime), so writing one can change what another reads. A missing value either
 * raises E_ADS_PROPERTY_NOT_FOUND or becomes a default, depending on the reader the row names.
 */
#include "platform/adsi/MemberTables.h"

#include <QDateTime>
#include <array>

#include "directory/DirError.h"
#include "directory/ErrorCodes.h"
#include "platform/adsi/FileTime.h"

namespace platform::adsi {

using directory::DirError;
using directory::Variant;
namespace err = directory::err;

namespace {

[[noreturn]] void notFound() {
    throw DirError(err::E_ADS_PROPERTY_NOT_FOUND);
}

QString attr(const MemberMapping& m) {
    return QString::fromLatin1(m.attribute);
}

Variant stored(const AttributeAccess& o, const MemberMapping& m) {
    std::optional<Variant> v = o.attribute(attr(m));
    if (!v) notFound();
    return *v;
}

// A missing value and one that is not numeric both give the fallback, so a caller that must tell
// missing from zero has to ask attribute() itself, as readUserFlags does.
int64_t storedInteger(const AttributeAccess& o, const QString& name, int64_t fallback) {
    std::optional<Variant> v = o.attribute(name);
    if (!v || !v->isNumeric()) return fallback;
    return v->toInt64();
}

int32_t accountControl(const AttributeAccess& o) {
    return static_cast<int32_t>(storedInteger(o, QStringLiteral("userAccountControl"), 0));
}

void setAccountControl(AttributeAccess& o, int32_t value) {
    o.setAttribute(QStringLiteral("userAccountControl"), Variant(value));
}

// Plain members: the stored value as it is.
Variant readPlain(const AttributeAccess& o, const MemberMapping& m) {
    return stored(o, m);
}
// Empty text is passed on as an empty Variant, which removes the attribute; readPlain then fails
// as not found instead of answering an empty text.
void writePlain(AttributeAccess& o, const MemberMapping& m, const Variant& v) {
    o.setAttribute(attr(m),
                   v.kind() == Variant::Kind::Text && v.toText().isEmpty() ? Variant() : v);
}
// Unlike readPlain, answers a missing value with empty text, so a member cleared through
// writePlain still reads without an error.
Variant readText(const AttributeAccess& o, const MemberMapping& m) {
    std::optional<Variant> v = o.attribute(attr(m));
    return v ? *v : Variant(QString());
}
void writeInt(AttributeAccess& o, const MemberMapping& m, const Variant& v) {
    o.setAttribute(attr(m), Variant(v.toInt32()));
}
// The WinNT namespace knows no distribution groups: a kind written without the security bit
// (2 global, 4 local, 8 universal) is the security group of that kind, as a domain makes it.
void writeGroupType(AttributeAccess& o, const MemberMapping& m, const Variant& v) {
    int32_t type = v.toInt32();
    // A negative value has the top bit already and is stored as given, as is one without a kind
    // bit, such as 1. A written 2 becomes 0x80000002, which is -2147483646 as a signed number.
    if (type > 0 && (type & 0xE) != 0) type = int32_t(uint32_t(type) | 0x80000000u);
    o.setAttribute(attr(m), Variant(type));
}

Variant readInt(const AttributeAccess& o, const MemberMapping& m) {
    return Variant(static_cast<int32_t>(stored(o, m).toInt64()));
}

// Bits of userAccountControl.
template <int32_t Bit, bool Inverted>
Variant readBit(const AttributeAccess& o, const MemberMapping&) {
    bool set = (accountControl(o) & Bit) != 0;
    return Variant(Inverted ? !set : set);
}
// Changes one bit of the whole value, so the other flags survive. Inverted swaps the sense:
// PasswordRequired = true makes on false and clears uf::PasswordNotRequired (0x20), turning 0x220
// into 0x200.
template <int32_t Bit, bool Inverted>
void writeBit(AttributeAccess& o, const MemberMapping&, const Variant& v) {
    bool on = v.toBool() != Inverted;
    int32_t value = accountControl(o);
    setAccountControl(o, on ? (value | Bit) : (value & ~Bit));
}

Variant readUserFlags(const AttributeAccess& o, const MemberMapping&) {
    // accountControl() would turn a missing value into 0, so presence is tested first.
    if (!o.attribute(QStringLiteral("userAccountControl"))) notFound();
    // The stored lock-out bit gives way to the answer of isLockedOut, which also counts
    // lockoutTime: 0x200 with a nonzero lockoutTime reads as 0x210.
    int32_t value = accountControl(o) & ~uf::Lockout;
    return Variant(isLockedOut(o) ? (value | uf::Lockout) : value);
}
void writeUserFlags(AttributeAccess& o, const MemberMapping&, const Variant& v) {
    int32_t value = v.toInt32();
    // The lock-out bit can clear a lock-out but never set one.
    if (!(value & uf::Lockout)) {
        o.setAttribute(QStringLiteral("lockoutTime"), Variant(int64_t(0)));
        o.setAttribute(QStringLiteral("badPwdCount"), Variant(int32_t(0)));
    }
    // Writing back 0x210, read from an account locked by its lockoutTime, leaves that time alone
    // and stores 0x200, so the account stays locked.
    setAccountControl(o, value & ~uf::Lockout);
}

// Large-integer times.
Variant readTime(const AttributeAccess& o, const MemberMapping& m) {
    std::optional<double> serial = serialFromFileTime(storedInteger(o, attr(m), 0));
    if (!serial) notFound();
    return Variant::date(*serial);
}

// A missing value is taken as kFileTimeNever, and a time with no date is answered as
// kNeverExpiresSerial, not as an error. writeAccountExpires compares with that same constant to
// store kFileTimeNever again.
Variant readAccountExpires(const AttributeAccess& o, const MemberMapping& m) {
    int64_t ft = storedInteger(o, attr(m), kFileTimeNever);
    std::optional<double> serial = serialFromFileTime(ft);
    return Variant::date(serial ? *serial : kNeverExpiresSerial);
}
void writeAccountExpires(AttributeAccess& o, const MemberMapping& m, const Variant& v) {
    double serial = v.toDateSerial();
    o.setAttribute(attr(m), Variant(serial == kNeverExpiresSerial ? kFileTimeNever
                                                                  : fileTimeFromSerial(serial)));
}

int64_t passwordSetAt(const AttributeAccess& o) {
    return storedInteger(o, QStringLiteral("pwdLastSet"), 0);
}

// File times count steps of 100 nanoseconds, 10000000 to the second, so 42 days are 42 * 86400 *
// 10000000 = 36288000000000. The cast widens first because days * 86400 alone passes 32 bits from
// 24856 days on. With no age limit, the DontExpirePassword flag or no password time, the answer is
// false.
bool passwordTooOld(const AttributeAccess& o) {
    int days = o.maxPasswordAgeDays();
    if (days <= 0 || (accountControl(o) & uf::DontExpirePassword)) return false;
    int64_t set = passwordSetAt(o);
    return set > 0 && fileTimeNow() - set > int64_t(days) * 86400 * 10000000LL;
}

// A password time of 0, or none, reads as expired before the policy is looked at, so
// DontExpirePassword does not prevent a 1 in that case.
Variant readPasswordExpired(const AttributeAccess& o, const MemberMapping&) {
    return Variant(int32_t(passwordSetAt(o) == 0 || passwordTooOld(o) ? 1 : 0));
}
// Nonzero stores 0, which readPasswordExpired takes as expired. Zero stores the present time,
// which also restarts PasswordAge and moves PasswordLastChanged.
void writePasswordExpired(AttributeAccess& o, const MemberMapping&, const Variant& v) {
    o.setAttribute(QStringLiteral("pwdLastSet"),
                   Variant(v.toInt32() != 0 ? int64_t(0) : fileTimeNow()));
}

Variant readPasswordAge(const AttributeAccess& o, const MemberMapping&) {
    int64_t set = passwordSetAt(o);
    if (set <= 0) return Variant(int32_t(0));
    // The answer is in seconds: 36000000000 steps of 100 nanoseconds give 3600.
    return Variant(static_cast<int32_t>((fileTimeNow() - set) / 10000000LL));
}

Variant readPasswordExpiration(const AttributeAccess& o, const MemberMapping&) {
    int days = o.maxPasswordAgeDays();
    int64_t set = passwordSetAt(o);
    // There is no date to give without an age limit or a password time, or when the account is
    // exempt. notFound() does not return, so the sum below has a positive time and limit.
    if (days <= 0 || set <= 0 || (accountControl(o) & uf::DontExpirePassword)) notFound();
    std::optional<double> serial = serialFromFileTime(set + int64_t(days) * 86400 * 10000000LL);
    if (!serial) notFound();
    return Variant::date(*serial);
}

Variant readMinLength(const AttributeAccess& o, const MemberMapping&) {
    return Variant(int32_t(o.minPasswordLength()));
}

Variant readLocked(const AttributeAccess& o, const MemberMapping&) {
    return Variant(isLockedOut(o));
}
void writeLocked(AttributeAccess& o, const MemberMapping&, const Variant& v) {
    if (v.toBool())
        throw DirError(err::E_INVALID_PARAMETER,
                       QStringLiteral("An account can be unlocked, but not locked."));
    // isLockedOut looks at both the time and the bit, so both must be cleared or the account would
    // still read as locked. Resetting badPwdCount makes BadLoginCount read 0 as well.
    o.setAttribute(QStringLiteral("lockoutTime"), Variant(int64_t(0)));
    o.setAttribute(QStringLiteral("badPwdCount"), Variant(int32_t(0)));
    setAccountControl(o, accountControl(o) & ~uf::Lockout);
}

Variant readCount(const AttributeAccess& o, const MemberMapping& m) {
    return Variant(static_cast<int32_t>(storedInteger(o, attr(m), 0)));
}
Variant readMaxStorage(const AttributeAccess& o, const MemberMapping& m) {
    return Variant(static_cast<int32_t>(storedInteger(o, attr(m), -1)));
}
Variant readPrimaryGroup(const AttributeAccess& o, const MemberMapping& m) {
    return Variant(static_cast<int32_t>(storedInteger(o, attr(m), 513)));
}

Variant readLogonHours(const AttributeAccess& o, const MemberMapping& m) {
    std::optional<Variant> v = o.attribute(attr(m));
    if (!v) return Variant(QByteArray(21, char(0xFF)));  // no restriction: every hour
    return Variant(v->toBytes());
}
void writeLogonHours(AttributeAccess& o, const MemberMapping& m, const Variant& v) {
    QByteArray bytes = v.toBytes();
    // Seven days of 24 hours are 168 bits, which fill 21 bytes; any other length is refused before
    // the store is changed.
    if (bytes.size() != 21)
        throw DirError(err::E_INVALID_PARAMETER,
                       QStringLiteral("Logon hours take 21 bytes, one bit per hour of the week."));
    o.setAttribute(attr(m), Variant(bytes));
}

#define PLAIN(member, attribute) \
    { member, attribute, readPlain, writePlain }

// A nullptr writer makes a member read-only. The attribute in a row steers only functions that use
// their mapping argument; readBit, readLocked, readMinLength and the password functions work from
// fixed sources, so editing the row's attribute would not redirect them.
const std::array kUserMembers = {
    MemberMapping{"AccountDisabled", "userAccountControl", readBit<uf::AccountDisable, false>,
                  writeBit<uf::AccountDisable, false>},
    MemberMapping{"AccountExpirationDate", "accountExpires", readAccountExpires,
                  writeAccountExpires},
    MemberMapping{"BadLoginCount", "badPwdCount", readCount, nullptr},
    MemberMapping PLAIN("Description", "description"),
    MemberMapping PLAIN("FullName", "displayName"),
    MemberMapping PLAIN("HomeDirectory", "homeDirectory"),
    MemberMapping PLAIN("HomeDirDrive", "homeDrive"),
    MemberMapping{"IsAccountLocked", "lockoutTime", readLocked, writeLocked},
    MemberMapping{"LastFailedLogin", "badPasswordTime", readTime, nullptr},
    MemberMapping{"LastLogin", "lastLogon", readTime, nullptr},
    MemberMapping{"LastLogoff", "lastLogoff", readTime, nullptr},
    MemberMapping{"LoginHours", "logonHours", readLogonHours, writeLogonHours},
    MemberMapping PLAIN("LoginScript", "scriptPath"),
    MemberMapping{"MaxStorage", "maxStorage", readMaxStorage, writeInt},
    MemberMapping{"Parameters", "userParameters", readText, writePlain},
    MemberMapping{"PasswordAge", "pwdLastSet", readPasswordAge, nullptr},
    MemberMapping{"PasswordExpirationDate", "pwdLastSet", readPasswordExpiration, nullptr},
    MemberMapping{"PasswordExpired", "pwdLastSet", readPasswordExpired, writePasswordExpired},
    MemberMapping{"PasswordLastChanged", "pwdLastSet", readTime, nullptr},
    MemberMapping{"PasswordMinimumLength", "minPwdLength", readMinLength, nullptr},
    MemberMapping{"PasswordRequired", "userAccountControl", readBit<uf::PasswordNotRequired, true>,
                  writeBit<uf::PasswordNotRequired, true>},
    MemberMapping{"PrimaryGroupID", "primaryGroupID", readPrimaryGroup, writeInt},
    MemberMapping PLAIN("Profile", "profilePath"),
    MemberMapping{"UserFlags", "userAccountControl", readUserFlags, writeUserFlags},
    MemberMapping PLAIN("Department", "department"),
    MemberMapping PLAIN("Division", "division"),
    MemberMapping PLAIN("EmailAddress", "mail"),
    MemberMapping PLAIN("EmployeeID", "employeeID"),
    MemberMapping PLAIN("FaxNumber", "facsimileTelephoneNumber"),
    MemberMapping PLAIN("FirstName", "givenName"),
    MemberMapping PLAIN("HomePage", "wWWHomePage"),
    MemberMapping PLAIN("LastName", "sn"),
    MemberMapping PLAIN("Manager", "manager"),
    MemberMapping PLAIN("NamePrefix", "personalTitle"),
    MemberMapping PLAIN("NameSuffix", "generationQualifier"),
    MemberMapping PLAIN("OfficeLocations", "physicalDeliveryOfficeName"),
    MemberMapping PLAIN("OtherName", "middleName"),
    MemberMapping PLAIN("SeeAlso", "seeAlso"),
    MemberMapping PLAIN("TelephoneHome", "homePhone"),
    MemberMapping PLAIN("TelephoneMobile", "mobile"),
    MemberMapping PLAIN("TelephoneNumber", "telephoneNumber"),
    MemberMapping PLAIN("TelephonePager", "pager"),
    MemberMapping PLAIN("Title", "title"),
};

const std::array kGroupMembers = {
    MemberMapping PLAIN("Description", "description"),
    MemberMapping{"groupType", "groupType", readInt, writeGroupType},
};

// All rows are plain, so each member is writable and fails on reading when the object holds no
// value for it.
const std::array kComputerMembers = {
    MemberMapping PLAIN("Department", "department"),
    MemberMapping PLAIN("Description", "description"),
    MemberMapping PLAIN("Division", "division"),
    MemberMapping PLAIN("Location", "location"),
    MemberMapping PLAIN("MemorySize", "memorySize"),
    MemberMapping PLAIN("Model", "model"),
    MemberMapping PLAIN("NetAddresses", "networkAddress"),
    MemberMapping PLAIN("OperatingSystem", "operatingSystem"),
    MemberMapping PLAIN("OperatingSystemVersion", "operatingSystemVersion"),
    MemberMapping PLAIN("Owner", "owner"),
    MemberMapping PLAIN("PrimaryUser", "primaryUser"),
    MemberMapping PLAIN("Processor", "processor"),
    MemberMapping PLAIN("ProcessorCount", "processorCount"),
    MemberMapping PLAIN("Role", "role"),
    MemberMapping PLAIN("Site", "site"),
    MemberMapping PLAIN("StorageCapacity", "storageCapacity"),
};

#undef PLAIN

// Stops at the first match in any letter case, so names within a table must differ by more than
// case. The pointer leads into a constant table and stays valid while the program runs.
template <typename Table>
const MemberMapping* lookup(const Table& table, const QString& name) {
    for (const MemberMapping& m : table) {
        if (name.compare(QLatin1String(m.member), Qt::CaseInsensitive) == 0) return &m;
    }
    return nullptr;
}

}  // namespace

const MemberMapping* findMember(MemberSet set, const QString& name) {
    switch (set) {
        case MemberSet::User:
            return lookup(kUserMembers, name);
        case MemberSet::Group:
            return lookup(kGroupMembers, name);
        case MemberSet::Computer:
            return lookup(kComputerMembers, name);
    }
    // A new MemberSet needs its own case above, or its members all end here as not found.
    return nullptr;
}

Variant readMember(const MemberMapping& m, const AttributeAccess& object) {
    return m.read(object, m);
}

void writeMember(const MemberMapping& m, AttributeAccess& object, const Variant& v) {
    if (!m.write) throw DirError(err::E_ADS_PROPERTY_NOT_SUPPORTED);
    m.write(object, m, v);
}

// Either sign is enough: a nonzero lockoutTime or the stored bit. Missing attributes count as 0,
// so an object with neither is not locked.
bool isLockedOut(const AttributeAccess& object) {
    return storedInteger(object, QStringLiteral("lockoutTime"), 0) != 0 ||
           (accountControl(object) & uf::Lockout) != 0;
}

}  // namespace platform::adsi
