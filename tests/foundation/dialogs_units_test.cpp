/*
 * Tests the unit-selection dialog, the EditUnitSettings call that runs it over the global unit
 * settings, and the unit converter. The UnitDialogs fixture lets a test list the keys in its
 * profile's "Settings" section, which shows exactly what a dialog wrote. Controls are reached by
 * their resource ids, either through Control<T> on a shown dialog or by object name inside a modal
 * handler. The converter is driven by choosing both units and then typing a value.
 */
#include "foundation/controls/editunitsettings.h"
#include "foundation/controls/selectunitdlg.h"
#include "foundation/controls/unitconversiondlg.h"
#include "foundation/numberfixture.h"
#include "platform/profile.h"
#include "resources/stringids.h"
#include "support/fixtures.h"
#include "support/modaldriver.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>

namespace {

const QString UNITS_SECTION = QStringLiteral("Settings");

QStringList ItemsOf(const QComboBox& combo)
{
    QStringList items;
    for (int i = 0; i < combo.count(); ++i)
        items << combo.itemText(i);
    return items;
}

// The dialogs with the initial unit settings and a profile of their own.
class UnitDialogs : public NumberTextTest {
protected:
    // The names of the values stored in the profile section "Settings".
    QStringList StoredValues() const
    {
        // Reads the ini file directly, so only keys really present are listed, sorted so they can
        // be compared as a list.
        QSettings settings(m_install.ProfileFile(), QSettings::IniFormat);
        settings.beginGroup(UNITS_SECTION);
        QStringList keys = settings.childKeys();
        keys.sort();
        return keys;
    }

