#include "platform/adsi/embedded/NetworkDocument.h"

#include <QStringDecoder>
#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "platform/adsi/embedded/JsonValues.h"

namespace platform::embedded {

using json = nlohmann::json;

namespace {

// Builds the document as nlohmann's own reader does, refusing a key given twice in one
// object and nesting deeper than kMaxDocumentDepth on the way. (nlohmann's reader with a
// callback would do the same checks, but after every object it searches the whole list the
// object ends up in, which makes a list of n objects cost n^2.)
class StrictDocumentReader {
  public:
    json take() { return std::move(m_root); }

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

    bool key(json::string_t& k) {
        checkDepth();
        json::object_t& object = *m_open.back()->get_ptr<json::object_t*>();
        auto [at, fresh] = object.try_emplace(std::move(k));
        if (!fresh)
            invalidNetworkData(QStringLiteral("the key \"%1\" is given twice in one object.")
                                   .arg(QString::fromStdString(at->first).left(80)));
        m_member = &at->second;
        return true;
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) {
        return false;
    }

  private:
    // The depth nlohmann's reader gives its callback: the number of open objects and lists.
    void checkDepth() const {
        if (m_open.size() > size_t(kMaxDocumentDepth))
            invalidNetworkData(
                QStringLiteral("it nests deeper than %1 levels.").arg(kMaxDocumentDepth));
    }

    template <typename V>
    json* place(V&& v) {
        if (m_open.empty()) {
            m_root = json(std::forward<V>(v));
            return &m_root;
        }
        json& parent = *m_open.back();
        if (parent.is_array()) {
            parent.get_ptr<json::array_t*>()->emplace_back(std::forward<V>(v));
            return &parent.get_ptr<json::array_t*>()->back();
        }
        *m_member = json(std::forward<V>(v));
        return m_member;
    }

    template <typename V>
    bool value(V&& v) {
        checkDepth();
        place(std::forward<V>(v));
        return true;
    }

    bool open(json::value_t kind) {
        checkDepth();
        m_open.push_back(place(kind));
        return true;
    }

    bool close() {
        m_open.pop_back();
        return true;
    }

    json m_root;
    std::vector<json*> m_open;
    json* m_member = nullptr;
};

}  // namespace

QString networkText(const QByteArray& utf8) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder(utf8);
    if (decoder.hasError()) invalidNetworkData(QStringLiteral("the file is not UTF-8 text."));
    return text;
}

json parseNetworkDocument(const QString& text) {
    return parseNetworkDocument(text.toUtf8());
}

json parseNetworkDocument(const QByteArray& utf8) {
    // Checked piece by piece, each ending between characters: the text itself is not kept.
    constexpr qsizetype kPiece = qsizetype(1) << 20;
    for (qsizetype at = 0; at < utf8.size();) {
        qsizetype end = std::min(utf8.size(), at + kPiece);
        // Back to the start of a character (at most three continuation bytes).
        for (int back = 0; end < utf8.size() && back < 3 && (uchar(utf8[end]) & 0xc0) == 0x80;
             ++back)
            --end;
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        // The decoded text is made (decode alone only describes it) and dropped.
        const QString text = decoder.decode(QByteArrayView(utf8).sliced(at, end - at));
        if (decoder.hasError()) invalidNetworkData(QStringLiteral("the file is not UTF-8 text."));
        at = end;
    }
    StrictDocumentReader reader;
    bool whole = false;
    try {
        whole = json::sax_parse(utf8, &reader);
    } catch (const json::exception&) {
        whole = false;
    }
    if (!whole) invalidNetworkData(QStringLiteral("it is not JSON."));
    return reader.take();
}

}  // namespace platform::embedded
