// The fonts read on another processor while the start goes on: text measured meanwhile on
// the main thread measures as it does once the reading has ended, and one processor alone
// reads them where it always did.
#include <gtest/gtest.h>
#include <sched.h>

#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QStringList>

#include "app/FontDatabaseWarmUp.h"

namespace {

const QString kText = QStringLiteral("Select Domain: WinNT://CORP");

// The test program has read its fonts long ago: an application font added and taken away
// makes the database read them again, as at a start.
bool makeFontsUnread() {
    const QString file = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    if (!QFile::exists(file) || QFontDatabase::addApplicationFont(file) < 0) return false;
    return QFontDatabase::removeAllApplicationFonts();
}

TEST(FontDatabaseWarmUp, TextMeasuredMeanwhileMeasuresAsAfterwards) {
    if (!makeFontsUnread()) GTEST_SKIP() << "no font file to add";
    QStringList families;
    qreal width = 0;
    {
        const app::FontDatabaseWarmUp fonts;
        cpu_set_t allowed;
        ASSERT_EQ(sched_getaffinity(0, sizeof allowed, &allowed), 0);
        EXPECT_EQ(fonts.started(), CPU_COUNT(&allowed) > 1);
        width = QFontMetricsF(QFont()).horizontalAdvance(kText);
        families = QFontDatabase::families();
    }
    EXPECT_FALSE(families.isEmpty());
    EXPECT_EQ(QFontDatabase::families(), families);
    EXPECT_EQ(QFontMetricsF(QFont()).horizontalAdvance(kText), width);
}

TEST(FontDatabaseWarmUp, OneProcessorStartsNoThread) {
    cpu_set_t all;
    ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(sched_getcpu(), &one);
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    const bool started = app::FontDatabaseWarmUp().started();
    sched_setaffinity(0, sizeof all, &all);
    EXPECT_FALSE(started);
}

}  // namespace
