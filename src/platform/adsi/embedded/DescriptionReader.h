#pragma once
// Reads a network description (docs/network-format.md) as a stream, strictly: bytes that are
// not UTF-8, a key given twice in one object (of which a lenient reader would drop one
// value) and nesting deeper than any network needs are refused as invalid data. Only one
// directory object is held at a time, never the document: the importer is told each domain
// and object as it is read (ImportEvents).
//
// An object's members come in any order, so the children of a container may come before
// the name they are stored under, and a domain's objects before its type. Such a description
// is read twice: first for its headers (what names each domain and each container with
// children), then for its objects, each container named from its header.
#include <QString>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "platform/adsi/embedded/DescriptionBytes.h"
#include "platform/adsi/embedded/ImportEvents.h"

namespace platform::embedded {

// Deeper documents are refused before the importer's recursion could exhaust the stack.
constexpr int kMaxDocumentDepth = 1000;

struct DescriptionHeaders {
    std::vector<nlohmann::json> domains;  // each domain's members but its objects
    // By the object's place in the description (its directory objects numbered in order):
    // the members that name a container with children, as JSON text.
    std::vector<std::pair<uint64_t, std::string>> containers;
    uint64_t objects = 0;  // directory objects in the description

    nlohmann::json container(uint64_t ordinal) const;
};

// The headers of the description; refuses what the stream would refuse.
DescriptionHeaders readHeaders(DescriptionBytes& bytes);
// Tells events the description's domains and objects, and ends with an End, a Failure or (no
// headers given, and a container read before its name) a Restart. bounded: the reader runs
// on a thread of its own and waits for the importer; else it reads everything first.
void readEvents(DescriptionBytes& bytes, const DescriptionHeaders* headers, ImportEvents& events,
                bool bounded);
// What the objects of the domain the header describes are prepared with.
std::shared_ptr<const DomainContext> domainContext(const nlohmann::json& header);

}  // namespace platform::embedded
