/*
 * Turns unsigned hex literals and plain Win32 codes into the signed 32-bit numbers that DirError
 * carries, all at compile time. The names are grouped by the kind of service they belong to, and
 * similar failures have different numbers in different groups, so code that tests for a failure
 * must compare with the number of the service it called. A number added here also needs its text
 * in describe(), otherwise DirError falls back to "Unspecified error" with the hex digits.
 */
#pragma once
// Every error number the platform raises, one constant per code, in HRESULT form:
// Win32 codes as 0x8007xxxx, directory codes 0x80005xxx, WMI 0x8004xxxx, automation
// runtime errors 0x800Axxxx. describe() gives the standard description of each.
#include <QString>
#include <cstdint>

namespace directory::err {

// The top bit marks a failure, so these literals exceed the int32_t maximum and come out negative:
// 0x80004005 becomes -2147467259.
constexpr int32_t hr(uint32_t v) {
    return static_cast<int32_t>(v);
}
// Puts the low 16 bits of the code under 0x8007: 1355 is 0x54B and gives 0x8007054B. The mask
// keeps higher bits from altering that prefix, so a number already in this form passes through
// unchanged. Zero gives 0x80070000, which still reads as a failure, so test for success before
// converting.
constexpr int32_t fromWin32(uint32_t code) {
    return hr(0x80070000u | (code & 0xFFFFu));
}

// Generic COM.
constexpr int32_t E_NOTIMPL = hr(0x80004001);
// Raised by the default container members of an object that is no container.
constexpr int32_t E_NOINTERFACE = hr(0x80004002);
constexpr int32_t E_POINTER = hr(0x80004003);
constexpr int32_t E_FAIL = hr(0x80004005);
constexpr int32_t E_UNEXPECTED = hr(0x8000FFFF);
constexpr int32_t CLASS_E_CLASSNOTAVAILABLE = hr(0x80040111);
constexpr int32_t REGDB_E_CLASSNOTREG = hr(0x80040154);

// Automation dispatch.
constexpr int32_t DISP_E_UNKNOWNNAME = hr(0x80020006);
constexpr int32_t DISP_E_MEMBERNOTFOUND = hr(0x80020003);
constexpr int32_t DISP_E_TYPEMISMATCH = hr(0x80020005);
constexpr int32_t DISP_E_BADPARAMCOUNT = hr(0x8002000E);
// A different number from VB_E_OVERFLOW, so a check for one misses the other.
constexpr int32_t DISP_E_OVERFLOW = hr(0x8002000A);

// Automation runtime errors (conversions of values).
constexpr int32_t VB_E_OVERFLOW = hr(0x800A0006);
constexpr int32_t VB_E_TYPE_MISMATCH = hr(0x800A000D);
constexpr int32_t VB_E_INVALID_USE_OF_NULL = hr(0x800A005E);
// The low half is the runtime error number in hex: 0x1A8 is 424, as 0x5E above is 94.
constexpr int32_t VB_E_OBJECT_REQUIRED = hr(0x800A01A8);

// Directory service.
constexpr int32_t E_ADS_BAD_PATHNAME = hr(0x80005000);
constexpr int32_t E_ADS_INVALID_DOMAIN_OBJECT = hr(0x80005001);
constexpr int32_t E_ADS_INVALID_USER_OBJECT = hr(0x80005002);
constexpr int32_t E_ADS_INVALID_COMPUTER_OBJECT = hr(0x80005003);
constexpr int32_t E_ADS_UNKNOWN_OBJECT = hr(0x80005004);
constexpr int32_t E_ADS_PROPERTY_NOT_SET = hr(0x80005005);
constexpr int32_t E_ADS_PROPERTY_NOT_SUPPORTED = hr(0x80005006);
constexpr int32_t E_ADS_PROPERTY_INVALID = hr(0x80005007);
constexpr int32_t E_ADS_BAD_PARAMETER = hr(0x80005008);
constexpr int32_t E_ADS_OBJECT_UNBOUND = hr(0x80005009);
constexpr int32_t E_ADS_PROPERTY_NOT_MODIFIED = hr(0x8000500A);
constexpr int32_t E_ADS_PROPERTY_MODIFIED = hr(0x8000500B);
constexpr int32_t E_ADS_CANT_CONVERT_DATATYPE = hr(0x8000500C);
// Get on the "ADS:" container raises this for every name.
constexpr int32_t E_ADS_PROPERTY_NOT_FOUND = hr(0x8000500D);
constexpr int32_t E_ADS_OBJECT_EXISTS = hr(0x8000500E);
constexpr int32_t E_ADS_SCHEMA_VIOLATION = hr(0x8000500F);
constexpr int32_t E_ADS_COLUMN_NOT_SET = hr(0x80005010);
constexpr int32_t E_ADS_INVALID_FILTER = hr(0x80005014);

// Win32 and network management, as HRESULTs.
constexpr int32_t E_FILE_NOT_FOUND = fromWin32(2);
constexpr int32_t E_PATH_NOT_FOUND = fromWin32(3);
// Becomes 0x80070005; the WMI counterpart is WBEM_E_ACCESS_DENIED, 0x80041003.
constexpr int32_t E_ACCESSDENIED = fromWin32(5);
constexpr int32_t E_INVALID_DATA = fromWin32(13);
constexpr int32_t E_NOT_SUPPORTED = fromWin32(50);
constexpr int32_t E_BAD_NETPATH = fromWin32(53);
constexpr int32_t E_INVALID_PASSWORD = fromWin32(86);
constexpr int32_t E_INVALID_PARAMETER = fromWin32(87);
constexpr int32_t E_INVALID_NAME = fromWin32(123);
constexpr int32_t E_ALREADY_EXISTS = fromWin32(183);
constexpr int32_t E_DEPENDENT_SERVICES_RUNNING = fromWin32(1051);
constexpr int32_t E_INVALID_SERVICE_CONTROL = fromWin32(1052);
constexpr int32_t E_SERVICE_REQUEST_TIMEOUT = fromWin32(1053);
constexpr int32_t E_SERVICE_ALREADY_RUNNING = fromWin32(1056);
constexpr int32_t E_SERVICE_DISABLED = fromWin32(1058);
constexpr int32_t E_SERVICE_DOES_NOT_EXIST = fromWin32(1060);
constexpr int32_t E_SERVICE_CANNOT_ACCEPT_CTRL = fromWin32(1061);
constexpr int32_t E_SERVICE_NOT_ACTIVE = fromWin32(1062);
constexpr int32_t E_MEMBER_IN_GROUP = fromWin32(1320);
constexpr int32_t E_MEMBER_NOT_IN_GROUP = fromWin32(1321);
// Alias is the Win32 word for a local group, so a membership check that covers both kinds of group
// needs this and E_MEMBER_NOT_IN_GROUP.
constexpr int32_t E_MEMBER_NOT_IN_ALIAS = fromWin32(1377);
constexpr int32_t E_PASSWORD_RESTRICTION = fromWin32(1325);
constexpr int32_t E_LOGON_FAILURE = fromWin32(1326);
constexpr int32_t E_NO_SUCH_DOMAIN = fromWin32(1355);
constexpr int32_t E_NO_SUCH_MEMBER = fromWin32(1387);
constexpr int32_t E_MEMBER_IN_ALIAS = fromWin32(1378);
constexpr int32_t E_RPC_SERVER_UNAVAILABLE = fromWin32(1722);
constexpr int32_t E_NERR_UNKNOWN_DEV_DIR = fromWin32(2116);
constexpr int32_t E_NERR_DUPLICATE_SHARE = fromWin32(2118);
constexpr int32_t E_NERR_GROUP_NOT_FOUND = fromWin32(2220);
// 2221 is 0x8AD and gives 0x800708AD; a missing directory object is E_DS_NO_SUCH_OBJECT,
// 0x80072030, instead.
constexpr int32_t E_NERR_USER_NOT_FOUND = fromWin32(2221);
constexpr int32_t E_NERR_GROUP_EXISTS = fromWin32(2223);
constexpr int32_t E_NERR_USER_EXISTS = fromWin32(2224);
constexpr int32_t E_NERR_PASSWORD_TOO_SHORT = fromWin32(2245);
constexpr int32_t E_NERR_NET_NAME_NOT_FOUND = fromWin32(2310);
constexpr int32_t E_DS_NO_ATTRIBUTE_OR_VALUE = fromWin32(8202);
constexpr int32_t E_DS_CANT_ON_NON_LEAF = fromWin32(8213);
constexpr int32_t E_DS_NAMING_VIOLATION = fromWin32(8224);
constexpr int32_t E_DS_NO_SUCH_OBJECT = fromWin32(8240);
constexpr int32_t E_DS_INVALID_DN_SYNTAX = fromWin32(8242);
constexpr int32_t E_DS_CONSTRAINT_VIOLATION = fromWin32(8239);
constexpr int32_t E_DS_ATTRIBUTE_OR_VALUE_EXISTS = fromWin32(8205);
constexpr int32_t E_DS_UNWILLING_TO_PERFORM = fromWin32(8245);
// What a real domain controller answers besides.
constexpr int32_t E_ACCOUNT_DISABLED = fromWin32(1331);
constexpr int32_t E_PASSWORD_EXPIRED = fromWin32(1330);
constexpr int32_t E_ACCOUNT_EXPIRED = fromWin32(1793);
constexpr int32_t E_ACCOUNT_LOCKED_OUT = fromWin32(1909);
// Distinct from E_SERVICE_REQUEST_TIMEOUT, which is about a service that did not answer a start or
// control request in time.
constexpr int32_t E_TIMEOUT = fromWin32(1460);
constexpr int32_t E_DS_INVALID_ATTRIBUTE_SYNTAX = fromWin32(8203);
constexpr int32_t E_DS_SIZELIMIT_EXCEEDED = fromWin32(8227);
constexpr int32_t E_DS_STRONG_AUTH_REQUIRED = fromWin32(8232);
constexpr int32_t E_DS_REFERRAL = fromWin32(8235);
constexpr int32_t E_DS_SERVER_DOWN = fromWin32(8250);

// WMI.
constexpr int32_t WBEM_E_FAILED = hr(0x80041001);
constexpr int32_t WBEM_E_NOT_FOUND = hr(0x80041002);
constexpr int32_t WBEM_E_ACCESS_DENIED = hr(0x80041003);
constexpr int32_t WBEM_E_INVALID_NAMESPACE = hr(0x8004100E);
constexpr int32_t WBEM_E_INVALID_CLASS = hr(0x80041010);
constexpr int32_t WBEM_E_INVALID_QUERY = hr(0x80041017);
constexpr int32_t WBEM_E_INVALID_PARAMETER = hr(0x80041008);
constexpr int32_t WBEM_E_LOCAL_CREDENTIALS = hr(0x80041064);
// A moniker that no class can parse.
constexpr int32_t MK_E_SYNTAX = hr(0x800401E4);

// Query provider (OLE DB / ADO).
constexpr int32_t DB_E_ERRORSINCOMMAND = hr(0x80040E14);
constexpr int32_t DB_E_NOTABLE = hr(0x80040E37);
// Raised by Recordset::Fields for an index out of range or a column name not in the row.
constexpr int32_t ADO_E_ITEM_NOT_FOUND = hr(0x800A0CC1);
// Raised by Fields and MoveNext once the recordset is at its end, which an empty result is from
// the start.
constexpr int32_t ADO_E_NO_CURRENT_RECORD = hr(0x800A0BCD);
// Raised by Connection::Open when no registered query provider has the name in Provider.
constexpr int32_t ADO_E_PROVIDER_NOT_FOUND = hr(0x800A0E7A);
// Raised by Connection::Execute before a successful Open.
constexpr int32_t ADO_E_OBJECT_CLOSED = hr(0x800A0E78);

// The standard description of a number above; empty for any other number.
QString describe(int32_t number);

}  // namespace directory::err
