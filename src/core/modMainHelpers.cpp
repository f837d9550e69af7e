// Path, name and domain-controller helpers of modMain.
#include <QByteArray>
#include <cstring>
#include <string>

#include "core/Blanks.h"
#include "core/modMain.h"
#include "directory/Binding.h"
#include "directory/SystemServices.h"

namespace modMain {

bool IsLdapPath(const QString& xi_strPath) {
    return xi_strPath.left(7).toUpper() == QLatin1String("LDAP://");
}

QString GetDCName(const QString& xi_strDomain) {
    const QString prefix = QStringLiteral("WinNT://");
    const QString domain =
        xi_strDomain.startsWith(prefix, Qt::CaseInsensitive) ? xi_strDomain.mid(8) : xi_strDomain;
    // The 9x platform has no domain-controller lookup.
    if (IsWin98()) return {};

    directory::SystemServices& services = directory::systemServices();
    const std::u16string server;
    const std::u16string domainName = domain.toStdU16String();
    char16_t* answer = nullptr;
    if (services.domainControllerName(server.c_str(), domainName.c_str(), &answer) != 0) {
        if (answer) services.freeBuffer(answer);
        return {};
    }
    // The text must be copied out before the next line releases the service's buffer.
    QString name = PtrToStr(answer);
    if (answer) services.freeBuffer(answer);
    if (name.startsWith(QLatin1String("\\\\"))) name = name.mid(2);
    return name;
}

// Counts UTF-16 units up to the NUL and copies them, so the result does not depend on the caller's
// buffer; "AB" is 2 units, 4 bytes.
QString PtrToStr(const char16_t* xi_ptrString) {
    if (xi_ptrString == nullptr) return {};
    const size_t length = std::char_traits<char16_t>::length(xi_ptrString);
    if (length == 0) return {};
    QByteArray bytes(static_cast<qsizetype>(length * sizeof(char16_t)), Qt::Uninitialized);
    std::memcpy(bytes.data(), xi_ptrString, static_cast<size_t>(bytes.size()));
    return QString(reinterpret_cast<const QChar*>(bytes.constData()),
                   static_cast<qsizetype>(length));
}

directory::ObjectPtr GetContainer(const QString& xi_strDomainPath,
                                  const QString& xi_strComputerName, bool xi_blnIsDomain) {
    if (IsLdapPath(xi_strDomainPath) || xi_blnIsDomain)
        return directory::ADsGetObject(xi_strDomainPath);
    return directory::ADsGetObject(xi_strDomainPath + QLatin1Char('/') + xi_strComputerName +
                                   QStringLiteral(",computer"));
}

namespace {
// Cuts three characters unchecked, so the object's Name must begin with a two-letter type:
// "CN=Alice" gives "Alice".
QString shortNameOf(const directory::ObjectPtr& object) {
    return core::trimBlanks(object->Name().mid(3));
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
