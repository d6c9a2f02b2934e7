#pragma once

#include "geometry/point2d.h"
#include "platform/archive.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>

// The bytes an object writes through its Serialize.
template <class T>
QByteArray StoredBytes(T& object)
{
    CArchive archive = CArchive::ForStoring();
    object.Serialize(archive);
    return archive.Data();
}

// Loads an object from bytes and checks that every byte was used.
template <class T>
void LoadFromBytes(T& object, const QByteArray& bytes)
{
    CArchive archive = CArchive::ForLoading(bytes);
    object.Serialize(archive);
    EXPECT_EQ(archive.Remaining(), 0);
}

inline void ExpectNear(const CPoint2D& actual, const CPoint2D& expected, double tolerance = 1e-9)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance) << "x";
    EXPECT_NEAR(actual.y, expected.y, tolerance) << "y";
}

// Test names for parameterised cases that carry a readable name.
struct CaseName {
    template <class Case>
    std::string operator()(const testing::TestParamInfo<Case>& info) const
    {
        std::string name = info.param.name;
        std::replace_if(name.begin(), name.end(), [](unsigned char ch) { return !std::isalnum(ch); }, '_');
        return name;
    }
};
