#include "platform/adsi/embedded/DescriptionReader.h"

#include <algorithm>
#include <optional>

#include "platform/adsi/DistinguishedName.h"
#include "platform/adsi/embedded/JsonValues.h"

namespace platform::embedded {

using json = nlohmann::json;

namespace {

bool sameAsciiLetters(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; };
               return lower(x) == lower(y);
           });
}

// The members of a container that its name is made of: all the importer reads of it before
// its children.
json namingMembers(const json& o) {
    json naming = json::object();
    for (const char* key : {"class", "rdn", "name"}) {
        if (const json* v = jsonMember(o, key)) naming[key] = *v;
    }
    if (const json* attrs = jsonMember(o, "attributes"); attrs && attrs->is_object()) {
        json sam = json::object();
        for (const auto& [name, value] : attrs->items()) {
            if (sameAsciiLetters(name, "sAMAccountName")) sam[name] = value;
        }
        naming["attributes"] = std::move(sam);
    } else if (attrs) {
        naming["attributes"] = *attrs;
    }
    return naming;
}

// A member of a domain that the domain's row holds, written before its objects are stored.
bool isDomainHeader(const std::string& key) {
    return key == "type" || key == "name" || key == "dn" || key == "pdc" || key == "passwordPolicy";
}

ImportEvent event(ImportEvent::Kind kind, bool opened = false, json dom = json(),
                  std::shared_ptr<const DomainContext> domain = {}) {
    ImportEvent e;
    e.kind = kind;
    e.opened = opened;
    e.dom = std::move(dom);
    e.domain = std::move(domain);
    return e;
}

class StreamReader {
  public:
    StreamReader(const DescriptionHeaders* headers, ImportEvents* events, bool bounded,
                 DescriptionHeaders* collect)
        : m_headers(headers), m_events(events), m_bounded(bounded), m_collect(collect) {}

    // False when the reading stopped before the end (a Restart, or the importer stopped).
    bool halted() const { return m_halted; }
    // After the whole description was read.
    void finish() {
        if (!m_ended) m_end = m_rootIsList ? json::array() : std::move(m_root);
        tell(event(ImportEvent::Kind::End, false, std::move(m_end)));
    }
    void tell(ImportEvent e) {
        if (!m_events || m_halted) return;
        if (!m_bounded) {
            m_events->pushUnbounded(std::move(e));
            return;
        }
        const bool last = e.kind == ImportEvent::Kind::End ||
                          e.kind == ImportEvent::Kind::Failure ||
                          e.kind == ImportEvent::Kind::Restart;
        m_batch.push_back(std::move(e));
        // Handed over a batch at a time: the queue is shared with the importer and helpers.
        if ((last || m_batch.size() >= kBatch) && !m_events->push(m_batch)) m_halted = true;
    }

