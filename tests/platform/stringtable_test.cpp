/*
 * Reads the string id header from the source tree, matches each integer constant defined there,
 * and checks that LoadString gives a non-empty text for its number, naming the constant on
 * failure.
 */
#include "platform/resources.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// Every string id the program names must have a built-in text.
TEST(StringTable, EveryNamedIdHasABuiltInText)
{
    QFile header(QStringLiteral(KESTROVA_SOURCE_DIR "/resources/stringids.h"));
    ASSERT_TRUE(header.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(header.readAll());
    const QRegularExpression definition(QStringLiteral(R"(constexpr\s+int\s+(\w+)\s*=\s*(\d+)\s*;)"));
    int count = 0;
    for (auto match = definition.globalMatch(text); match.hasNext();) {
        const auto m = match.next();
        ++count;
        EXPECT_FALSE(LoadString(m.captured(2).toInt()).isEmpty()) << m.captured(1).toStdString();
    }
    // Without this check, a pattern that matched nothing would let the test pass.
    EXPECT_GT(count, 0);
}

} // namespace
