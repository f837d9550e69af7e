#pragma once
// What names the directory accepts: account, share and relative names that are empty,
// blank, over-long or hold characters the systems reserve fail with E_INVALID_NAME.
#include <QString>

namespace platform::adsi {

constexpr qsizetype kMaxAccountName = 64;
constexpr qsizetype kMaxCommonName = 64;
constexpr qsizetype kMaxShareName = 80;

void checkAccountName(const QString& name);
void checkShareName(const QString& name);
// An account name made from a common name: reserved characters become "_", cut to maxLength.
QString accountNameFrom(const QString& commonName, qsizetype maxLength);
// The value of a relative name ("Alice Smith" of "CN=Alice Smith").
void checkCommonName(const QString& value);

// A name as a message shows it: control characters made visible as \xNN (a NUL would end
// the text a message box shows) and cut after its first kShownName characters.
constexpr qsizetype kShownName = 64;
QString shownName(const QString& name);
// A text of outside input as a message shows it whole: control characters made visible.
QString visibleControls(const QString& text);

// A distinguished name the directory can store and read back; name is the new object's
// own name, for the message.
void checkDnLength(const QString& dn, const QString& name);

}  // namespace platform::adsi
