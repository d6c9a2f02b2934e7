/*
 * Checks CCameraCalibration, which reads nine whitespace-separated numbers from a file and reports
 * each load attempt as a message. The fixture writes its test files into a temporary folder that
 * is deleted along with the fixture, and its MessageRecorder collects the messages. A refused or
 * unopenable file leaves the previous calibration, name included, in force.
 */
#include "document/picture/cameracalibration.h"
#include "resources/stringids.h"
#include "support/fixtures.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <clocale>
#include <string>

namespace {

using Numbers = std::array<double, CCameraCalibration::NUMBER_COUNT>;

Numbers NumbersOf(const CCameraCalibration& c)
{
    // The getters are listed in file order: the nine numbers of a file come back in this order, as
    // CAMERA shows.
    return {c.GetFx(), c.GetCx(), c.GetFy(), c.GetCy(), c.GetM22(), c.GetK1(), c.GetK2(), c.GetP1(), c.GetP2()};
}

const Numbers CAMERA{536.461866,  342.369058, 536.414255, 235.548285, 1.0,
                     -0.27864656, 0.06717324, 0.00182394, -0.00034344};

class CameraCalibration : public ::testing::Test {
protected:
    QString WriteFile(const QString& name, const QByteArray& content)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }

    QTemporaryDir m_dir;
    MessageRecorder m_messages;
};

TEST_F(CameraCalibration, StartsUnloaded)
{
    const CCameraCalibration calibration;
    EXPECT_FALSE(calibration.IsLoaded());
    EXPECT_TRUE(calibration.GetName().isEmpty());
    // Before any load, the name is empty and all nine numbers are zero.
    EXPECT_EQ(NumbersOf(calibration), Numbers{});
}

// The nine numbers may be laid out with any white space; anything after them is ignored.
TEST_F(CameraCalibration, ReadsNineNumbersInAnyLayout)
{
    // Spaces, newlines, tabs and CRLF, a plus sign, exponents, blank lines and trailing text after
    // the ninth number are all accepted.
    const char* const layouts[] = {
        "536.461866 342.369058 536.414255 235.548285 1 -0.27864656 0.06717324 0.00182394 -0.00034344",
        "536.461866\n342.369058\n536.414255\n235.548285\n1\n-0.27864656\n0.06717324\n0.00182394\n-0.00034344\n",
        ("  536.461866\t342.369058 \r\n536.414255 235.548285 +1e0\r\n\r\n-0.27864656 0.06717324\t\t0.00182394 "
         "-3.4344e-4\r\n"),
        "536.461866 342.369058 536.414255 235.548285 1\n-0.27864656 0.06717324 0.00182394 -0.00034344 camera #7\n",
    };
    for (const char* layout : layouts) {
        SCOPED_TRACE(layout);
        CCameraCalibration calibration;
        EXPECT_TRUE(calibration.LoadFromFile(WriteFile(QStringLiteral("camera.cfg"), layout)));
        EXPECT_TRUE(calibration.IsLoaded());
        EXPECT_EQ(NumbersOf(calibration), CAMERA);
    }
}

// Calibration files hold C-locale numbers whatever locale the program runs in.
TEST_F(CameraCalibration, ReadsNumbersWithADecimalPointInACommaLocale)
{
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    bool comma = false;
    // The || stops at the first locale with a comma, leaving it set for the load below.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"})
        comma = comma || (std::setlocale(LC_NUMERIC, name) && std::localeconv()->decimal_point[0] == ',');
    CCameraCalibration calibration;
    const bool loaded = calibration.LoadFromFile(WriteFile(QStringLiteral("camera.cfg"), "1.5 2 3 4 5 6 7 8 9.25"));
    // The locale is restored before any assertion, so a failure cannot leave later tests in a
    // comma locale.
    std::setlocale(LC_NUMERIC, saved.c_str());
    if (!comma)
        GTEST_SKIP() << "no locale with a decimal comma is installed";
    ASSERT_TRUE(loaded);
    EXPECT_EQ(calibration.GetFx(), 1.5);
    EXPECT_EQ(calibration.GetP2(), 9.25);
}

