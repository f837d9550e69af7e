/*
 * Turns a text into an operating-system version record. The text is first matched against a
 * built-in table of profiles, and only when no name fits is it read as comma-separated raw values.
 * Both ways set the same four numbers and pass the service-pack text through one helper, so that
 * field is filled alike. The table is constant, so nothing is kept between calls.
 */
#include "platform/win32/OsProfiles.h"

#include <algorithm>
#include <cstring>

namespace platform::win32 {

const char* const kDefaultOsProfile = "win2000";

namespace {

struct Profile {
    const char* name;
    uint32_t platformId;
    uint32_t major;
    uint32_t minor;
    uint32_t build;
    const char* servicePack;
};

// The 9x platform keeps the version in the build number's high half.
constexpr uint32_t nineXBuild(uint32_t major, uint32_t minor, uint32_t build) {
    // Major starts at bit 24, minor at bit 16 and the build fills the low 16 bits: 4, 10 and 1998
    // give 0x040A07CE. The parts are joined by OR, so a minor above 255 or a build above 65535
    // would spill into its neighbour.
    return (major << 24) | (minor << 16) | build;
}

constexpr Profile kProfiles[] = {
    {"win2000", 2, 5, 0, 2195, "Service Pack 4"},
    {"nt5build2030", 2, 5, 0, 2030, ""},
    {"nt4sp6", 2, 4, 0, 1381, "Service Pack 6"},
    {"nt4sp6a", 2, 4, 0, 1381, "Service Pack 6a"},
    {"nt4sp4", 2, 4, 0, 1381, "Service Pack 4"},
    {"nt4sp3", 2, 4, 0, 1381, "Service Pack 3"},
    {"nt351", 2, 3, 51, 1057, "Service Pack 5"},
    {"nt6", 2, 6, 0, 6000, ""},
    {"win95", 1, 4, 0, nineXBuild(4, 0, 950), ""},
    {"win98", 1, 4, 10, nineXBuild(4, 10, 1998), " "},
    {"win98se", 1, 4, 10, nineXBuild(4, 10, 2222), " A "},
    {"winme", 1, 4, 90, nineXBuild(4, 90, 3000), " "},
    {"win32s", 0, 3, 10, 0, ""},
};

void setServicePack(directory::OsVersionRecord& record, const QByteArray& text) {
    // A text that fills the whole field keeps no terminating NUL, as the system would.
    const auto count = std::min<qsizetype>(text.size(), sizeof record.servicePack);
    // Clearing first leaves zeros behind a short text; a longer one is cut to the field's size.
    std::memset(record.servicePack, 0, sizeof record.servicePack);
    std::memcpy(record.servicePack, text.constData(), static_cast<size_t>(count));
}

std::optional<uint32_t> parseNumber(const QString& text) {
    const QString t = text.trimmed();
    bool ok = false;
    // "0x10" gives 16 and "10" gives 10. An empty text, a negative number or a value that needs
    // more than 32 bits leaves ok false.
    const uint32_t value = t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)
                               ? t.mid(2).toUInt(&ok, 16)
                               : t.toUInt(&ok, 10);
    if (!ok) return std::nullopt;
    return value;
}

std::optional<directory::OsVersionRecord> rawRecord(const QString& text) {
    const QStringList parts = text.split(QLatin1Char(','));
    // Four parts are enough; the service-pack text is then empty.
    if (parts.size() < 4) return std::nullopt;
    uint32_t numbers[4];
    for (int i = 0; i < 4; ++i) {
        const auto n = parseNumber(parts[i]);
        if (!n) return std::nullopt;
        numbers[i] = *n;
    }
    directory::OsVersionRecord record;
    record.platformId = numbers[0];
    record.majorVersion = numbers[1];
    record.minorVersion = numbers[2];
    record.buildNumber = numbers[3];
    // The service-pack text is the rest as it stands, commas and blanks included.
    setServicePack(record, parts.mid(4).join(QLatin1Char(',')).toLatin1());
    return record;
}

}  // namespace

std::optional<directory::OsVersionRecord> osProfile(const QString& text) {
    for (const Profile& p : kProfiles) {
        if (text.trimmed().compare(QLatin1String(p.name), Qt::CaseInsensitive) != 0) continue;
        directory::OsVersionRecord record;
        record.platformId = p.platformId;
        record.majorVersion = p.major;
        record.minorVersion = p.minor;
        record.buildNumber = p.build;
        setServicePack(record, QByteArray(p.servicePack));
        return record;
    }
    // An unknown name ends here too and fails for want of four numeric parts.
    return rawRecord(text);
}

QStringList osProfileNames() {
    QStringList names;
    for (const Profile& p : kProfiles) names << QLatin1String(p.name);
    return names;
}

}  // namespace platform::win32
