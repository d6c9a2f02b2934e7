/*
 * Checks that an installed source supplies the active curve tolerance, and that without one the
 * value falls back to 0.02.
 */
#include "entities/curvetolerance.h"

#include <gtest/gtest.h>

namespace {

TEST(CurveTolerance, TheActiveDocumentAnswersElseANewDocumentsValue)
{
    EXPECT_DOUBLE_EQ(GetActiveCurveTolerance(), 0.02);
    const CurveToleranceSource previous = SetCurveToleranceSource([] { return 0.2 * 0.5; });
    // No source was set before, so the one handed back is empty.
    EXPECT_FALSE(previous);
    EXPECT_DOUBLE_EQ(GetActiveCurveTolerance(), 0.1);
    SetCurveToleranceSource(nullptr);
    EXPECT_DOUBLE_EQ(GetActiveCurveTolerance(), 0.02);
}

} // namespace
