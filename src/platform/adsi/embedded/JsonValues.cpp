/*
 * Converts between the JSON of the network data and the directory's Variant. The two converters
 * mirror each other and recurse into lists, so arrays may nest. Every failure leaves as a
 * DirError: JSON that does not fit goes through invalidNetworkData, while a Variant that has no
 * JSON form gets a conversion error. A round trip keeps the value but not always its kind: Empty
 * comes back as Null, and an Int16 or a small Int64 comes back as a 32-bit integer.
 */
#include "platform/adsi/embedded/JsonValues.h"

#include <QDateTime>
#include <QTimeZone>
#include <nlohmann/json.hpp>

#include "directory/DirError.h"
#include "directory/ErrorCodes.h"

namespace platform::embedded {

using directory::DirError;
using directory::Variant;
using json = nlohmann::json;
namespace err = directory::err;

// The pointer leads into o itself, so it holds only as long as o lives and the member is not
// removed.
const json* jsonMember(const json& o, const char* key) {
    if (!o.is_object()) return nullptr;
    auto it = o.find(key);
    return it == o.end() ? nullptr : &*it;
}

namespace {

Variant dateFromIso(const std::string& text) {
    QDateTime dt = QDateTime::fromString(QString::fromStdString(text), Qt::ISODate);
    if (!dt.isValid()) invalidNetworkData(QStringLiteral("date ") + QString::fromStdString(text));
    // ISO text without a zone parses as local time. Changing only the spec keeps the clock
    // reading, so "2024-05-01T10:00:00" means 10:00 UTC on every machine, whatever its own zone;
    // text with Z or an offset keeps what it says.
    if (dt.timeSpec() == Qt::LocalTime) dt.setTimeSpec(Qt::UTC);
    return Variant::fromDateTime(dt);
}

}  // namespace

void invalidNetworkData(const QString& what) {
    throw DirError(err::E_INVALID_DATA, QStringLiteral("The network data is invalid: ") + what);
}

Variant variantFromJson(const json& value) {
    switch (value.type()) {
        case json::value_t::null:
            return Variant::null();
        case json::value_t::boolean:
            return Variant(value.get<bool>());
        case json::value_t::number_integer:
        case json::value_t::number_unsigned: {
            // The parser stores non-negative integers as unsigned, so values above INT64_MAX can
            // arrive here. They must be refused before the signed read below, which would turn
            // 9223372036854775808 into a negative number.
            if (value.is_number_unsigned() && value.get<uint64_t>() > INT64_MAX)
                invalidNetworkData(QStringLiteral("number out of range"));
            int64_t n = value.get<int64_t>();
            // The narrowest kind that fits is chosen: 40 becomes a 32-bit integer, 3000000000
            // stays a 64-bit one.
            if (n >= INT32_MIN && n <= INT32_MAX) return Variant(static_cast<int32_t>(n));
            return Variant(n);
        }
        case json::value_t::number_float:
            return Variant(value.get<double>());
        case json::value_t::string:
            return Variant(QString::fromStdString(value.get<std::string>()));
        case json::value_t::array: {
            directory::VariantList list;
            for (const json& e : value) list.append(variantFromJson(e));
            return Variant(list);
        }
        case json::value_t::object:
            // The tagged forms need exactly one member holding a string. An object with a second
            // member, or {"date": 5}, falls through to the error below instead of being half read.
            if (value.size() == 1 && value.contains("date") && value["date"].is_string())
                return dateFromIso(value["date"].get<std::string>());
            if (value.size() == 1 && value.contains("bytes") && value["bytes"].is_string()) {
                QByteArray hex = QByteArray::fromStdString(value["bytes"].get<std::string>());
                return Variant(QByteArray::fromHex(hex));
            }
            invalidNetworkData(QStringLiteral("unknown value form ") +
                               QString::fromStdString(value.dump()));
        default:
            invalidNetworkData(QStringLiteral("unknown value"));
    }
}

json jsonFromVariant(const Variant& value) {
    switch (value.kind()) {
        case Variant::Kind::Empty:
        case Variant::Kind::Null:
            return nullptr;
        case Variant::Kind::Bool:
            return value.toBool();
        case Variant::Kind::Int16:
        case Variant::Kind::Int32:
        case Variant::Kind::Int64:
            return value.toInt64();
        case Variant::Kind::Double:
            return value.toDouble();
        case Variant::Kind::Date: {
            // Written in UTC, so that the text carries its zone and dateFromIso reads back the
            // same instant.
            QDateTime dt = value.toDateTime().toUTC();
            return json{{"date", dt.toString(Qt::ISODateWithMs).toStdString()}};
        }
        case Variant::Kind::Text:
            return value.toText().toStdString();
        case Variant::Kind::Bytes:
            return json{{"bytes", value.toBytes().toHex().toStdString()}};
        case Variant::Kind::List: {
            json list = json::array();
            for (const Variant& e : value.toList()) list.push_back(jsonFromVariant(e));
            return list;
        }
        case Variant::Kind::Object:
            break;
    }
    // Reached by an object value alone, also when it sits inside a list: the throw then abandons
    // the whole list.
    throw DirError(err::E_ADS_CANT_CONVERT_DATATYPE);
}

}  // namespace platform::embedded
