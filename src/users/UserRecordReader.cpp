/*
 * Copies a directory user's properties into a tUserInfo record. readCommon handles fields read the
 * same way for both kinds of provider; readLdapBranch and readWinNtBranch handle those that
 * differ, with fixed texts in place of some reads. The branches and readCommon write separate
 * fields, so neither depends on the other having run. Each property is read inside its own
 * attempt(), so one that fails does not stop the rest. Because a failed read writes nothing, the
 * record has to arrive cleared, or values of an earlier user could remain.
 */
#include "users/UserRecordReader.h"

#include "core/Blanks.h"
#include "directory/DirError.h"

using directory::IADs;
using directory::Variant;

namespace users {

namespace {

// The serial of 29 December 1899, the date that marks an account without expiry.
constexpr double kNoExpirySerial = -1.0;

// Runs one read and swallows a DirError only; other exceptions still reach the caller. Reads
// assign as their last step, so a throw during the fetch or the conversion leaves the field as it
// was.
template <typename Read>
void attempt(Read&& read) {
    try {
        read();
    } catch (const directory::DirError&) {
        // A property the provider does not answer leaves its field cleared.
    }
}

// A date that was read stays a date value, whatever form the provider gave it in.
DateOrText dateOf(const Variant& value) {
    // A date passes through unchanged; other kinds are converted by way of their serial number.
    // Callers run this inside attempt(), which also covers a DirError from the conversion.
    if (value.kind() == Variant::Kind::Date) return value;
    return Variant::date(value.toDateSerial());
}

void readText(IADs& user, const char* property, QString& field) {
    attempt([&] { field = user.GetProperty(QString::fromLatin1(property)).toText(); });
}

void readDate(IADs& user, const char* property, DateOrText& field) {
    attempt([&] { field = dateOf(user.GetProperty(QString::fromLatin1(property))); });
}

const QString kNotSupported = QStringLiteral("Not Supported");

}  // namespace

// Fills the fields particular to LDAP accounts. Two of them, HomeDirDrive and PassExpireDate, get
// a fixed explanation without asking the directory.
void readLdapBranch(IADs& user, tUserInfo& info) {
    readDate(user, "LastFailedLogin", info.LastFailedLogin);
    readDate(user, "PasswordLastChanged", info.PassLastChanged);
    readDate(user, "LastFailedLogin", info.LastFailedLogon);
    readText(user, "Department", info.Department);
    readText(user, "Division", info.Division);
    readText(user, "EmailAddress", info.EmailAddr);
    readText(user, "EmployeeID", info.EmployeeID);
    readText(user, "FaxNumber", info.FaxNumber);
    readText(user, "FirstName", info.FirstName);
    readText(user, "HomePage", info.HomePage);
    readText(user, "LastName", info.LastName);
    readText(user, "Manager", info.Manager);
    readText(user, "NamePrefix", info.NamePrefix);
    readText(user, "NameSuffix", info.NameSuffix);
    attempt([&] {
        const Variant offices = user.GetProperty(QStringLiteral("OfficeLocations"));
        // An empty answer is stored as empty text, so after a successful read the field never
        // holds an empty variant.
        info.OfficeLocations = offices.isEmpty() ? Variant(QString()) : offices;
    });
    readText(user, "OtherName", info.OtherName);
    attempt([&] {
        info.RequireUniquePassword =
            user.GetProperty(QStringLiteral("RequireUniquePassword")).toBool();
    });
    readText(user, "SeeAlso", info.SeeAlso);
    readText(user, "TelephoneHome", info.TelephoneHome);
    readText(user, "TelephoneMobile", info.TelephoneMobile);
    readText(user, "TelephoneNumber", info.TelephoneNumber);
    readText(user, "TelephonePager", info.TelephonePager);
    readText(user, "Title", info.Title);
    info.HomeDirDrive = QStringLiteral("Not supported in LDAP");
    readText(user, "Parameters", info.Parameters);
    // This check stands outside the attempt, so "None" appears both for a blank answer and for a
    // failed read that left the field blank.
    if (core::trimBlanks(info.Parameters).isEmpty()) info.Parameters = QStringLiteral("None");
    attempt([&] { info.PasswordAge = user.GetProperty(QStringLiteral("PasswordAge")).toInt32(); });
    attempt([&] {
        info.PrimaryGroupID = user.GetProperty(QStringLiteral("PrimaryGroupID")).toInt32();
    });
    attempt([&] { info.IsPasswordExpired = user.Get(QStringLiteral("PasswordExpired")).toBool(); });
    // The field holds text here but a date after a successful WinNT read, so code using it must
    // cope with both.
    info.PassExpireDate = Variant(QStringLiteral("Set via Group Policy Editor"));
}

// Fills the same kind of fields for WinNT accounts. Most get a placeholder without a request to
// the provider; the reads at the end cover what is asked for.
void readWinNtBranch(IADs& user, tUserInfo& info) {
    // These date fields take empty text, which shows as blank, where a default date would look
    // like a real one.
    info.LastFailedLogin = Variant(QString());
    info.PassLastChanged = Variant(QString());
    info.LastFailedLogon = Variant(QString());
    info.Department = QStringLiteral("Not supported");
    info.Division = kNotSupported;
    info.EmailAddr = kNotSupported;
    info.EmployeeID = kNotSupported;
    info.FaxNumber = kNotSupported;
    info.FirstName = kNotSupported;
    info.HomePage = kNotSupported;
    info.Manager = kNotSupported;
    info.NamePrefix = kNotSupported;
    info.NameSuffix = kNotSupported;
    info.OfficeLocations = Variant(kNotSupported);
    info.OtherName = kNotSupported;
    // A bool has no room for the placeholder, so false here cannot be told from a real "no".
    info.RequireUniquePassword = false;
    info.SeeAlso = kNotSupported;
    info.TelephoneHome = kNotSupported;
    info.TelephoneMobile = kNotSupported;
    info.TelephoneNumber = kNotSupported;
    info.TelephonePager = kNotSupported;
    info.Title = kNotSupported;
    attempt([&] { info.HomeDirDrive = user.Get(QStringLiteral("HomeDirDrive")).toText(); });
    // Unlike the LDAP branch, a blank or failed answer is not replaced by "None".
    attempt([&] { info.Parameters = user.Get(QStringLiteral("Parameters")).toText(); });
    attempt([&] { info.PasswordAge = user.Get(QStringLiteral("PasswordAge")).toInt32(); });
    attempt([&] { info.PrimaryGroupID = user.Get(QStringLiteral("PrimaryGroupID")).toInt32(); });
    attempt([&] { info.IsPasswordExpired = user.Get(QStringLiteral("PasswordExpired")).toBool(); });
    readDate(user, "PasswordExpirationDate", info.PassExpireDate);
}

// Reads the fields that both kinds of account share, including the object's own path and class.
void readCommon(IADs& user, tUserInfo& info) {
    // Blank is set first, so an account without expiry and a failed read both end as empty text.
    info.AccountExpireDate = Variant(QString());
    attempt([&] {
        const DateOrText expires =
            dateOf(user.GetProperty(QStringLiteral("AccountExpirationDate")));
        // Serials count days from 30 December 1899, which makes the no-expiry date exactly -1; a
        // whole number like this compares exactly as a double. A real date such as 1 January 2000,
        // serial 36526, is kept.
        if (expires.toDateSerial() != kNoExpirySerial) info.AccountExpireDate = expires;
    });
    readDate(user, "LastLogin", info.LastLogon);
    readDate(user, "LastLogoff", info.LastLogoff);
    attempt([&] {
        info.IsAcctDisabled = user.GetProperty(QStringLiteral("AccountDisabled")).toBool();
    });
    attempt(
        [&] { info.BadLoginCount = user.GetProperty(QStringLiteral("BadLoginCount")).toInt32(); });
    readText(user, "Description", info.Description);
    readText(user, "FullName", info.FullName);
    readText(user, "HomeDirectory", info.HomeDirectory);
    attempt(
        [&] { info.IsAcctLocked = user.GetProperty(QStringLiteral("IsAccountLocked")).toBool(); });
    readText(user, "LoginScript", info.LogonScript);
    attempt([&] { info.MaxStorage = user.GetProperty(QStringLiteral("MaxStorage")).toInt32(); });
    attempt([&] {
        info.PassMinLength = user.GetProperty(QStringLiteral("PasswordMinimumLength")).toInt32();
    });
    attempt([&] {
        info.IsPassRequired = user.GetProperty(QStringLiteral("PasswordRequired")).toBool();
    });
    readText(user, "Profile", info.ProfilePath);
    // Path and class go through attempt() as well, so an object that fails to give them keeps the
    // fields read so far.
    attempt([&] { info.ADsPath = user.ADsPath(); });
    attempt([&] { info.ADsClass = user.Class(); });
    attempt([&] {
        // Fetching, converting to bytes and formatting form one step: if the first two fail with a
        // DirError, LogonHours stays untouched.
        info.LogonHours = logonHoursText(user.GetProperty(QStringLiteral("LoginHours")).toBytes());
    });
}

// Writes eight characters per byte, lowest bit first, so bit n of byte b lands at position 8 * b +
// n. The bytes 0x05 0x80 give "1010000000000001"; empty input gives an empty string.
QString logonHoursText(const QByteArray& hours) {
    QString bits;
    bits.reserve(hours.size() * 8);
    for (const char byte : hours) {
        // char may be signed; the cast keeps the value within 0 to 255, so the shift never works
        // on a negative number.
        const auto value = static_cast<unsigned char>(byte);
        for (int bit = 0; bit < 8; ++bit) bits.append((value >> bit) & 1 ? u'1' : u'0');
    }
    return bits;
}

}  // namespace users
