#pragma once
// The attributes a directory gives a new user, group or computer that its creator did not:
// account name, naming attributes, object classes and category, account control, password
// time, primary group and group type.
#include <QString>

#include "platform/adsi/embedded/Attributes.h"

namespace platform::embedded {

struct NewAccount {
    QString cls;       // class key: "user", "group", "computer", "container" ...
    QString name;      // WinNT name
    QString cn;        // value of the relative name
    QString domainDn;  // empty outside AD domains
    bool local = false;
};

void fillDefaults(Attributes& attrs, const NewAccount& account);
// The objectCategory short name of a class key ("person" for users).
QString categoryOf(const QString& cls);
// What the store's category column holds for an object with these attributes: the short name
// of its objectCategory in lower case ("person" for "CN=Person,CN=Schema,..."), empty when it
// has no category text. Searches select on the column in place of the attribute.
QString categoryKey(const Attributes& attrs);

}  // namespace platform::embedded