    // Constructed with each fixture object, so no profile value carries over from one test to the
    // next.
    TempInstallation m_install;
};

TEST_F(UnitDialogs, SelectUnitListsTheUnitsAndPrecisions)
{
    CSelectUnitDlg dialog;
    dialog.SetSettings(CurrentUnitSettings());
    dialog.show();
    // The length and area lists run in parallel, seven rows each, and both inch rows share the
    // "inch²" area unit.
    EXPECT_EQ(ItemsOf(*dialog.Control<QComboBox>(248)),
              (QStringList{"mm", "cm", "m", "Inch (Fractional 8/32\")", "Inch (Decimal 6.25)", "feet", "Taiwanese Inch"}));
    EXPECT_EQ(ItemsOf(*dialog.Control<QComboBox>(249)),
              (QStringList{"mm\u00b2", "cm\u00b2", "m\u00b2", "inch\u00b2", "inch\u00b2", "Sq ft", "Pings"}));
    EXPECT_EQ(ItemsOf(*dialog.Control<QComboBox>(250)), (QStringList{"1/4", "1/8", "1/16", "1/32", "1/64", "1/128"}));
    // 248 is the length unit, 249 the area unit, 250 the fraction denominator, 251 the number of
    // decimals and 164 the compact-form check box.
    EXPECT_EQ(ItemsOf(*dialog.Control<QComboBox>(251)), (QStringList{"0", "1", "2", "3", "4"}));
    // Initial settings: mm, m², 1/16, 3 decimals, compact.
    EXPECT_EQ(dialog.Control<QComboBox>(248)->currentIndex(), 0);
    EXPECT_EQ(dialog.Control<QComboBox>(249)->currentIndex(), 2);
    EXPECT_EQ(dialog.Control<QComboBox>(250)->currentText(), QStringLiteral("1/16"));
    EXPECT_EQ(dialog.Control<QComboBox>(251)->currentText(), QStringLiteral("3"));
    EXPECT_TRUE(dialog.Control<QCheckBox>(164)->isChecked());
}

TEST_F(UnitDialogs, PrecisionControlsFollowTheLengthUnit)
{
    // Fractional inches use the denominator list and its label 165, while every other length unit
    // uses the decimals list and its label 162; exactly one pair is enabled at a time.
    const auto expectFractional = [](const CSelectUnitDlg& dialog, bool fractional, const char* when) {
        EXPECT_EQ(dialog.Control<QComboBox>(250)->isEnabled(), fractional) << when;
        EXPECT_EQ(dialog.Control<QLabel>(165)->isEnabled(), fractional) << when;
        EXPECT_EQ(dialog.Control<QComboBox>(251)->isEnabled(), !fractional) << when;
        EXPECT_EQ(dialog.Control<QLabel>(162)->isEnabled(), !fractional) << when;
    };
    UnitSettings settings = CurrentUnitSettings();
    settings.lengthUnit = UNIT_FRACTIONAL_INCH;
    CSelectUnitDlg dialog;
    dialog.SetSettings(settings);
    dialog.show();
    expectFractional(dialog, true, "opened on fractional inches");

    auto& lengthUnit = *dialog.Control<QComboBox>(248);
    // Down from the fractional row (index 3) reaches decimal inches at index 4. The controls
    // follow each change of selection, not only the settings the dialog opened with.
    QTest::keyClick(&lengthUnit, Qt::Key_Down); // decimal inches
    expectFractional(dialog, false, "decimal inches chosen");
    QTest::keyClick(&lengthUnit, Qt::Key_Up);
    expectFractional(dialog, true, "fractional inches chosen again");
    ChooseWithKeys(lengthUnit, 5);
    expectFractional(dialog, false, "feet chosen");
}

TEST_F(UnitDialogs, EditUnitSettingsTakesOverAndStoresOnlyWhatWasChanged)
{
    WhenModalShows(QStringLiteral("261"), [](QDialog& dialog) {
        ChooseWithKeys(Child<QComboBox>(dialog, QStringLiteral("248")), 5); // feet
        ChooseWithKeys(Child<QComboBox>(dialog, QStringLiteral("251")), 1); // 1 decimal
        Click(dialog, QStringLiteral("1"));
    });
    // Returns true because something changed. The globals take the new values, while the untouched
    // area unit, denominator and compact flag keep theirs.
    EXPECT_TRUE(EditUnitSettings());
    EXPECT_EQ(g_lengthUnit, 5);
    EXPECT_EQ(GetNoOfDecimals(), 1);
    EXPECT_EQ(g_areaUnit, UNIT_M2);
    EXPECT_EQ(GetFractionDenominator(), 16);
    EXPECT_TRUE(GetFracReduceForm());
    // Only the two changed settings get keys, and the length unit is stored by its row text rather
    // than its index.
    EXPECT_EQ(StoredValues(), (QStringList{"UnitLen", "UnitNoOfDecimals"}));
    EXPECT_EQ(GetProfileString(UNITS_SECTION, QStringLiteral("UnitLen")), QStringLiteral("feet"));
    EXPECT_EQ(GetProfileInt(UNITS_SECTION, QStringLiteral("UnitNoOfDecimals"), -1), 1);

    // The full name of an inch row is stored, and the compact flag as an integer.
    WhenModalShows(QStringLiteral("261"), [](QDialog& dialog) {
        ChooseWithKeys(Child<QComboBox>(dialog, QStringLiteral("248")), UNIT_FRACTIONAL_INCH);
        ChooseWithKeys(Child<QComboBox>(dialog, QStringLiteral("250")), 3); // 1/32
        // The compact box starts checked, so this click clears it, and that is stored as
        // FracReduceForm 0.
        QTest::mouseClick(&Child<QCheckBox>(dialog, QStringLiteral("164")), Qt::LeftButton);
        Click(dialog, QStringLiteral("1"));
    });
    EXPECT_TRUE(EditUnitSettings());
    EXPECT_EQ(GetProfileString(UNITS_SECTION, QStringLiteral("UnitLen")), QStringLiteral("Inch (Fractional 8/32\")"));
    EXPECT_EQ(GetProfileInt(UNITS_SECTION, QStringLiteral("UnitInchFractionDenom"), -1), 32);
    EXPECT_EQ(GetProfileInt(UNITS_SECTION, QStringLiteral("FracReduceForm"), -1), 0);
    EXPECT_FALSE(GetFracReduceForm());
}

TEST_F(UnitDialogs, EditUnitSettingsWithoutChangesOrCancelledChangesNothing)
{
    WhenModalShows(QStringLiteral("261"), [](QDialog& dialog) { Click(dialog, QStringLiteral("1")); });
    // OK with nothing changed counts as no change and returns false.
    EXPECT_FALSE(EditUnitSettings());

    WhenModalShows(QStringLiteral("261"), [](QDialog& dialog) {
        ChooseWithKeys(Child<QComboBox>(dialog, QStringLiteral("248")), 2);
        Click(dialog, QStringLiteral("2"));
    });
    EXPECT_FALSE(EditUnitSettings());
    EXPECT_EQ(g_lengthUnit, UNIT_MM);
    EXPECT_TRUE(StoredValues().isEmpty());
}

// The conversion tool's controls, found by name.
struct ConversionControls {
    explicit ConversionControls(QWidget& dialog)
        : value(Child<QLineEdit>(dialog, QStringLiteral("171"))),
          fromUnit(Child<QComboBox>(dialog, QStringLiteral("170"))),
          result(Child<QLineEdit>(dialog, QStringLiteral("247"))),
          toUnit(Child<QComboBox>(dialog, QStringLiteral("246")))
    {
    }
    // Both units are chosen before the value is typed, and the result is read only after all three
    // steps.
    void Convert(const QString& text, const QString& from, const QString& to)
    {
        ChooseWithKeys(fromUnit, fromUnit.findText(from));
        ChooseWithKeys(toUnit, toUnit.findText(to));
        TypeInto(value, text);
    }
    QLineEdit& value;
    QComboBox& fromUnit;
    QLineEdit& result;
    QComboBox& toUnit;
};

TEST_F(UnitDialogs, ConverterListsSortedUnitsAndOpensOnTheStoredOnes)
{
    CUnitConversionDlg dialog;
    dialog.show();
    ConversionControls controls(dialog);
    EXPECT_EQ(ItemsOf(controls.fromUnit), (QStringList{"cm", "feet", "inch", "meter", "mm"}));
    EXPECT_EQ(ItemsOf(controls.toUnit), ItemsOf(controls.fromUnit));
    EXPECT_EQ(controls.fromUnit.currentText(), QStringLiteral("inch"));
    EXPECT_EQ(controls.toUnit.currentText(), QStringLiteral("mm"));
    EXPECT_EQ(controls.value.text(), QStringLiteral("0"));
    // The result shows four decimals even for 0.
    EXPECT_EQ(controls.result.text(), QStringLiteral("0.0000"));
    EXPECT_TRUE(controls.result.isReadOnly());
    EXPECT_EQ(controls.result.palette().color(QPalette::Base), QColor(0, 255, 0));
}

TEST_F(UnitDialogs, ConverterConvertsBetweenEveryPairOfUnits)
{
    CUnitConversionDlg dialog;
    dialog.show();
    ConversionControls controls(dialog);
    for (const ConversionUnit& from : g_conversionUnits) {
        for (const ConversionUnit& to : g_conversionUnits) {
            controls.Convert(QStringLiteral("2.5"), from.name.toString(), to.name.toString());
            // Every pair, each unit with itself included, is checked against the value ×
            // from.mmPerUnit / to.mmPerUnit printed with four decimals. For example, 2.5 inches
            // come out as 63.5000 mm, since 1 inch shows as 25.4000.
            const QString expected = QString::asprintf("%.4f", 2.5 * from.mmPerUnit / to.mmPerUnit);
            EXPECT_EQ(controls.result.text(), expected) << from.name.toString().toStdString() << " -> "
                                                        << to.name.toString().toStdString();
        }
    }
    const struct {
        const char* value;
        const char* from;
        const char* to;
        const char* shown;
    } cases[] = {
        {"1", "inch", "mm", "25.4000"},
        {"12", "inch", "feet", "1.0000"},
        {"1", "feet", "meter", "0.3048"},
        {"3 cm", "cm", "mm", ""}, // a value is the whole text: no number, no result
        {"abc", "inch", "mm", ""},
        {"3,5", "inch", "mm", ""},
        {" 2e1 ", "cm", "mm", "200.0000"},
        {"-1", "meter", "cm", "-100.0000"},
    };
    // The text must be a number as a whole. "3,5" gives nothing, because the comma is not read as
    // a decimal point. " 2e1 " is read with its spaces and exponent as 20, so 20 cm give 200.0000
    // mm, and a minus sign is kept.
    for (const auto& c : cases) {
        controls.Convert(QString::fromUtf8(c.value), QString::fromUtf8(c.from), QString::fromUtf8(c.to));
        EXPECT_EQ(controls.result.text(), QString::fromUtf8(c.shown)) << c.value << " " << c.from << " -> " << c.to;
    }
}

TEST_F(UnitDialogs, ConverterUnitLookupIgnoresCaseAndFallsBackToMillimetres)
{
    // The lookup ignores case, and a name that is not found gives 0. The conversion helpers treat
    // an unknown name as millimetres, so 254 stays 254.
    EXPECT_EQ(CUnitConversionDlg::FindUnit(QStringLiteral("FEET")), 1);
    EXPECT_EQ(CUnitConversionDlg::FindUnit(QStringLiteral("yard")), 0);
    EXPECT_DOUBLE_EQ(CUnitConversionDlg::ToMillimetres(2.0, QStringLiteral("Meter")), 2000.0);
    EXPECT_DOUBLE_EQ(CUnitConversionDlg::FromMillimetres(254.0, QStringLiteral("yard")), 254.0);

    // A stored name that is not in the list selects nothing and converts as millimetres.
    WriteProfileString(UNITS_SECTION, QStringLiteral("FromUnit"), QStringLiteral("yard"));
    CUnitConversionDlg dialog;
    dialog.show();
    ConversionControls controls(dialog);
    EXPECT_EQ(controls.fromUnit.currentIndex(), -1);
    TypeInto(controls.value, QStringLiteral("50.8"));
    // With no unit selected, the value converts as millimetres to the default "to" unit, mm, so
    // 50.8 stays 50.8000.
    EXPECT_EQ(controls.result.text(), QStringLiteral("50.8000"));
}

TEST_F(UnitDialogs, CopyPutsTheResultOnTheClipboardAndRemembersTheUnits)
{
    // Cleared first, so the text checked below can only come from the dialog.
    QApplication::clipboard()->clear();
    CUnitConversionDlg first;
    WhenModalShows(QStringLiteral("263"), [](QDialog& dialog) {
        ConversionControls(dialog).Convert(QStringLiteral("12"), QStringLiteral("inch"), QStringLiteral("feet"));
        Click(dialog, QStringLiteral("1"));
    });
    EXPECT_EQ(first.exec(), QDialog::Accepted);
    // OK copies the shown result to the clipboard, keeps it as a number and stores the chosen
    // units in the profile.
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("1.0000"));
    EXPECT_DOUBLE_EQ(first.GetResult(), 1.0);
    EXPECT_EQ(GetProfileString(UNITS_SECTION, QStringLiteral("ToUnit")), QStringLiteral("feet"));

