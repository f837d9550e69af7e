/*
 * Answers questions about account classes by comparing class keys, which must be in lower case; a
 * key that is no account's, such as "container", rivals only itself and keeps its names unchanged.
 */
#include "platform/adsi/embedded/AccountClasses.h"

namespace platform::embedded {

namespace {

bool isComputer(const QString& key) {
    return key == QLatin1String("computer");
}

}  // namespace

bool isAccountClass(const QString& key) {
    return key == QLatin1String("user") || key == QLatin1String("group") || isComputer(key);
}

QStringList rivalClasses(const QString& key) {
    if (key == QLatin1String("user") || key == QLatin1String("group"))
        return {QStringLiteral("user"), QStringLiteral("group")};
    return {key};
}

QString samAccountName(const QString& key, const QString& name) {
    return isComputer(key) ? name + u'$' : name;
}

// "PC1$" of a computer becomes "PC1"; a user named "svc$" keeps the sign, and so does nothing but
// one "$" go from a computer's name.
QString accountNameFromSam(const QString& key, const QString& sam) {
    return isComputer(key) && sam.endsWith(u'$') ? sam.chopped(1) : sam;
}

}  // namespace platform::embedded
