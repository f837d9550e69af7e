#pragma once
// The attributes of an object an import makes, gathered in the form the store keeps and
// written out as Attributes::toJson() writes the same values (the same text, byte for byte),
// without building the map Attributes keeps for reading and changing them. A value set
// again under a name that differs only in the letter case of its ASCII letters replaces the
// first, under the first spelling, as Attributes::set does.
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/adsi/embedded/AccountDefaults.h"

namespace platform::embedded {

class AttributeDraft final : public DefaultsTarget {
  public:
    bool has(std::string_view name) const override { return find(name) != nullptr; }
    void set(std::string_view name, nlohmann::json value) override;
    void setLasting(std::string_view name, const nlohmann::json& value) override {
        refer(name, value);
    }
    // A value the draft refers to without copying it: it must outlive the draft.
    void refer(std::string_view name, const nlohmann::json& value);
    const nlohmann::json* find(std::string_view name) const;
    std::string toJson() const;

  private:
    struct Member {
        std::string name;
        const nlohmann::json* borrowed = nullptr;
        nlohmann::json owned;
        const nlohmann::json& value() const { return borrowed ? *borrowed : owned; }
    };
    Member* locate(std::string_view name);
    Member& slot(std::string_view name);

    std::vector<Member> m_members = reserved();
    static std::vector<Member> reserved() {
        std::vector<Member> members;
        members.reserve(16);  // what an account has with its defaults
        return members;
    }
};

}  // namespace platform::embedded
