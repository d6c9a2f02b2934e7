#include "document/programversion.h"

#include <gtest/gtest.h>

namespace {

// Whether a version of that major and minor number compiles.
template <int Major, int Minor>
concept Buildable = requires { MakeProgramVersion<Major, Minor>; };

TEST(ProgramVersion, IsMajorTimesHundredPlusMinor)
{
    EXPECT_EQ(PROGRAM_VERSION, 152);
    EXPECT_EQ((MakeProgramVersion<2, 0>), 200);
    EXPECT_EQ((MakeProgramVersion<2, 99>), 299);
    EXPECT_EQ((MakeProgramVersion<655, 35>), 0xFFFF);
}

// 1.100 would give the number of 2.00, and 655.36 would not fit the 16 bits of the files.
static_assert(Buildable<1, 99>);
static_assert(!Buildable<1, 100>);
static_assert(!Buildable<2, 150>);
static_assert(!Buildable<1, -1>);
static_assert(!Buildable<-1, 0>);
static_assert(!Buildable<655, 36>);

} // namespace
