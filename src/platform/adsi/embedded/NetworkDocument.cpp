#include "platform/adsi/embedded/NetworkDocument.h"

#include <QStringDecoder>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "platform/adsi/embedded/JsonValues.h"

namespace platform::embedded {

using json = nlohmann::json;

QString networkText(const QByteArray& utf8) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder(utf8);
    if (decoder.hasError()) invalidNetworkData(QStringLiteral("the file is not UTF-8 text."));
    return text;
}

json parseNetworkDocument(const QString& text) {
    std::vector<std::set<std::string>> keys;  // of each object being read
    auto check = [&keys](int depth, json::parse_event_t event, json& parsed) {
        if (depth > kMaxDocumentDepth)
            invalidNetworkData(
                QStringLiteral("it nests deeper than %1 levels.").arg(kMaxDocumentDepth));
        if (event == json::parse_event_t::object_start) keys.emplace_back();
        if (event == json::parse_event_t::object_end && !keys.empty()) keys.pop_back();
        if (event == json::parse_event_t::key && !keys.empty() &&
            !keys.back().insert(parsed.get<std::string>()).second)
            invalidNetworkData(
                QStringLiteral("the key \"%1\" is given twice in one object.")
                    .arg(QString::fromStdString(parsed.get<std::string>()).left(80)));
        return true;
    };
    try {
        return json::parse(text.toStdString(), check);
    } catch (const json::exception&) {
        invalidNetworkData(QStringLiteral("it is not JSON."));
    }
}

}  // namespace platform::embedded
