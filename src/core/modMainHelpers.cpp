// Path, name and domain-controller helpers of modMain.
#include "core/modMain.h"
#include "directory/Binding.h"

namespace modMain {

bool IsLdapPath(const QString& xi_strPath) {
    return xi_strPath.left(7).toUpper() == QLatin1String("LDAP://");
}

QString GetDCName(const QString&) {
    return {};
}

QString PtrToStr(const char16_t* xi_ptrString) {
    if (xi_ptrString == nullptr) return {};
    return QString::fromUtf16(xi_ptrString);
}

directory::ObjectPtr GetContainer(const QString& xi_strDomainPath,
                                  const QString& xi_strComputerName, bool xi_blnIsDomain) {
    if (IsLdapPath(xi_strDomainPath) || xi_blnIsDomain)
        return directory::ADsGetObject(xi_strDomainPath);
    return directory::ADsGetObject(xi_strDomainPath + QLatin1Char('/') + xi_strComputerName +
                                   QStringLiteral(",computer"));
}

namespace {
QString shortNameOf(const directory::ObjectPtr& object) {
    return object->Name().mid(3).trimmed();
}
}  // namespace

directory::ObjectPtr GetNtContainerFor(const QString& xi_strPath) {
    return directory::ADsGetObject(QStringLiteral("WinNT://") +
                                   shortNameOf(directory::ADsGetObject(xi_strPath)));
}

QString GetObjectShortName(const QString& xi_strPath) {
    return shortNameOf(directory::ADsGetObject(xi_strPath));
}

QString GetLdapObjectShortName(const QString& xi_strPath) {
    const QString path =
        IsLdapPath(xi_strPath) ? xi_strPath : QStringLiteral("LDAP://") + xi_strPath;
    return shortNameOf(directory::ADsGetObject(path));
}

}  // namespace modMain
