/*
 * Tests the expression functions on a CGridModel that has no window. MapExpressionColumns turns $n
 * references into grid columns, EvaluateGridExpression computes a number for each row of a range,
 * and FormatGridExpression fills a text pattern from the cells. The fixture sets up four columns
 * with the middle two as lengths, and helpers fill a row, give a hidden-column list with nothing
 * hidden, and evaluate a single cell. Some cases switch the length unit to check that lengths are
 * read in the display unit and stored in millimetres.
 */
#include "foundation/grids/gridexpression.h"
#include "foundation/grids/gridmodel.h"
#include "foundation/numberfixture.h"
#include "resources/stringids.h"
#include "platform/resources.h"
#include "support/fixtures.h"

namespace {

// A grid like the reference library's: Name, Length, Width (length cells), Remarks.
class GridExpressionTest : public NumberTextTest {
protected:
    void SetUp() override
    {
        NumberTextTest::SetUp();
        m_grid.SetColCount(4);
        m_grid.SetRowCount(3);
        CGridStyle length;
        length.control = GRID_CTRL_LENEDIT;
        m_grid.SetColumnStyle(2, length);
        m_grid.SetColumnStyle(3, length);
    }

    void Row(int row, const QString& name, const QString& length, const QString& width, const QString& remarks)
    {
        m_grid.SetValue(row, 1, name);
        m_grid.SetValue(row, 2, length);
        m_grid.SetValue(row, 3, width);
        m_grid.SetValue(row, 4, remarks);
    }

    // One flag per column plus index 0, matching the sizes that MapExpressionColumns is given
    // below.
    std::vector<bool> NoneHidden() const { return std::vector<bool>(std::size_t(m_grid.GetColCount() + 1), false); }

    // The value Evaluate gives the one cell.
    QString Evaluate(int row, int col, const QString& expression)
    {
        const ExpressionResult result = EvaluateGridExpression(m_grid, {row, col, row, col}, expression, NoneHidden());
        EXPECT_FALSE(result.Failed()) << result.error.toStdString();
        return result.values.empty() ? QStringLiteral("<none>") : result.values.front();
    }

    static void UseLengthUnit(int unit)
    {
        UnitSettings settings = CurrentUnitSettings();
        settings.lengthUnit = unit;
        ApplyUnitSettings(settings);
    }