    CUnitConversionDlg second;
    WhenModalShows(QStringLiteral("263"), [](QDialog& dialog) {
        ConversionControls controls(dialog);
        // The second dialog opens on the units the first one stored.
        EXPECT_EQ(controls.fromUnit.currentText(), QStringLiteral("inch"));
        EXPECT_EQ(controls.toUnit.currentText(), QStringLiteral("feet"));
        controls.Convert(QStringLiteral("1"), QStringLiteral("cm"), QStringLiteral("mm"));
        Click(dialog, QStringLiteral("2"));
    });
    EXPECT_EQ(second.exec(), QDialog::Rejected);
    // Cancel writes neither the profile nor the clipboard.
    EXPECT_EQ(GetProfileString(UNITS_SECTION, QStringLiteral("FromUnit")), QStringLiteral("inch"));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("1.0000"));
}

// A value that is not a number has no result and is refused at Copy: the dialog stays
// open with the framework's message, yet the (empty) result is copied and the units are
// remembered.
TEST_F(UnitDialogs, CopyWithAnUnreadableValueKeepsTheDialogOpen)
{
    // Collects the ids of the messages the dialog shows, which are checked below.
    MessageRecorder messages;
    CUnitConversionDlg dialog;
    dialog.show();
    ConversionControls controls(dialog);
    controls.Convert(QStringLiteral("3x"), QStringLiteral("feet"), QStringLiteral("inch"));
    EXPECT_EQ(controls.result.text(), QString());
    QTest::mouseClick(dialog.Control<QWidget>(1), Qt::LeftButton);
    EXPECT_EQ(messages.Ids(), std::vector<int>{IDP_PARSE_REAL});
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(controls.value.text(), QStringLiteral("3x"));
    // The whole value is left selected, so it can be typed over at once.
    EXPECT_EQ(controls.value.selectedText(), QStringLiteral("3x"));
    EXPECT_EQ(QApplication::clipboard()->text(), QString());
    EXPECT_EQ(GetProfileString(UNITS_SECTION, QStringLiteral("FromUnit")), QStringLiteral("feet"));

    // Leading and trailing spaces are accepted, so " 3 " reads as 3 and the second click closes
    // the dialog as accepted.
    TypeInto(controls.value, QStringLiteral(" 3 "));
    QTest::mouseClick(dialog.Control<QWidget>(1), Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_DOUBLE_EQ(dialog.GetValue(), 3.0);
    EXPECT_EQ(GetProfileString(UNITS_SECTION, QStringLiteral("ToUnit")), QStringLiteral("inch"));
}

} // namespace
