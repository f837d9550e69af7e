/*
 * Collects names and values in a plain vector and turns them into one JSON object text at the end.
 * Both kinds of write go through slot, which reuses the member whose name matches or appends a new
 * one, so a name is held once. A member either owns its value or points to one kept elsewhere, and
 * find and toJson read both kinds through value().
 */
#include "platform/adsi/embedded/AttributeDraft.h"

#include <algorithm>

#include "platform/adsi/embedded/JsonWriter.h"

namespace platform::embedded {

using json = nlohmann::json;

namespace {

// Attributes::set's comparison: ASCII letters without regard to case, all else exactly.
bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; };
               return lower(x) == lower(y);
           });
}

}  // namespace

AttributeDraft::Member* AttributeDraft::locate(std::string_view name) {
    for (Member& m : m_members) {
        if (sameName(m.name, name)) return &m;
    }
    return nullptr;
}

const json* AttributeDraft::find(std::string_view name) const {
    for (const Member& m : m_members) {
        if (sameName(m.name, name)) return &m.value();
    }
    return nullptr;
}

AttributeDraft::Member& AttributeDraft::slot(std::string_view name) {
    if (Member* m = locate(name)) return *m;
    Member& m = m_members.emplace_back();
    m.name = std::string(name);
    return m;
}

void AttributeDraft::set(std::string_view name, json value) {
    Member& m = slot(name);
    // value() prefers the borrowed pointer, so one left by an earlier refer would hide the new
    // value.
    m.borrowed = nullptr;
    m.owned = std::move(value);
}

void AttributeDraft::refer(std::string_view name, const json& value) {
    Member& m = slot(name);
    m.borrowed = &value;
    m.owned = json();
}

std::string AttributeDraft::toJson() const {
    // Attributes keeps its members in a std::map, which writes them in the order of their
    // names' bytes.
    std::vector<const Member*> order;
    order.reserve(m_members.size());
    for (const Member& m : m_members) order.push_back(&m);
    // Only the pointers are sorted, by exact bytes, so "Zeta" comes before "alpha".
    std::sort(order.begin(), order.end(),
              [](const Member* a, const Member* b) { return a->name < b->name; });
    std::string out;
    out.reserve(1024);
    out += '{';
    for (const Member* m : order) {
        // Before the first member only the opening brace is in out, so a size above 1 means a
        // comma is due.
        if (out.size() > 1) out += ',';
        appendJsonText(out, m->name);
        out += ':';
        appendJson(out, m->value());
    }
    out += '}';
    return out;
}

}  // namespace platform::embedded