    bool null() { return value(nullptr); }
    bool boolean(bool v) { return value(v); }
    bool number_integer(json::number_integer_t v) { return value(v); }
    bool number_unsigned(json::number_unsigned_t v) { return value(v); }
    bool number_float(json::number_float_t v, const json::string_t&) { return value(v); }
    bool string(json::string_t& v) { return value(std::move(v)); }
    bool binary(json::binary_t& v) { return value(json::binary(std::move(v))); }
    bool start_object(std::size_t) { return open(json::value_t::object); }
    bool start_array(std::size_t) { return open(json::value_t::array); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }
    bool key(json::string_t& k);
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) {
        return false;
    }

  private:
    enum class Kind : uint8_t { Top, Domains, Domain, Objects, Object, RootList };
    struct Frame {
        Kind kind;
        json dom;              // Top, Domain, Object: the members read so far
        uint64_t ordinal = 0;  // Domain, Object
        bool started = false;  // Domain, Object: its first object or child came
        bool listed = false;   // its list member ("domains", "objects", "children") is one
        std::shared_ptr<const DomainContext> context;  // Domain
    };
    static Frame frame(Kind kind, uint64_t ordinal = 0) {
        Frame f{kind, json::object(), ordinal, false, false, {}};
        return f;
    }

    void checkDepth() const {
        // The depth the importer's recursion would reach: the open objects and lists.
        if (m_frames.size() + m_capture.size() > size_t(kMaxDocumentDepth))
            invalidNetworkData(
                QStringLiteral("it nests deeper than %1 levels.").arg(kMaxDocumentDepth));
    }
    bool capturing() const { return !m_capture.empty(); }
    template <typename V>
    void place(V&& v);
    template <typename V>
    bool value(V&& v);
    bool open(json::value_t kind);
    bool close();
    void openFrame(json::value_t kind);
    void closeFrame();
    void beginCapture(json& into, json::value_t kind) {
        into = json(kind);
        m_capture.push_back(&into);
    }
    void memberDone();
    void elementDone(json v);
    void beforeElement();
    void openDomain(Frame& domain);
    void openObject(Frame& object);
    const std::shared_ptr<const DomainContext>& context() const;
    void restart() {
        tell(event(ImportEvent::Kind::Restart));
        m_halted = true;
    }
    static const char* listKey(Kind kind) {
        return kind == Kind::Top ? "domains" : kind == Kind::Domain ? "objects" : "children";
    }

    const DescriptionHeaders* m_headers;
    ImportEvents* m_events;
    bool m_bounded;
    DescriptionHeaders* m_collect;
    bool m_halted = false;
    static constexpr size_t kBatch = 64;
    std::vector<ImportEvent> m_batch;

    std::vector<Frame> m_frames;
    std::vector<json*> m_capture;  // the open containers of the value being read whole
    json m_element;                // a list's element read whole
    json* m_member = nullptr;      // where a frame's member being read goes
    std::string m_key;             // its key
    uint64_t m_domains = 0, m_objects = 0;
    json m_root;  // a document that is no object
    bool m_rootIsList = false;
    json m_end;
    bool m_ended = false;
};

template <typename V>
void StreamReader::place(V&& v) {
    json& parent = *m_capture.back();
    if (parent.is_array()) {
        parent.get_ptr<json::array_t*>()->emplace_back(std::forward<V>(v));
    } else {
        *m_member = json(std::forward<V>(v));
    }
}

template <typename V>
bool StreamReader::value(V&& v) {
    checkDepth();
    if (capturing()) {
        place(std::forward<V>(v));
    } else if (m_frames.empty()) {
        m_root = json(std::forward<V>(v));
    } else {
        switch (m_frames.back().kind) {
            case Kind::Top:
            case Kind::Domain:
            case Kind::Object:
                *m_member = json(std::forward<V>(v));
                memberDone();
                break;
            default:
                beforeElement();
                if (m_collect && m_frames.back().kind == Kind::Objects) ++m_collect->objects;
                if (!m_halted) elementDone(json(std::forward<V>(v)));
        }
    }
    return !m_halted;
}

bool StreamReader::key(json::string_t& k) {
    checkDepth();
    json& object = capturing() ? *m_capture.back() : m_frames.back().dom;
    auto [at, fresh] = object.get_ptr<json::object_t*>()->try_emplace(std::move(k));
    if (!fresh)
        invalidNetworkData(QStringLiteral("the key \"%1\" is given twice in one object.")
                               .arg(QString::fromStdString(at->first).left(80)));
    m_member = &at->second;
    if (capturing()) return true;
    m_key = at->first;
    const Frame& frame = m_frames.back();
    // A domain's row is written before its objects: what would change it comes too late.
    if (m_events && !m_headers && frame.kind == Kind::Domain && frame.started &&
        isDomainHeader(m_key))
        restart();
    return !m_halted;
}

bool StreamReader::open(json::value_t kind) {
    checkDepth();
    if (capturing()) {
        json& parent = *m_capture.back();
        json* into = m_member;
        if (parent.is_array()) {
            parent.get_ptr<json::array_t*>()->emplace_back(kind);
            into = &parent.get_ptr<json::array_t*>()->back();
        } else {
            *into = json(kind);
        }
        m_capture.push_back(into);
        return true;
    }
    openFrame(kind);
    return !m_halted;
}

