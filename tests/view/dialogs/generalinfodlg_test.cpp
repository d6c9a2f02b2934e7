/*
 * Tests of the general-info dialog, which shows and edits a job record and a part record. The
 * fixture fixes the numeric locale, the unit settings and the job's date. It also builds the part
 * by deserialising a byte stream, so the part's values come from Serialize rather than from
 * setters. Some tests show the dialog directly and press OK, while others exec it with a modal
 * callback. Pressing OK checks the fields in order; a refusal records a message and leaves both
 * records alone, while success writes the typed values back and accepts.
 */
#include "document/jobinfo.h"
#include "document/kestrovadoc.h"
#include "document/partinfo.h"
#include "foundation/units.h"
#include "platform/archive.h"
#include "resources/stringids.h"
#include "support/fixtures.h"
#include "support/modaldriver.h"
#include "support/testdata.h"
#include "view/dialogs/generalinfodlg.h"
#include "view/dialogs/generalinfoeditor.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>

#include <clocale>

namespace {

// A part as a job file brings it: 120 x 80 mm, 2.5 m², quantity 4, "Felt", 3 mm, may be
// rotated only.
CPartInfo LoadedPart()
{
    // The bytes are read through the same Serialize call a loaded job uses; the part's values are
    // the ones given in the comment above.
    CArchive archive = CArchive::ForLoading(
        HexBytes("00 00 00 00 00 00 5E 40  00 00 00 00 00 00 54 40  00 00 00 00 D0 12 43 41"
                 "04 00  FF FE FF 04 46 00 65 00 6C 00 74 00  00 00 00 00 00 00 08 40  01 00 00 00 00 00"));
    CPartInfo part;
    part.Serialize(archive);
    return part;
}

class GeneralInfo : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The C locale keeps the C library's number formatting and parsing on a point decimal
        // separator.
        std::setlocale(LC_NUMERIC, "C");
        ResetUnitSettings();
        // A fixed date and time let the date test check exactly one step from a known value.
        m_job.SetDate(COleDateTime::FromQDateTime(QDateTime(QDate(2021, 6, 15), QTime(9, 30))));
    }
    void TearDown() override { ResetUnitSettings(); }

    // Looks up a line edit by its control id; the tests use these ids throughout.
    QLineEdit& Field(int id) { return *m_dialog.Control<QLineEdit>(id); }
    void PressOK() { QTest::mouseClick(m_dialog.Control<QWidget>(1), Qt::LeftButton); }

    TempInstallation m_install;
    CJobInfo m_job;
    CPartInfo m_part = LoadedPart();
    // Declared after m_job and m_part, so both records exist when the dialog is bound to them.
    CGeneralInfoDlg m_dialog{m_job, m_part};
};

TEST_F(GeneralInfo, ShowsTheRecordsInTheDisplayUnits)
{
    m_job.SetCustomerName(QStringLiteral("Tamberu"));
    m_job.SetTemplateThickness(2.54);
    m_dialog.show();
    EXPECT_EQ(Field(161).text(), QStringLiteral("Tamberu"));
    EXPECT_EQ(Field(143).text(), QStringLiteral("2.54"));
    // The camera distance was never set, and the dialog shows 250.
    EXPECT_EQ(Field(442).text(), QStringLiteral("250"));
    EXPECT_EQ(Field(410).text(), QStringLiteral("120"));
    EXPECT_EQ(Field(411).text(), QStringLiteral("80"));
    EXPECT_EQ(Field(409).text(), QStringLiteral("2.5")); // m²
    EXPECT_EQ(Field(403).text(), QStringLiteral("4"));
    EXPECT_EQ(Field(404).text(), QStringLiteral("Felt"));
    EXPECT_TRUE(m_dialog.Control<QCheckBox>(405)->isChecked());
    EXPECT_FALSE(m_dialog.Control<QCheckBox>(406)->isChecked());
    EXPECT_EQ(m_dialog.Control<QDateEdit>(181)->date(), QDate(2021, 6, 15));
    // The part's length, width and area are shown but cannot be edited.
    for (const int id : {410, 411, 409})
        EXPECT_FALSE(Field(id).isEnabled()) << id;
    EXPECT_TRUE(Field(412).isEnabled());
    // The dialog is closed and shown again so that the fields are refilled under the new units.
    m_dialog.close();

    UnitSettings settings = CurrentUnitSettings();
    settings.lengthUnit = UNIT_DECIMAL_INCH;
    settings.areaUnit = 0;
    ApplyUnitSettings(settings);
    m_dialog.show();
    // 2.54 mm / 25.4 = 0.1 inch.
    EXPECT_EQ(Field(143).text(), QStringLiteral("0.1"));
    // 120 / 25.4 = 4.7244…, which the field shows to three decimals as 4.724.
    EXPECT_EQ(Field(410).text(), QStringLiteral("4.724"));
    // With area unit 0, the stored area is shown unchanged.
    EXPECT_EQ(Field(409).text(), QStringLiteral("2500000"));
}

