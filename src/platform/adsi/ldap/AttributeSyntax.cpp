/*
 * Converts attribute values between the bytes a server sends and the program's variants. syntaxOf
 * picks a syntax from three name tables, with text as the default; toVariant applies it to each
 * value, and toValues goes the other way by the variant's own kind, without consulting the tables.
 */
#include "platform/adsi/ldap/AttributeSyntax.h"

#include <QSet>

namespace platform::ldap {

using directory::Variant;

namespace {

// Names in these tables must be lowercase, because syntaxOf lowercases the attribute before the
// lookup.
const QSet<QString>& int32Attributes() {
    static const QSet<QString> names = {"useraccountcontrol",
                                        "grouptype",
                                        "primarygroupid",
                                        "badpwdcount",
                                        "logoncount",
                                        "samaccounttype",
                                        "instancetype",
                                        "countrycode",
                                        "minpwdlength",
                                        "lockoutthreshold",
                                        "pwdhistorylength",
                                        "pwdproperties",
                                        "msds-user-account-control-computed"};
    return names;
}

// Times and intervals here count 100-nanosecond steps and soon outgrow 32 bits, so they need the
// wider type.
const QSet<QString>& int64Attributes() {
    static const QSet<QString> names = {
        "accountexpires", "pwdlastset",      "lastlogon", "lastlogoff", "lastlogontimestamp",
        "lockouttime",    "badpasswordtime", "maxpwdage", "minpwdage",  "lockoutduration",
        "maxstorage",     "usnchanged",      "usncreated"};
    return names;
}

// An attribute of raw octets missing from this table would be read as UTF-8, which replaces
// invalid sequences and loses the original bytes.
const QSet<QString>& binaryAttributes() {
    static const QSet<QString> names = {"objectguid",      "objectsid",      "logonhours",
                                        "usercertificate", "thumbnailphoto", "ntsecuritydescriptor",
                                        "sidhistory"};
    return names;
}

Variant one(Syntax syntax, const QByteArray& raw) {
    bool ok = false;
    switch (syntax) {
        case Syntax::Octets:
            return Variant(raw);
        case Syntax::Int32: {
            // 2147483650 becomes -2147483646, the same 32 bits read as signed. 4294967296 needs a
            // 33rd bit, so it leaves the switch and is returned as text.
            const qlonglong v = raw.toLongLong(&ok);
            // Flags and group types are unsigned on some servers: keep the 32 bits.
            if (ok && v >= INT32_MIN && v <= UINT32_MAX) return Variant(static_cast<int32_t>(v));
            break;
        }
        case Syntax::Int64: {
            const qlonglong v = raw.toLongLong(&ok);
            if (ok) return Variant(static_cast<int64_t>(v));
            break;
        }
        case Syntax::Text:
            break;
    }
    return Variant(QString::fromUtf8(raw));
}

QByteArray valueText(const Variant& v) {
    switch (v.kind()) {
        case Variant::Kind::Bytes:
            return v.toBytes();
        // LDAP's Boolean syntax takes exactly these uppercase words.
        case Variant::Kind::Bool:
            return v.toBool() ? "TRUE" : "FALSE";
        case Variant::Kind::Int16:
        case Variant::Kind::Int32:
        case Variant::Kind::Int64:
            // Numbers go out as signed decimal, so a group type read as -2147483646 is sent back
            // as -2147483646.
            return QByteArray::number(static_cast<qlonglong>(v.toInt64()));
        default:
            return v.toText().toUtf8();
    }
}

}  // namespace

Syntax syntaxOf(QStringView attribute) {
    const QString key = attribute.toString().toLower();
    if (binaryAttributes().contains(key)) return Syntax::Octets;
    if (int32Attributes().contains(key)) return Syntax::Int32;
    if (int64Attributes().contains(key)) return Syntax::Int64;
    return Syntax::Text;
}

Variant toVariant(const LdapAttribute& attribute) {
    return toVariant(attribute, syntaxOf(attribute.name));
}

Variant toVariant(const LdapAttribute& attribute, Syntax syntax) {
    // The shape depends on the count: one value gives a plain variant, while none or several give
    // a list. Each value in a list is converted alone, so one bad number stays text without
    // affecting its neighbours.
    if (attribute.values.size() == 1) return one(syntax, attribute.values.front());
    directory::VariantList list;
    list.reserve(attribute.values.size());
    for (const QByteArray& raw : attribute.values) list.append(one(syntax, raw));
    return Variant(list);
}

QList<QByteArray> toValues(const Variant& value) {
    if (value.isEmpty() || value.isNull()) return {};
    if (value.kind() == Variant::Kind::List) {
        QList<QByteArray> out;
        for (const Variant& v : value.toList()) {
            // Empty and null items are dropped, so a list made up only of them sends no value,
            // like an empty list.
            if (!v.isEmpty() && !v.isNull()) out.append(valueText(v));
        }
        return out;
    }
    // Empty text counts as no value, so DirEntry::save leaves such an attribute out of a new
    // entry.
    if (value.kind() == Variant::Kind::Text && value.toText().isEmpty()) return {};
    return {valueText(value)};
}

}  // namespace platform::ldap
