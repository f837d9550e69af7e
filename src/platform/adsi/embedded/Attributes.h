#pragma once
// The attributes of one stored object: values by name, names matched without regard to case,
// kept in the store as one JSON text. Names starting with "$" are the store's own notes
// (access-denied properties, service behaviour) and are never answered as attributes.
#include <QString>
#include <map>
#include <string>

#include "directory/Variant.h"

namespace platform::embedded {

class Attributes {
  public:
    static Attributes fromJson(const std::string& json);
    std::string toJson() const;

    const directory::Variant* find(const QString& name) const;
    bool has(const QString& name) const { return find(name) != nullptr; }
    void set(const QString& name, const directory::Variant& value);
    void remove(const QString& name);
    // Copies every value of other over this one (other's removals included).
    void merge(const Attributes& other);
    bool isEmpty() const { return m_values.empty(); }

    // Convenience readers with a default.
    QString text(const QString& name, const QString& fallback = QString()) const;
    int64_t integer(const QString& name, int64_t fallback = 0) const;

    template <typename F>
    void forEach(F&& f) const {
        for (const auto& [key, entry] : m_values) {
            if (!entry.removed) f(entry.name, entry.value);
        }
    }

  private:
    struct Entry {
        QString name;
        directory::Variant value;
        bool removed = false;
    };
    std::map<QString, Entry> m_values;  // by case-folded name
};

}  // namespace platform::embedded