TEST_F(GeneralInfo, NewJobShowsAnEmptyPartAndToday)
{
    CJobInfo job;
    CPartInfo part;
    CGeneralInfoDlg dialog(job, part);
    dialog.show();
    for (const int id : {410, 411, 409})
        EXPECT_EQ(dialog.Control<QLineEdit>(id)->text(), QStringLiteral("0")) << id;
    // A job with no date set shows today's date.
    EXPECT_EQ(dialog.Control<QDateEdit>(181)->date(), QDate::currentDate());
}

TEST_F(GeneralInfo, OkWritesTheTypedValuesIntoTheRecords)
{
    WhenModalShows(QStringLiteral("259"), [](QDialog& dialog) {
        TypeInto(Child<QLineEdit>(dialog, QStringLiteral("205")), QStringLiteral("Boot sole"));
        TypeInto(Child<QLineEdit>(dialog, QStringLiteral("201")), QStringLiteral("A-17"));
        TypeInto(Child<QLineEdit>(dialog, QStringLiteral("141")), QStringLiteral("Lee"));
        TypeInto(Child<QLineEdit>(dialog, QStringLiteral("143")), QStringLiteral("1.25"));
        TypeInto(Child<QLineEdit>(dialog, QStringLiteral("442")), QStringLiteral("400"));
        TypeInto(Child<QLineEdit>(dialog, QStringLiteral("403")), QStringLiteral("12"));
        TypeInto(Child<QLineEdit>(dialog, QStringLiteral("404")), QStringLiteral("Leather"));
        TypeInto(Child<QLineEdit>(dialog, QStringLiteral("412")), QStringLiteral("2.5"));
        // Rotation started checked, so this click clears it; the click on 407 below sets pairing,
        // and mirroring is left unchecked.
        QTest::mouseClick(&Child<QCheckBox>(dialog, QStringLiteral("405")), Qt::LeftButton);
        QTest::mouseClick(&Child<QCheckBox>(dialog, QStringLiteral("407")), Qt::LeftButton);
        auto& date = Child<QDateEdit>(dialog, QStringLiteral("181"));
        date.setFocus();
        // Up steps whichever section of the date editor has focus.
        QTest::keyClick(&date, Qt::Key_Up);
        Click(dialog, QStringLiteral("1"));
    });
    ASSERT_EQ(m_dialog.exec(), QDialog::Accepted);

    EXPECT_EQ(m_job.GetProjectName(), QStringLiteral("Boot sole"));
    EXPECT_EQ(m_job.GetOrderNumber(), QStringLiteral("A-17"));
    EXPECT_EQ(m_job.GetApprovedBy(), QStringLiteral("Lee"));
    EXPECT_EQ(m_job.GetTemplateThickness(), 1.25);
    EXPECT_EQ(m_job.GetCameraDistance(), 400.0);
    EXPECT_EQ(m_part.GetQuantity(), 12);
    EXPECT_EQ(m_part.GetMaterial(), QStringLiteral("Leather"));
    EXPECT_EQ(m_part.GetThickness(), 2.5);
    EXPECT_FALSE(m_part.GetAllowRotation());
    EXPECT_FALSE(m_part.GetAllowMirroring());
    EXPECT_TRUE(m_part.GetAllowPairing());
    // The size of the part is not written back.
    EXPECT_EQ(m_part.GetLength(), 120.0);
    // The area keeps its loaded value even though that field was shown.
    EXPECT_EQ(m_part.GetArea(), 2500000.0);

    // One step up in the picker's first field (day, month or year); the time stays.
    const QDateTime date = m_job.GetDate().ToQDateTime();
    // Any one of the three is accepted, because which section takes the step depends on the date
    // format in use.
    EXPECT_TRUE(date.date() == QDate(2021, 6, 16) || date.date() == QDate(2021, 7, 15) ||
                date.date() == QDate(2022, 6, 15))
        << date.toString(Qt::ISODate).toStdString();
    EXPECT_EQ(date.time(), QTime(9, 30));
}

