#pragma once
// Start-up and the global environment every part of the program reads, together with the
// path, name and domain-controller helpers shared by all windows and operations classes.
#include <QString>
#include <cstdint>
#include <memory>

#include "core/cGetVersion.h"
#include "directory/Variant.h"

namespace modMain {

// The classifier Main creates first; kept for the whole run.
extern std::unique_ptr<cGetVersion> g_objOSVersion;
// Written once by Main; both False until then, and at most one of them is True.
extern bool g_blnIsWin98;
extern bool g_blnIsWin2000;
// The local computer's name as the system reports it; empty when it cannot be read.
extern QString g_strLocalComputer;

// The entry point: checks the system and the directory version, records the environment
// and shows the main window. Shows nothing and returns when a check fails.
void Main();
// True when the installed directory service is version 2.5 or later; then the version text
// has gone to the main window.
bool CheckAdsiVersion();
bool IsWin98();
bool IsWin2000();

// Sets the global environment as Main does; for tests and tools that skip start-up.
void SetEnvironment(bool isWin98, bool isWin2000, const QString& localComputer);

// True when the text begins with "LDAP://", in any letter case.
bool IsLdapPath(const QString& xi_strPath);
// The name of the domain's primary domain controller, or empty when none is found.
// Takes a domain name or a "WinNT://" domain path.
QString GetDCName(const QString& xi_strDomain);
// A copy of a NUL-terminated UTF-16 string; empty for a null pointer.
QString PtrToStr(const char16_t* xi_ptrString);

// The container for a domain or one of its computers. A failed bind reaches the caller.
directory::ObjectPtr GetContainer(const QString& xi_strDomainPath,
                                  const QString& xi_strComputerName, bool xi_blnIsDomain);
// The WinNT container named by the short name of the object at the path.
directory::ObjectPtr GetNtContainerFor(const QString& xi_strPath);
// The object's relative name less its first three characters, trimmed.
QString GetObjectShortName(const QString& xi_strPath);
// As GetObjectShortName, for an LDAP path given with or without its "LDAP://" prefix.
QString GetLdapObjectShortName(const QString& xi_strPath);

// The sentence for a printer or print-job status code. Only single codes of the table have
// one: a combination of codes, or any code not in it, gives the empty text.
QString PrinterStatusText(int32_t xi_lngStatus);

}  // namespace modMain