void StreamReader::openFrame(json::value_t kind) {
    const bool object = kind == json::value_t::object;
    if (m_frames.empty()) {
        m_rootIsList = !object;
        m_frames.push_back(frame(object ? Kind::Top : Kind::RootList));
        return;
    }
    Frame& owner = m_frames.back();
    switch (owner.kind) {
        case Kind::Top:
        case Kind::Domain:
        case Kind::Object:
            if (!object && m_key == listKey(owner.kind)) {
                owner.listed = true;
                m_frames.push_back(frame(owner.kind == Kind::Top ? Kind::Domains : Kind::Objects));
            } else {
                beginCapture(*m_member, kind);
            }
            return;
        case Kind::Domains:
            if (object) {
                m_frames.push_back(frame(Kind::Domain, m_domains++));
            } else {
                beginCapture(m_element, kind);
            }
            return;
        case Kind::Objects:
            beforeElement();
            if (m_halted) return;
            if (m_collect) ++m_collect->objects;
            if (object) {
                m_frames.push_back(frame(Kind::Object, m_objects++));
            } else {
                beginCapture(m_element, kind);
            }
            return;
        case Kind::RootList:
            beginCapture(m_element, kind);
            return;
    }
}

bool StreamReader::close() {
    if (capturing()) {
        m_capture.pop_back();
        if (!capturing()) {
            const Kind kind = m_frames.back().kind;
            if (kind == Kind::Top || kind == Kind::Domain || kind == Kind::Object) {
                memberDone();
            } else {
                elementDone(std::move(m_element));
            }
        }
        return !m_halted;
    }
    closeFrame();
    return !m_halted;
}

void StreamReader::memberDone() {
    Frame& frame = m_frames.back();
    // Of the document's own members only these are read: the rest is let go as it is read.
    if (frame.kind == Kind::Top && m_key != "domains" && m_key != "joinHost") *m_member = nullptr;
}

void StreamReader::elementDone(json v) {
    switch (m_frames.back().kind) {
        case Kind::Domains:
            tell(event(ImportEvent::Kind::OpenDomain, false, std::move(v)));
            tell(event(ImportEvent::Kind::CloseDomain));
            return;
        case Kind::Objects:
            if (m_collect) return;
            tell(event(ImportEvent::Kind::CloseObject, false, std::move(v), context()));
            return;
        default:
            return;  // an element of a document that is a list
    }
}

const std::shared_ptr<const DomainContext>& StreamReader::context() const {
    for (auto it = m_frames.rbegin(); it != m_frames.rend(); ++it) {
        if (it->kind == Kind::Domain) return it->context;
    }
    static const std::shared_ptr<const DomainContext> none = std::make_shared<DomainContext>();
    return none;
}

void StreamReader::beforeElement() {
    if (m_frames.back().kind != Kind::Objects) return;
    Frame& owner = m_frames[m_frames.size() - 2];
    if (owner.started) return;
    owner.started = true;
    if (owner.kind == Kind::Domain) {
        openDomain(owner);
    } else {
        openObject(owner);
    }
}

void StreamReader::openDomain(Frame& domain) {
    if (m_collect) return;
    json header;
    if (m_headers) {
        header = domain.ordinal < m_headers->domains.size() ? m_headers->domains[domain.ordinal]
                                                            : json::object();
    } else {
        // Read once: what names the domain must come before its objects.
        const json* type = jsonMember(domain.dom, "type");
        const QString kind = type && type->is_string()
                                 ? QString::fromStdString(type->get<std::string>()).toLower()
                                 : QString();
        const bool named =
            kind == QLatin1String("ad") ? domain.dom.contains("dn") : domain.dom.contains("name");
        if (!type || !named) return restart();
        header = domain.dom;
        header.erase("objects");
    }
    domain.context = domainContext(header);
    tell(event(ImportEvent::Kind::OpenDomain, false, std::move(header)));
}