TEST_F(GeneralInfo, CancelLeavesTheRecordsAlone)
{
    WhenModalShows(QStringLiteral("259"), [](QDialog& dialog) {
        TypeInto(Child<QLineEdit>(dialog, QStringLiteral("205")), QStringLiteral("Changed"));
        TypeInto(Child<QLineEdit>(dialog, QStringLiteral("403")), QStringLiteral("99"));
        Click(dialog, QStringLiteral("2"));
    });
    EXPECT_EQ(m_dialog.exec(), QDialog::Rejected);
    EXPECT_TRUE(m_job.GetProjectName().isEmpty());
    EXPECT_EQ(m_part.GetQuantity(), 4);
}

// The quantity is its whole text, a whole number; anything else is refused, the dialog
// stays open with the text selected, and the part keeps its quantity.
TEST_F(GeneralInfo, QuantityIsReadWhole)
{
    const struct {
        const char* typed;
        int stored;
    } cases[] = {{" 7", 7}, {"70000", 70000}, {"6.0", 6}, {"12abc", 0}, {"abc", 0}, {"1.5", 0}, {"", 0}};
    for (const auto& c : cases) {
        // A new recorder for each case, so the recorded ids hold that case's messages only.
        MessageRecorder messages;
        // The quantity is set back to 4 every time, so a refused case can prove the value was
        // kept.
        m_part.SetQuantity(4);
        m_dialog.show();
        TypeInto(Field(403), QString::fromUtf8(c.typed));
        PressOK();
        const bool taken = c.stored != 0;
        EXPECT_EQ(messages.Ids(), taken ? std::vector<int>() : std::vector<int>{IDP_PARSE_INT}) << c.typed;
        EXPECT_EQ(m_dialog.isVisible(), !taken) << c.typed;
        EXPECT_EQ(m_part.GetQuantity(), taken ? c.stored : 4) << c.typed;
        if (!taken) {
            EXPECT_EQ(Field(403).text(), QString::fromUtf8(c.typed)) << c.typed;
            EXPECT_EQ(Field(403).selectedText(), QString::fromUtf8(c.typed)) << c.typed;
        }
        // Closes the dialog so the next case starts from a fresh show.
        m_dialog.reject();
    }
}

