#pragma once
// The zones the date tests run in: UTC, one east of it on a half hour and without daylight
// saving, and one west of it that changes to daylight saving and back.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QTimeZone>
#include <vector>

#include "directory/DateZone.h"

namespace testsupport {

inline std::vector<QTimeZone> dateZones() {
    std::vector<QTimeZone> zones;
    for (const char* id : {"UTC", "Asia/Kolkata", "America/New_York"}) {
        const QTimeZone zone{QByteArray(id)};
        EXPECT_TRUE(zone.isValid()) << id << " is not in the zone database";
        if (zone.isValid()) zones.push_back(zone);
    }
    return zones;
}

// Runs the check once in every zone of dateZones, with the zone in the failure's trace.
template <typename Check>
void inEveryDateZone(Check&& check) {
    for (const QTimeZone& zone : dateZones()) {
        SCOPED_TRACE(zone.id().toStdString());
        directory::ScopedDateZone scope(zone);
        check(zone);
    }
}

}  // namespace testsupport
