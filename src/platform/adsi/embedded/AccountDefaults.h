#pragma once
// The attributes a directory gives a new user, group or computer that its creator did not:
// account name, naming attributes, object classes and category, account control, password
// time, primary group and group type.
#include <QString>
#include <nlohmann/json.hpp>
#include <string_view>

#include "platform/adsi/embedded/Attributes.h"

namespace platform::embedded {

struct NewAccount {
    QString cls;       // class key: "user", "group", "computer", "container" ...
    QString name;      // WinNT name
    QString cn;        // value of the relative name
    QString domainDn;  // empty outside AD domains
    bool local = false;
};

// What the defaults are given to: it says whether it has an attribute (letter case ignored)
// and takes a value in the form the store keeps (what jsonFromVariant makes of it).
class DefaultsTarget {
  public:
    virtual bool has(std::string_view name) const = 0;
    virtual void set(std::string_view name, nlohmann::json value) = 0;
    // A value that lasts as long as the program: a target may keep a reference to it.
    virtual void setLasting(std::string_view name, const nlohmann::json& value) {
        set(name, value);
    }

  protected:
    ~DefaultsTarget() = default;
};

void fillDefaults(Attributes& attrs, const NewAccount& account);
// The same for attributes on their way into the store; a value is made only when it is set.
void fillDefaults(DefaultsTarget& attrs, const NewAccount& account);
// The objectCategory short name of a class key ("person" for users).
QString categoryOf(const QString& cls);
// What the store's category column holds for an object with these attributes: the short name
// of its objectCategory in lower case ("person" for "CN=Person,CN=Schema,..."), empty when it
// has no category text. Searches select on the column in place of the attribute.
QString categoryKey(const Attributes& attrs);
// The same for the stored form of an objectCategory value (null for none).
QString categoryKey(const nlohmann::json* storedCategory);

}  // namespace platform::embedded
