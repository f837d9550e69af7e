/*
 * Turns an error number into a readable sentence. A number is looked up in the table of full
 * result codes first, then, if it is a plain system code or its 0x8007xxxx form, in the system
 * table, and last in the directory layer's own descriptions. specificText runs that search and
 * returns an empty string when nothing is found; textFor then supplies the generic text, and
 * isGeneric reports that same emptiness, so the two agree on each number.
 */
#include "platform/win32/ErrorTexts.h"

#include <optional>
#include <unordered_map>

#include "directory/ErrorCodes.h"

namespace platform::win32 {

namespace err = directory::err;

namespace {

// System and network-management codes, by their plain number. The HRESULT form
// 0x8007xxxx of a code reads the same text.
const std::unordered_map<uint32_t, const char*>& systemTexts() {
    // Built on the first call and only read afterwards; the language guarantees a single
    // initialisation even if several threads arrive together. Keys are plain codes from 0 to
    // 65535, because systemCode() reduces a number to that range before the lookup, so a key
    // written here in its 0x8007xxxx form would never match. A key entered twice still compiles,
    // but only one of its texts is kept. Long texts are split into neighbouring literals that the
    // compiler joins, so the space between words must stand inside one of the pieces.
    static const std::unordered_map<uint32_t, const char*> texts = {
        {0, "The operation succeeded."},
        {1, "The function is not valid for this object."},
        {2, "The file could not be found."},
        {3, "The path could not be found."},
        {4, "Too many files are open."},
        {5, "Access was denied: the account lacks the permission this needs."},
        {6, "The handle is not valid."},
        {8, "There is not enough memory to complete this."},
        {13, "The data is not valid."},
        {14, "The system ran out of memory."},
        {21, "The device is not ready."},
        {32, "The file is in use by another process."},
        {50, "This request is not supported."},
        {53, "The network path could not be found."},
        {64, "The network name is no longer available."},
        {67, "The network name could not be found."},
        {86, "The network password is wrong."},
        {87, "A parameter is not valid."},
        {112, "The disk is full."},
        {122, "The buffer given is too small for the data."},
        {123, "The name is not valid: it holds characters or a form that is not allowed."},
        {183, "An object with that name already exists."},
        {234, "More data is waiting to be read."},
        {259, "There are no more items."},
        {1051, "The service cannot stop while other running services depend on it."},
        {1052, "That control request is not valid for this service."},
        {1053, "The service did not answer the start or control request in time."},
        {1055, "The service database is locked."},
        {1056, "The service is already running."},
        {1057, "The service account name is not valid or does not exist."},
        {1058, "The service is disabled and cannot be started."},
        {1060, "No service of that name is installed."},
        {1061, "The service cannot take control requests at the moment."},
        {1062, "The service is not running."},
        {1069, "The service could not start because its account could not log on."},
        {1072, "The service has been marked for deletion."},
        {1073, "The service already exists."},
        {1311, "No logon server is available to handle the request."},
        {1317, "The user does not exist."},
        {1320, "The user is already a member of the group, or the group still has members."},
        {1323, "The current password given is wrong."},
        {1324, "The new password holds a value that passwords may not hold."},
        {1325,
         "The new password does not meet the domain's length, complexity or history "
         "rules."},
        {1326, "The logon failed: the user name is unknown or the password is wrong."},
        {1327, "The account's restrictions prevent this logon."},
        {1328, "The account may not log on at this time of day."},
        {1329, "The account may not log on from this computer."},
        {1330, "The account's password has expired."},
        {1331, "The account is disabled."},
        {1332, "No mapping between account names and security identifiers was made."},
        {1355, "The domain does not exist or cannot be reached."},
        {1376, "The local group does not exist."},
        {1377, "The account is not a member of the local group."},
        {1378, "The account is already a member of the group."},
        {1387,
         "The member cannot be added to or removed from the local group because it does "
         "not exist."},
        {1388,
         "The member cannot be added to the local group because its account type is "
         "wrong."},
        {1722, "The remote computer's RPC server cannot be reached."},
        {2102, "The workstation service is not installed."},
        {2116, "The folder to share does not exist on that computer."},
        {2118, "A share of that name already exists on this server."},
        {2182, "The service has already been started."},
        {2184, "The service has not been started."},
        {2185, "The service name is not valid."},
        {2220, "The group could not be found."},
        {2221, "The user could not be found."},
        {2223, "A group of that name already exists."},
        {2224, "An account of that name already exists."},
        {2226, "This can only be done on the domain's primary domain controller."},
        {2234, "This is not allowed on a built-in special group."},
        {2236, "The user already belongs to this group."},
        {2237, "The user does not belong to this group."},
        {2242, "The user's password has expired."},
        {2245, "The password is too short or fails the password policy of the domain."},
        {2250, "The network connection could not be found."},
        {2310, "No share of that name exists."},
        {2351, "The computer name is not valid."},
        {2453, "No domain controller could be found for the domain."},
        {8205, "The attribute already holds that value."},
        {8239, "The change breaks a constraint of the directory."},
        {8240, "The directory holds no such object."},
        {8242, "The distinguished name is not written correctly."},
        {8245, "The directory server refuses to carry out the request."},
    };
    // Callers receive a reference to the one table, so a lookup copies nothing.
    return texts;
}

// Numbers of other facilities: generic COM, automation, the directory service, management
// data and the query provider.
const std::unordered_map<int32_t, const char*>& resultTexts() {
    // Keys here are complete 32-bit numbers, compared as they are, with no reduction to a low
    // half. They are signed because callers pass int32_t, in which a code such as 0x80004004 is
    // negative; err::hr writes a code that is given by its digits instead of a named constant. The
    // full number matters: 0x800A0005 is an invalid procedure call, while the system code 5 is a
    // denied access. The texts are read as UTF-8, so any character beyond ASCII must be stored in
    // that encoding.
    static const std::unordered_map<int32_t, const char*> texts = {
        {err::E_NOTIMPL, "This operation is not implemented."},
        {err::E_NOINTERFACE, "The object does not offer the interface asked for."},
        {err::E_POINTER, "A pointer passed is not valid."},
        {err::hr(0x80004004), "The operation was aborted."},
        {err::E_FAIL, "The operation failed for an unspecified reason."},
        {err::E_UNEXPECTED, "An unexpected failure occurred."},
        {err::CLASS_E_CLASSNOTAVAILABLE, "The component class is not available."},
        {err::REGDB_E_CLASSNOTREG, "The component is not registered on this computer."},
        {err::hr(0x80080005), "The component's server failed to start."},
        {err::hr(0x80010108), "The object has been disconnected from its clients."},
        {err::DISP_E_MEMBERNOTFOUND, "The object has no member of that name."},
        {err::DISP_E_TYPEMISMATCH, "A value has the wrong type."},
        {err::DISP_E_UNKNOWNNAME, "The object does not know that name."},
        {err::DISP_E_OVERFLOW, "A value is out of the range its type can hold."},
        {err::DISP_E_BADPARAMCOUNT, "The number of parameters is wrong."},
        {err::hr(0x800A0005), "The procedure call or argument is not valid."},
        {err::VB_E_OVERFLOW, "A number is too large for its type."},
        {err::hr(0x800A0007), "The program ran out of memory."},
        {err::hr(0x800A0009), "An index is out of range."},
        {err::hr(0x800A000B), "Division by zero."},
        {err::VB_E_TYPE_MISMATCH, "A value of the wrong type was used."},
        {err::hr(0x800A0046), "Permission was denied."},
        {err::hr(0x800A005B), "An object variable is not set."},
        {err::VB_E_INVALID_USE_OF_NULL, "A Null value was used where a value is needed."},
        {err::VB_E_OBJECT_REQUIRED, "An object is needed here."},
        {err::hr(0x800A01AD), "The component cannot create the object."},
        {err::hr(0x800A01B6), "The object does not support that property or method."},
        {err::E_ADS_BAD_PATHNAME, "The directory path is not valid."},
        {err::E_ADS_INVALID_DOMAIN_OBJECT, "The directory has no such domain."},
        {err::E_ADS_INVALID_USER_OBJECT, "The directory has no such user."},
        {err::E_ADS_INVALID_COMPUTER_OBJECT, "The directory has no such computer."},
        {err::E_ADS_UNKNOWN_OBJECT, "The directory has no such object."},
        {err::E_ADS_PROPERTY_NOT_SET, "The directory property has no value."},
        {err::E_ADS_PROPERTY_NOT_SUPPORTED, "The object does not support that property."},
        {err::E_ADS_PROPERTY_INVALID, "The directory property is not valid."},
        {err::E_ADS_BAD_PARAMETER, "A parameter given to the directory is not valid."},
        {err::E_ADS_OBJECT_UNBOUND, "The directory object is not bound to a stored object."},
        {err::E_ADS_PROPERTY_NOT_MODIFIED, "The directory object has not been changed."},
        {err::E_ADS_PROPERTY_MODIFIED, "The directory object has been changed."},
        {err::E_ADS_CANT_CONVERT_DATATYPE,
         "The value cannot be converted to or from the directory's own type."},
        {err::E_ADS_PROPERTY_NOT_FOUND, "The property is not in the object's cache."},
        {err::E_ADS_OBJECT_EXISTS, "The directory object already exists."},
        {err::E_ADS_SCHEMA_VIOLATION, "The change breaks the rules of the directory's schema."},
        {err::E_ADS_COLUMN_NOT_SET, "The search column has no value."},
        {err::E_ADS_INVALID_FILTER, "The search filter is not valid."},
        {err::WBEM_E_FAILED, "The management service failed."},
        {err::WBEM_E_NOT_FOUND, "The management object could not be found."},
        {err::WBEM_E_ACCESS_DENIED, "Access to the management service was denied."},
        {err::hr(0x80041008), "A parameter given to the management service is not valid."},
        {err::hr(0x8004100C), "The management service does not support this."},
        {err::WBEM_E_INVALID_NAMESPACE, "The management namespace does not exist."},
        {err::WBEM_E_INVALID_CLASS, "The management class does not exist."},
        {err::hr(0x80041013), "The management provider could not be loaded."},
        {err::hr(0x80041015), "The management service could not be reached over the network."},
        {err::WBEM_E_INVALID_QUERY, "The management query is not valid."},
        {err::WBEM_E_LOCAL_CREDENTIALS,
         "A user name and password cannot be used to connect to this computer itself."},
        {err::MK_E_SYNTAX, "The object name is not written correctly."},
        {err::DB_E_ERRORSINCOMMAND, "The query command holds errors."},
        {err::DB_E_NOTABLE, "The query names a table that does not exist."},
        {err::ADO_E_ITEM_NOT_FOUND, "The collection holds no item of that name or number."},
        {err::ADO_E_NO_CURRENT_RECORD,
         "There is no current record: the recordset is at its "
         "start or end, or the record was deleted."},
        {err::ADO_E_PROVIDER_NOT_FOUND, "The query provider is not installed."},
        {err::ADO_E_OBJECT_CLOSED, "The object is closed."},
    };
    return texts;
}

// The plain system code of a number in either form, or nothing.
std::optional<uint32_t> systemCode(int32_t number) {
    // Unsigned, so that the comparison and masks below work on the bit pattern. As a signed value
    // 0x80070005 is -2147024891 and would pass a "not above 0xFFFF" test.
    const auto n = static_cast<uint32_t>(number);
    // A number that fits in 16 bits is taken as a plain system code, zero included.
    if (n <= 0xFFFFu) return n;
    // The upper half must be exactly 0x8007; the lower half is then the system code. 0x800708AD
    // gives 0x08AD, which is 2221, the missing user. 0x800A0005 has another upper half and is left
    // alone, or it would wrongly read as code 5.
    if ((n & 0xFFFF0000u) == 0x80070000u) return n & 0xFFFFu;
    // Reached by numbers such as 65536 or -1, which are neither a 16-bit code nor in the
    // 0x8007xxxx form.
    return std::nullopt;
}

// Searches from the most exact match to the widest and returns an empty string if no source knows
// the number. Both textFor and isGeneric depend on that empty result, so a placeholder text must
// not be returned from here.
QString specificText(int32_t number) {
    // The full number goes first, so an entry in this table overrides the system text. An entry
    // for 0x80070005 would change that form only; the plain number 5 would still read the system
    // table.
    if (auto it = resultTexts().find(number); it != resultTexts().end())
        return QString::fromUtf8(it->second);
    if (auto code = systemCode(number)) {
        // Both forms of a code meet here: 5 and 0x80070005 each look up key 5 and get the same
        // text.
        if (auto it = systemTexts().find(*code); it != systemTexts().end())
            return QString::fromUtf8(it->second);
        // Numbers added to the platform later still carry their standard description.
        return err::describe(err::fromWin32(*code));
    }
    // Numbers of any other kind are described as they came, without conversion.
    return err::describe(number);
}

// Last resort for a number no source describes. It names the number in hexadecimal, so a reader
// can still look it up.
QString genericText(int32_t number) {
    const QString hex =
        QString::number(static_cast<uint32_t>(number), 16).toUpper().rightJustified(8, u'0');
    return QStringLiteral("No description is known for error 0x%1.").arg(hex);
}

}  // namespace

QString ErrorTexts::Text(int32_t number) {
    // The component interface needs an object; the work is in the static function, so other code
    // can get a text without creating one.
    return textFor(number);
}

QString ErrorTexts::textFor(int32_t number) {
    const QString text = specificText(number);
    // genericText always holds words of its own, which is what makes the result non-empty for
    // every number.
    return text.isEmpty() ? genericText(number) : text;
}

bool ErrorTexts::isGeneric(int32_t number) {
    // Repeats the whole search instead of comparing texts, so rewording the generic sentence
    // cannot change the answer.
    return specificText(number).isEmpty();
}

}  // namespace platform::win32