    TempInstallation m_install;
    CGridModel m_grid;
};

// The map is indexed by grid column and holds the $ number that refers to that column, with $0 at
// index 0. Hiding column 2 renumbers the visible columns, so $2 lands on grid column 3.
TEST_F(GridExpressionTest, ColumnNumbersCountTheVisibleColumnsFromTheLeft)
{
    std::vector<bool> hidden(5, false);
    std::vector<int> map = MapExpressionColumns(QStringLiteral("$2 + $0"), hidden);
    EXPECT_EQ(map, (std::vector<int>{0, EXPRESSION_NO_COLUMN, 2, EXPRESSION_NO_COLUMN, EXPRESSION_NO_COLUMN}));

    hidden[2] = true; // Length hidden: $2 is the Width column
    map = MapExpressionColumns(QStringLiteral("$2"), hidden);
    EXPECT_EQ(map, (std::vector<int>{EXPRESSION_NO_COLUMN, EXPRESSION_NO_COLUMN, EXPRESSION_NO_COLUMN, 2,
                                     EXPRESSION_NO_COLUMN}));
}

TEST_F(GridExpressionTest, ColumnTwelveIsNotTakenForColumnOne)
{
    // Thirteen flags cover columns 0 to 12. $12 maps to column 12 and is not also read as $1.
    const std::vector<int> map = MapExpressionColumns(QStringLiteral("$12"), std::vector<bool>(13, false));
    EXPECT_EQ(map[12], 12);
    EXPECT_EQ(map[1], EXPRESSION_NO_COLUMN);
}

TEST_F(GridExpressionTest, EvaluatesOverTheRowInTheDisplayUnit)
{
    Row(1, QStringLiteral("A4"), QStringLiteral("500"), QStringLiteral("400"), QStringLiteral("12"));
    m_grid.SetValue(2, 2, QStringLiteral("100"));
    m_grid.SetValue(3, 2, QStringLiteral("25.4"));

    struct Case {
        int unit;
        int row;
        int col;
        const char* expression;
        const char* stored;
    };
    // Worked cases: $X*5+20 with 100 gives 520. Row 3's $0 is its row number, so 3×10 = 30, and an
    // empty expression gives 0. Under decimal inch, 25.4 mm reads as 1, plus 1 makes 2 inches,
    // stored as 50.8.
    const Case cases[] = {
        {UNIT_MM, 2, 2, "$X * 5 + 20", "520"},
        {UNIT_MM, 1, 2, "2 * $2 + 2 * $3", "1800"},
        {UNIT_MM, 3, 2, "$0 * 10", "30"},
        {UNIT_MM, 2, 2, "", "0"},
        {UNIT_DECIMAL_INCH, 3, 2, "$X + 1", "50.8"},
        // A number in a text column is taken as written, also under an inch display.
        {UNIT_DECIMAL_INCH, 1, 2, "$4", "304.8"},
        // A plain number cell is never converted as a length.
        {UNIT_DECIMAL_INCH, 1, 4, "$X + 1", "13"},
    };
    for (const Case& c : cases) {
        UseLengthUnit(c.unit);
        EXPECT_EQ(Evaluate(c.row, c.col, QString::fromLatin1(c.expression)), QString::fromLatin1(c.stored))
            << c.expression;
    }
}

TEST_F(GridExpressionTest, ResultsKeepTheirFullPrecision)
{
    m_grid.SetValue(1, 2, QStringLiteral("10"));
    // 10/3 comes back with 15 significant digits, not rounded to the display decimals.
    EXPECT_EQ(Evaluate(1, 2, QStringLiteral("$X / 3")), QStringLiteral("3.33333333333333"));
}

TEST_F(GridExpressionTest, AnExpressionThatCannotBeComputedGivesTheParsersMessageAndNoValues)
{
    m_grid.SetValue(1, 2, QStringLiteral("10"));
    // Over rows 1 to 3, each of these fails and gives no values at all rather than a partial list:
    // an unfinished sum, a column past the fourth, an unclosed call and an unknown name.
    for (const char* expression : {"$X +", "$9 * 2", "sqrt(", "V1 + 1"}) {
        const ExpressionResult result =
            EvaluateGridExpression(m_grid, {1, 2, 3, 2}, QString::fromLatin1(expression), NoneHidden());
        EXPECT_TRUE(result.Failed()) << expression;
        EXPECT_TRUE(result.values.empty()) << expression;
    }
    // Dividing by zero parses but gives no finite number, and that is reported with the
    // not-a-number message instead of the parser's.
    const ExpressionResult infinite = EvaluateGridExpression(m_grid, {1, 2, 1, 2}, QStringLiteral("$X / 0"), NoneHidden());
    EXPECT_EQ(infinite.error, FormatMessageText(LoadString(IDS_EXPRESSION_NOT_A_NUMBER), {QStringLiteral("1")}));
}

TEST_F(GridExpressionTest, ValuesReachTheParserAsNumbersInAnyLocale)
{
    // In a comma locale the cell 2,5 is read as 2.5 while 0.25 in the expression keeps its point.
    // 2.5×2 + 0.25 = 5.25 then shows as 5,25.
    USE_COMMA_LOCALE_OR_SKIP();
    m_grid.SetValue(1, 4, QStringLiteral("2,5"));
    EXPECT_EQ(Evaluate(1, 4, QStringLiteral("$X * 2 + 0.25")), QStringLiteral("5,25"));
}

TEST_F(GridExpressionTest, FormatPutsTheShownTextsIntoThePattern)
{
    Row(1, QStringLiteral("A4"), QStringLiteral("500"), QStringLiteral("400"), QStringLiteral("old"));
    Row(2, QStringLiteral("B5"), QStringLiteral("250"), QStringLiteral("176"), QString());
    const auto format = [&](const QString& pattern) {
        return FormatGridExpression(m_grid, {1, 4, 2, 4}, pattern, NoneHidden()).values;
    };
    // $0 gives the row number and $X the target cell itself, which is empty in row 2. Under inches
    // the lengths appear as FormatLength shows them.
    EXPECT_EQ(format(QStringLiteral("$2 x $3")), (std::vector<QString>{"500 x 400", "250 x 176"}));
    EXPECT_EQ(format(QStringLiteral("$1 #$0: $X")), (std::vector<QString>{"A4 #1: old", "B5 #2: "}));

    UseLengthUnit(UNIT_DECIMAL_INCH);
    EXPECT_EQ(format(QStringLiteral("$2")), (std::vector<QString>{FormatLength(500.0), FormatLength(250.0)}));
}

TEST_F(GridExpressionTest, FormatReplacesColumnTenAsAWhole)
{
    m_grid.SetColCount(11);
    for (int col = 1; col <= 11; ++col)
        m_grid.SetValue(1, col, QStringLiteral("c%1").arg(col));
    // $10 is replaced as one reference, giving c10, and not as $1 followed by 0.
    const ExpressionResult result =
        FormatGridExpression(m_grid, {1, 11, 1, 11}, QStringLiteral("$10/$1"), NoneHidden());
    EXPECT_EQ(result.values, (std::vector<QString>{"c10/c1"}));
}

} // namespace
