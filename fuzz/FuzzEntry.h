#pragma once
// One fixed directory object for the filter targets to evaluate parsed filters against, so
// that matching runs as well as parsing: texts, a list, numbers, bytes and a date.
#include <QByteArray>
#include <QString>

#include "directory/Variant.h"
#include "platform/ado/SearchBackend.h"

namespace fuzzing {

class FuzzEntry : public platform::ado::SearchEntry {
  public:
    std::optional<directory::Variant> attribute(const QString& name) const override {
        using directory::Variant;
        const QString n = name.toLower();
        if (n == QLatin1String("adspath"))
            return Variant(QStringLiteral("LDAP://CN=Alice Smith,CN=Users,DC=corp,DC=example"));
        if (n == QLatin1String("cn")) return Variant(QStringLiteral("Alice (QA) *Smith\\"));
        if (n == QLatin1String("samaccountname")) return Variant(QStringLiteral("alice"));
        if (n == QLatin1String("objectclass"))
            return Variant(directory::VariantList{Variant(QStringLiteral("top")),
                                                  Variant(QStringLiteral("person")),
                                                  Variant(QStringLiteral("user"))});
        if (n == QLatin1String("objectcategory"))
            return Variant(
                QStringLiteral("CN=Person,CN=Schema,CN=Configuration,DC=corp,DC=example"));
        if (n == QLatin1String("useraccountcontrol")) return Variant(int32_t(66048));
        if (n == QLatin1String("lastlogon")) return Variant(int64_t(132000000000000000));
        if (n == QLatin1String("objectguid")) return Variant(QByteArray("\x01\x00\xff*()\\", 8));
        if (n == QLatin1String("whencreated")) return Variant::date(45000.5);
        return std::nullopt;
    }
};

}  // namespace fuzzing
