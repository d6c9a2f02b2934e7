// Expressions typed into a grid: the first byte chooses Evaluate or Format and the
// display unit, the rest is the expression. Evaluate either gives one number per cell or
// refuses with a message and no values; Format gives one text per cell.

#include "fuzzsupport.h"

#include "foundation/grids/gridexpression.h"
#include "foundation/grids/gridmodel.h"
#include "foundation/numbertext.h"
#include "foundation/units.h"

#include <cmath>

namespace {

// Twelve columns of every kind (text, length, area, plain number) over three rows.
void FillGrid(CGridModel& grid)
{
    grid.SetColCount(12);
    grid.SetRowCount(3);
    CGridStyle length;
    length.control = GRID_CTRL_LENEDIT;
    CGridStyle area = length;
    area.lengthType = QStringLiteral("A");
    for (int col = 2; col <= 12; col += 4)
        grid.SetColumnStyle(col, length);
    grid.SetColumnStyle(3, area);
    const QString samples[] = {QStringLiteral("A4"), QStringLiteral("25.4"), QStringLiteral("-3.5"),
                               QString(), QStringLiteral("1e308"), QStringLiteral("12 pcs")};
    for (int row = 1; row <= 3; ++row) {
        for (int col = 1; col <= 12; ++col)
            grid.SetValue(row, col, samples[(row * 7 + col) % 6]);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    InitFuzzEnvironment(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0 || size > 4096)
        return 0;
    static CGridModel grid;
    static const bool filled = (FillGrid(grid), true);
    (void)filled;
    UnitSettings settings = CurrentUnitSettings();
    settings.lengthUnit = (data[0] >> 1) % int(UNIT_TABLE.size());
    settings.areaUnit = (data[0] >> 4) % int(UNIT_TABLE.size());
    ApplyUnitSettings(settings);
    const bool evaluate = (data[0] & 1) != 0;
    const QString expression = QString::fromUtf8(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const std::vector<bool> hidden(13, false);
    const CGridCellRect cells{1, 1, 3, 12};
    const std::size_t cellCount = 36;
    if (evaluate) {
        const ExpressionResult result = EvaluateGridExpression(grid, cells, expression, hidden);
        if (result.Failed()) {
            FuzzCheck(result.values.empty(), "a refused expression still gave values");
        } else {
            FuzzCheck(result.values.size() == cellCount, "evaluate did not give one value per cell");
            for (const QString& value : result.values)
                FuzzCheck(std::isfinite(ParseDouble(value)), "evaluate stored a value that is not a number");
        }
    } else {
        const ExpressionResult result = FormatGridExpression(grid, cells, expression, hidden);
        FuzzCheck(!result.Failed() && result.values.size() == cellCount, "format did not give one text per cell");
    }
    return 0;
}