void StreamReader::openObject(Frame& object) {
    if (m_collect) return;
    json header;
    if (m_headers) {
        header = m_headers->container(object.ordinal);
    } else {
        // Read once: a container of an AD domain is named by its relative name, which must
        // come before its children.
        const json* rdn = jsonMember(object.dom, "rdn");
        if (context()->isAd &&
            (!rdn || (rdn->is_string() && rdn->get_ref<const std::string&>().empty())))
            return restart();
        header = namingMembers(object.dom);
    }
    tell(event(ImportEvent::Kind::OpenObject, false, std::move(header)));
}

void StreamReader::closeFrame() {
    Frame done = std::move(m_frames.back());
    m_frames.pop_back();
    if (done.listed) done.dom.erase(listKey(done.kind));
    switch (done.kind) {
        case Kind::Object:
            if (m_collect) {
                if (done.started)
                    m_collect->containers.emplace_back(done.ordinal,
                                                       namingMembers(done.dom).dump());
                return;
            }
            tell(event(ImportEvent::Kind::CloseObject, done.started, std::move(done.dom),
                       context()));
            return;
        case Kind::Domain:
            if (m_collect) {
                m_collect->domains.push_back(std::move(done.dom));
                return;
            }
            if (!done.started)
                tell(event(ImportEvent::Kind::OpenDomain, false, std::move(done.dom)));
            tell(event(ImportEvent::Kind::CloseDomain));
            return;
        case Kind::Top:
            // Told once the whole description is read: what follows it may still be wrong.
            m_end = std::move(done.dom);
            m_ended = true;
            return;
        default:
            return;
    }
}

bool parse(DescriptionBytes& bytes, StreamReader& reader) {
    bytes.rewind();
    bool whole = false;
    try {
        whole = json::sax_parse(DescriptionCursor(bytes), DescriptionCursor(), &reader);
    } catch (const json::exception&) {
        whole = false;
    }
    if (reader.halted()) return false;
    if (!whole) invalidNetworkData(QStringLiteral("it is not JSON."));
    return true;
}

}  // namespace

json DescriptionHeaders::container(uint64_t ordinal) const {
    const auto at = std::lower_bound(containers.begin(), containers.end(), ordinal,
                                     [](const auto& c, uint64_t o) { return c.first < o; });
    if (at == containers.end() || at->first != ordinal) return json::object();
    return json::parse(at->second);
}

DescriptionHeaders readHeaders(DescriptionBytes& bytes) {
    DescriptionHeaders headers;
    StreamReader reader(nullptr, nullptr, false, &headers);
    parse(bytes, reader);
    std::sort(headers.containers.begin(), headers.containers.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    return headers;
}

void readEvents(DescriptionBytes& bytes, const DescriptionHeaders* headers, ImportEvents& events,
                bool bounded) {
    StreamReader reader(headers, &events, bounded, nullptr);
    try {
        if (parse(bytes, reader)) reader.finish();
    } catch (...) {
        ImportEvent failure = event(ImportEvent::Kind::Failure);
        failure.failure = std::current_exception();
        reader.tell(std::move(failure));
    }
}

std::shared_ptr<const DomainContext> domainContext(const json& header) {
    auto context = std::make_shared<DomainContext>();
    const json* type = jsonMember(header, "type");
    if (!type || !type->is_string()) return context;
    context->isAd =
        QString::fromStdString(type->get<std::string>()).toLower() == QLatin1String("ad");
    const json* dn = jsonMember(header, "dn");
    if (context->isAd && dn && dn->is_string()) {
        std::optional<adsi::DistinguishedName> parsed =
            adsi::DistinguishedName::parse(QString::fromStdString(dn->get<std::string>()));
        if (parsed) context->dn = parsed->toString();
    }
    return context;
}

}  // namespace platform::embedded
