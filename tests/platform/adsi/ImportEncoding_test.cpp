// What an import writes for an object's attributes is the text the store wrote before it had
// a writer of its own: the JSON writer writes what nlohmann's dump() writes, and a draft of
// attributes, with its defaults, what Attributes writes for the same values.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <random>

#include "platform/adsi/embedded/AccountDefaults.h"
#include "platform/adsi/embedded/AttributeDraft.h"
#include "platform/adsi/embedded/Attributes.h"
#include "platform/adsi/embedded/JsonValues.h"
#include "platform/adsi/embedded/JsonWriter.h"

using json = nlohmann::json;
namespace embedded = platform::embedded;

namespace {

std::string written(const json& value) {
    std::string out = "x";  // appends: what is there stays
    embedded::appendJson(out, value);
    return out.substr(1);
}

}  // namespace

TEST(ImportEncoding, TheWriterWritesWhatDumpWrites) {
    std::string everyByte;
    for (int c = 1; c < 0x80; ++c) everyByte += char(c);
    const json values[] = {
        nullptr,
        true,
        false,
        0,
        -1,
        int64_t(INT64_MIN),
        int64_t(INT64_MAX),
        uint64_t(UINT64_MAX),
        1.5,
        -0.0,
        0.1,
        1e300,
        123456789.0,
        "",
        "plain",
        "quote \" backslash \\ slash / tab \t newline \n return \r feed \f back \b",
        std::string("nul \0 bell \a escape \x1b unit \x1f delete \x7f", 33),
        everyByte,
        "Ünïcode ß € 😀 \xe2\x80\xa8",
        json::array(),
        json::object(),
        json::array({1, "two", json::array({3.5, nullptr}), json::object({{"k", "v"}})}),
        json::object({{"b", 1}, {"a", json::array({"x"})}, {"\"q\"", "\n"}, {"Ä", false}}),
        json::object({{"bytes", "00ff"}}),
        json::binary({1, 2, 3}),
    };
    for (const json& v : values) EXPECT_EQ(written(v), v.dump()) << v.dump();

    std::mt19937 random(15);
    for (int i = 0; i < 2000; ++i) {
        std::string text;
        const int n = int(random() % 24);
        for (int k = 0; k < n; ++k) text += char(random() % 0x80);
        if (random() % 4 == 0) text += "é";
        EXPECT_EQ(written(json(text)), json(text).dump());
    }
    // Bytes that are not UTF-8 fail as dump() fails.
    EXPECT_THROW(written(json(std::string("\xff"))), json::type_error);
}

namespace {

// The same values given to Attributes and to a draft, and the defaults of a new object.
struct Given {
    const char* name;
    json value;
};

std::pair<std::string, std::string> bothWays(const std::vector<Given>& given,
                                             const embedded::NewAccount& account) {
    embedded::Attributes attrs;
    embedded::AttributeDraft draft;
    for (const Given& g : given) {
        attrs.set(QString::fromUtf8(g.name), embedded::variantFromJson(g.value));
        draft.refer(g.name, g.value);
    }
    embedded::fillDefaults(attrs, account);
    embedded::fillDefaults(draft, account);
    return {attrs.toJson(), draft.toJson()};
}

}  // namespace

TEST(ImportEncoding, ADraftWritesWhatAttributesWrite) {
    // Given a GUID and a password time, the defaults hold nothing that changes from call to call.
    const std::vector<Given> fixed = {{"objectGUID", json::object({{"bytes", "00112233"}})},
                                      {"pwdLastSet", 7}};
    const std::vector<Given> given = {
        {"description", "first"},
        {"Description", "second"},
        {"DESCRIPTION", "third"},
        {"sAMAccountName", "alice"},
        {"otherTelephone", json::array({"1", "2"})},
        {"userAccountControl", 66048},
        {"flag", true},
        {"nothing", nullptr},
        {"Ünïcode", "ä"},
        {"z", 1.25},
        {"A", "upper"},
        {"objectClass", json::array({"top", "mine"})},
    };
    const char* classes[] = {"user",      "computer",           "group",        "container",
                             "domaindns", "organizationalunit", "builtindomain"};
    for (const char* cls : classes) {
        for (const bool local : {false, true}) {
            for (const QString& domainDn : {QString("DC=corp,DC=example"), QString()}) {
                const embedded::NewAccount account{QString::fromLatin1(cls), "Name", "Common Name",
                                                   domainDn, local};
                std::vector<Given> all = fixed;
                const auto [expected, draft] = bothWays(all, account);
                EXPECT_EQ(draft, expected) << cls << local << qPrintable(domainDn);
                all.insert(all.end(), given.begin(), given.end());
                const auto [expectedAll, draftAll] = bothWays(all, account);
                EXPECT_EQ(draftAll, expectedAll) << cls << local << qPrintable(domainDn);
            }
        }
    }
    EXPECT_EQ(embedded::AttributeDraft().toJson(), embedded::Attributes().toJson());
}

TEST(ImportEncoding, TheDefaultCategoryIsTheClasssCategory) {
    for (const char* cls : {"user", "computer", "group", "container", "domaindns",
                            "organizationalunit", "builtindomain"}) {
        embedded::AttributeDraft draft;
        embedded::fillDefaults(draft, {QString::fromLatin1(cls), "n", "n", "DC=a,DC=b", false});
        EXPECT_EQ(embedded::categoryKey(draft.find("objectCategory")),
                  embedded::categoryOf(QString::fromLatin1(cls)))
            << cls;
    }
}
