/*
 * Tests Tolerant, which runs steps one after another, catches their DirError and remembers a
 * failure for later, and the text DirError gives an unknown number.
 */
#include <gtest/gtest.h>

#include "directory/ErrorCodes.h"
#include "directory/Tolerant.h"

using namespace directory;

TEST(Tolerant, RunsEveryStepAndKeepsTheLastFailure) {
    Tolerant run;
    int steps = 0;
    run.run([&] {
        ++steps;
        throw DirError(err::E_ACCESSDENIED);
    });
    // A step that succeeds does not wipe out the failure before it.
    run.run([&] { ++steps; });
    run.run([&] {
        ++steps;
        throw DirError(err::E_NERR_USER_NOT_FOUND);
    });
    run.run([&] { ++steps; });
    EXPECT_EQ(steps, 4);
    ASSERT_TRUE(run.failed());
    EXPECT_EQ(run.lastError()->number(), err::E_NERR_USER_NOT_FOUND);
    EXPECT_EQ(run.lastError()->description(), "The user name could not be found.");
}

TEST(Tolerant, AStepLeftWithoutItsObjectKeepsTheEarlierFailure) {
    Tolerant run;
    run.run([] { throw DirError(err::E_NERR_USER_EXISTS); });
    // An unbound object is usually a consequence of the earlier failure, so it must not hide it;
    // with nothing earlier it is recorded itself.
    run.run([] { throw DirError(err::E_ADS_OBJECT_UNBOUND); });
    EXPECT_EQ(run.lastError()->number(), err::E_NERR_USER_EXISTS);

    Tolerant alone;
    alone.run([] { throw DirError(err::E_ADS_OBJECT_UNBOUND); });
    EXPECT_EQ(alone.lastError()->number(), err::E_ADS_OBJECT_UNBOUND);
}

TEST(Tolerant, UnknownNumbersStillDescribeThemselves) {
    // The number appears in hexadecimal.
    const DirError e(static_cast<int32_t>(0x80001234));
    EXPECT_EQ(e.description(), "Unspecified error 0x80001234");
}