// The checks run in order; a refused value keeps the dialog open and the records as they
// were.
TEST_F(GeneralInfo, RefusesANegativeThicknessAndACameraCloserThan250mm)
{
    const struct {
        const char* thickness;
        const char* distance;
        std::vector<int> messages;
    } cases[] = {
        {"0", "250", {}},
        {"-0.1", "250", {IDS_NEGATIVE_THICKNESS}},
        {"0", "249.99", {IDS_CAMERA_DISTANCE_TOO_SMALL}},
        {"0", "0", {IDS_CAMERA_DISTANCE_TOO_SMALL}},
        {"0", "text", {IDP_PARSE_REAL}},
        {"-1", "0", {IDS_NEGATIVE_THICKNESS}},
        {"text", "1000", {IDP_PARSE_REAL}},
        {"0", "400mm", {IDP_PARSE_REAL}},
    };
    for (const auto& c : cases) {
        MessageRecorder messages;
        m_dialog.show();
        TypeInto(Field(143), QString::fromUtf8(c.thickness));
        TypeInto(Field(442), QString::fromUtf8(c.distance));
        // The project name shows whether the records were written: it is set only when every check
        // passes.
        TypeInto(Field(205), QStringLiteral("Tried"));
        PressOK();
        EXPECT_EQ(messages.Ids(), c.messages) << c.thickness << " " << c.distance;
        EXPECT_EQ(m_dialog.isVisible(), !c.messages.empty()) << c.thickness << " " << c.distance;
        EXPECT_EQ(m_job.GetProjectName().isEmpty(), !c.messages.empty()) << c.thickness << " " << c.distance;
        m_dialog.reject();
        // The project name is cleared for the next case.
        m_job.SetProjectName(QString());
    }
}

TEST_F(GeneralInfo, CameraMessageNamesTheMinimumInTheDisplayUnit)
{
    UnitSettings settings = CurrentUnitSettings();
    settings.lengthUnit = UNIT_DECIMAL_INCH;
    ApplyUnitSettings(settings);
    MessageRecorder messages;
    m_dialog.show();
    TypeInto(Field(442), QStringLiteral("9.8"));
    PressOK();
    ASSERT_EQ(messages.Ids(), std::vector<int>{IDS_CAMERA_DISTANCE_TOO_SMALL});
    EXPECT_EQ(messages.Messages()[0].text,
              QStringLiteral("Distance from where picture is taken should be atleast 9.843 Inch "));

    // 10 inches is 254 mm, far enough.
    TypeInto(Field(442), QStringLiteral("10"));
    PressOK();
    EXPECT_EQ(m_dialog.result(), QDialog::Accepted);
    // The distance is stored in millimetres: 10 × 25.4 = 254.
    EXPECT_DOUBLE_EQ(m_job.GetCameraDistance(), 254.0);
}

// The job's Properties command with the dialog installed as the program installs it.
TEST_F(GeneralInfo, PropertiesChangeTheRecordsOnlyWithOk)
{
    CGeneralInfoEditor editor;
    // The previous editor is kept so it can be put back at the end of the test.
    IJobPropertiesEditor* previous = SetJobPropertiesEditor(&editor);
    CKestrovaDoc doc;
    WhenModalShows(QStringLiteral("259"), [](QDialog& dialog) {
        TypeInto(Child<QLineEdit>(dialog, QStringLiteral("161")), QStringLiteral("Tamberu"));
        Click(dialog, QStringLiteral("2"));
    });
    // Cancel makes EditJobProperties return 0, leaves the customer name empty and leaves the
    // document unmodified.
    EXPECT_EQ(doc.EditJobProperties(), 0);
    EXPECT_TRUE(doc.GetJobInfo().GetCustomerName().isEmpty());
    EXPECT_FALSE(doc.IsModified());

    WhenModalShows(QStringLiteral("259"), [](QDialog& dialog) {
        TypeInto(Child<QLineEdit>(dialog, QStringLiteral("161")), QStringLiteral("Tamberu"));
        Click(dialog, QStringLiteral("1"));
    });
    // OK returns 1, writes the customer name and marks the document modified.
    EXPECT_EQ(doc.EditJobProperties(), 1);
    EXPECT_EQ(doc.GetJobInfo().GetCustomerName(), QStringLiteral("Tamberu"));
    EXPECT_TRUE(doc.IsModified());
    SetJobPropertiesEditor(previous);
}

} // namespace
