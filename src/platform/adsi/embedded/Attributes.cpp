#include "platform/adsi/embedded/Attributes.h"

#include <nlohmann/json.hpp>

#include "directory/DirError.h"
#include "directory/ErrorCodes.h"
#include "platform/adsi/embedded/JsonValues.h"

namespace platform::embedded {

using directory::Variant;
using json = nlohmann::json;

Attributes Attributes::fromJson(const std::string& text) {
    Attributes attrs;
    if (text.empty()) return attrs;
    json doc = json::parse(text, nullptr, false);
    if (!doc.is_object()) throw directory::DirError(directory::err::E_INVALID_DATA);
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        QString name = QString::fromStdString(it.key());
        attrs.m_values[name.toCaseFolded()] = Entry{name, variantFromJson(it.value()), false};
    }
    return attrs;
}

std::string Attributes::toJson() const {
    json doc = json::object();
    for (const auto& [key, entry] : m_values) {
        if (!entry.removed) doc[entry.name.toStdString()] = jsonFromVariant(entry.value);
    }
    return doc.dump();
}

const Variant* Attributes::find(const QString& name) const {
    auto it = m_values.find(name.toCaseFolded());
    if (it == m_values.end() || it->second.removed) return nullptr;
    return &it->second.value;
}

void Attributes::set(const QString& name, const Variant& value) {
    if (value.isEmpty()) {
        remove(name);
        return;
    }
    Entry& entry = m_values[name.toCaseFolded()];
    if (entry.name.isEmpty() || entry.removed) entry.name = name;
    entry.value = value;
    entry.removed = false;
}

void Attributes::remove(const QString& name) {
    Entry& entry = m_values[name.toCaseFolded()];
    if (entry.name.isEmpty()) entry.name = name;
    entry.value = Variant();
    entry.removed = true;
}

void Attributes::merge(const Attributes& other) {
    for (const auto& [key, entry] : other.m_values) m_values[key] = entry;
}

QString Attributes::text(const QString& name, const QString& fallback) const {
    const Variant* v = find(name);
    if (!v || v->kind() != Variant::Kind::Text) return fallback;
    return v->toText();
}

int64_t Attributes::integer(const QString& name, int64_t fallback) const {
    const Variant* v = find(name);
    if (!v || !v->isNumeric()) return fallback;
    try {
        return v->toInt64();
    } catch (const directory::DirError&) {
        return fallback;
    }
}

}  // namespace platform::embedded