// The name is the trimmed path; the message shows the path as given.
TEST_F(CameraCalibration, ReportsLoadedWithThePathAsGiven)
{
    // The trailing space in the file name shows that the name is trimmed but the message text is
    // not.
    const QString path = WriteFile(QStringLiteral("camera.cfg "), "1 2 3 4 5 6 7 8 9");
    CCameraCalibration calibration;
    ASSERT_TRUE(calibration.LoadFromFile(path));
    EXPECT_EQ(calibration.GetName(), path.trimmed());
    ASSERT_EQ(m_messages.Ids(), std::vector<int>{IDS_CALIBRATION_LOADED});
    EXPECT_EQ(m_messages.Messages()[0].text, QStringLiteral("Loaded ") + path);
}

// A file that does not hold nine numbers, or holds a camera matrix that cannot be
// inverted, is refused with a message and the previous calibration stays in force.
TEST_F(CameraCalibration, RefusesIncompleteFilesAndKeepsThePreviousCalibration)
{
    CCameraCalibration calibration;
    const QString good = WriteFile(QStringLiteral("good.cfg"),
                                   "536.461866 342.369058 536.414255 235.548285 1 -0.27864656 0.06717324 0.00182394 "
                                   "-0.00034344");
    ASSERT_TRUE(calibration.LoadFromFile(good));
    // The refused contents are: too few numbers, a token that is not a plain number, a decimal
    // comma, nan, inf, a value that overflows, and a zero in the first, third or fifth place.
    const char* const refused[] = {
        "",
        "536.461866 342.369058 536.414255 235.548285 1",
        "1 2 3 4 5 6 7 8",
        "1 2 3 4 5 6 7 8 x9",
        "1 2 3 4 5 six 7 8 9",
        "1,5 2 3 4 5 6 7 8 9 10",
        "1.5x 2 3 4 5 6 7 8 9",
        "1 2 3 4 5 6 7 8 nan",
        "1 2 3 4 5 inf 7 8 9",
        "1 2 3 4 5 6 7 8 1e999",
        "0 2 3 4 5 6 7 8 9",
        "1 2 0 4 5 6 7 8 9",
        "1 2 3 4 0 6 7 8 9",
    };
    for (const char* content : refused) {
        SCOPED_TRACE(content);
        // A recorder made here sees only this load's message, not the earlier successful one.
        MessageRecorder messages;
        const QString path = WriteFile(QStringLiteral("bad.cfg"), content);
        EXPECT_FALSE(calibration.LoadFromFile(path));
        ASSERT_EQ(messages.Ids(), std::vector<int>{IDS_CALIBRATION_REFUSED});
        EXPECT_TRUE(messages.Messages()[0].text.contains(path));
        // The name and all nine numbers still match the good file.
        EXPECT_EQ(calibration.GetName(), good);
        EXPECT_EQ(NumbersOf(calibration), CAMERA);
    }
}

// A file that cannot be opened changes nothing; the message names it and says why.
TEST_F(CameraCalibration, UnopenableFileChangesNothingAndIsNamed)
{
    CCameraCalibration calibration;
    MessageRecorder messages;
    const QString missing = m_dir.filePath(QStringLiteral("missing.cfg"));
    EXPECT_FALSE(calibration.LoadFromFile(missing));
    // A folder is refused like a missing file, with its own reason given in the message.
    EXPECT_FALSE(calibration.LoadFromFile(m_dir.path()));
    EXPECT_FALSE(calibration.IsLoaded());
    ASSERT_EQ(messages.Ids(), (std::vector<int>{IDS_CALIBRATION_NOT_LOADED, IDS_CALIBRATION_NOT_LOADED}));
    EXPECT_EQ(messages.Messages()[0].text,
              QStringLiteral("The camera calibration was not loaded.\n\"%1\" does not exist.").arg(missing));
    EXPECT_EQ(messages.Messages()[1].text,
              QStringLiteral("The camera calibration was not loaded.\n\"%1\" is not a regular file: folders, pipes "
                             "and devices cannot be read.")
                  .arg(m_dir.path()));
}

} // namespace
