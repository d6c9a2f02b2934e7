/*
 * Maps the $-references of a grid expression to columns, then either evaluates it per cell with
 * muParser or substitutes texts into it as a pattern. Both commands first call
 * MapExpressionColumns, which numbers the visible columns from the left and keeps only the numbers
 * the expression uses. Evaluate binds each used column to a parser variable refreshed once per
 * row, and the cell itself to VX, refreshed per cell. Results are collected row by row, left to
 * right within a row.
 */
#include "foundation/grids/gridexpression.h"

#include "foundation/grids/gridmodel.h"
#include "foundation/grids/sleneditctrl.h"
#include "foundation/numbertext.h"
#include "foundation/units.h"
#include "platform/resources.h"
#include "resources/stringids.h"

#include <muParser.h>

#include <algorithm>
#include <cmath>

namespace {

QString ColumnReference(int n)
{
    return u'$' + QString::number(n);
}

// A cell's value as the expression sees it: length and area cells in the display unit.
double ExpressionValue(const CGridModel& grid, int row, int col)
{
    const double stored = ParseDouble(grid.GetValue(row, col));
    const CGridStyle style = grid.GetStyle(row, col);
    if (!style.IsLengthOrArea())
        return stored;
    return style.IsAreaCell() ? ToDisplayArea(stored) : ToDisplayLength(stored);
}

// The stored text of a result read in the cell's display unit.
QString StoredResult(const CGridModel& grid, int row, int col, double result)
{
    const CGridStyle style = grid.GetStyle(row, col);
    if (!style.IsLengthOrArea())
        return CellNumberText(result);
    // Dividing by the display value of one stored unit takes the result back to the stored area
    // unit.
    if (style.IsAreaCell())
        return CellNumberText(result / ToDisplayArea(1.0));
    return CellNumberText(FromDisplayLength(result));
}

} // namespace

std::vector<int> MapExpressionColumns(const QString& expression, const std::vector<bool>& hidden)
{
    const int n = int(hidden.size()) - 1;
    std::vector<int> map(std::size_t(std::max(n + 1, 0)), EXPRESSION_NO_COLUMN);
    // b starts at the highest reference number, which is the count of visible columns.
    int b = 0;
    for (int c = 1; c <= n; ++c) {
        if (!hidden[std::size_t(c)])
            ++b;
    }
    QString rest = expression;
    // Going right to left tries the highest numbers first and removes each found reference, so
    // with twelve visible columns "$12" is taken away before "$1" is searched. Example: three
    // columns with column 2 hidden gives b = 2, so column 3 maps to 2, column 1 to 1 and column 0
    // to 0.
    for (int c = n; c >= 0; --c) {
        if (c > 0 && hidden[std::size_t(c)])
            continue;
        const QString reference = ColumnReference(b);
        if (rest.contains(reference)) {
            rest.remove(reference);
            map[std::size_t(c)] = b;
        }
        --b;
    }
    return map;
}

ExpressionResult EvaluateGridExpression(const CGridModel& grid, const CGridCellRect& cells,
                                        const QString& expression, const std::vector<bool>& hidden)
{
    ExpressionResult result;
    const std::vector<int> map = MapExpressionColumns(expression, hidden);
    // The parser reads the variables V0, V1, ... and VX straight from these doubles.
    std::vector<double> columnValues(map.size(), 0.0);
    double cellValue = 0.0;
    mu::Parser parser;
    const bool empty = expression.trimmed().isEmpty();
    try {
        // columnValues is never resized after this, so the addresses bound here stay valid for
        // every Eval.
        for (std::size_t k = 0; k < map.size(); ++k) {
            if (map[k] != EXPRESSION_NO_COLUMN)
                parser.DefineVar("V" + std::to_string(map[k]), &columnValues[k]);
        }
        parser.DefineVar("VX", &cellValue);
        if (!empty)
            parser.SetExpr(QString(expression).replace(u'$', u'V').toStdString());
        for (int row = cells.top; row <= cells.bottom; ++row) {
            for (std::size_t k = 0; k < map.size(); ++k) {
                // Map number 0 is "$0", the row number; every other used column is read from this
                // row.
                if (map[k] == 0)
                    columnValues[k] = row;
                else if (map[k] != EXPRESSION_NO_COLUMN)
                    columnValues[k] = ExpressionValue(grid, row, int(k));
            }
            for (int col = cells.left; col <= cells.right; ++col) {
                cellValue = ExpressionValue(grid, row, col);
                const double value = empty ? 0.0 : parser.Eval();
                // A non-finite result, such as one from a division by zero, fails the whole
                // command with the row number, and no value is kept.
                if (!std::isfinite(value)) {
                    result.error = FormatMessageText(LoadString(IDS_EXPRESSION_NOT_A_NUMBER), {QString::number(row)});
                    result.values.clear();
                    return result;
                }
                result.values.push_back(StoredResult(grid, row, col, value));
            }
        }
    } catch (const mu::Parser::exception_type& error) {
        result.error = QString::fromStdString(error.GetMsg());
        result.values.clear();
    }
    return result;
}

ExpressionResult FormatGridExpression(const CGridModel& grid, const CGridCellRect& cells,
                                      const QString& expression, const std::vector<bool>& hidden)
{
    ExpressionResult result;
    const std::vector<int> map = MapExpressionColumns(expression, hidden);
    // Longer references first, so that "$12" is never read as "$1" followed by "2".
    std::vector<std::pair<int, int>> references; // (number, column)
    for (std::size_t k = 0; k < map.size(); ++k) {
        if (map[k] != EXPRESSION_NO_COLUMN)
            references.emplace_back(map[k], int(k));
    }
    // Sorting through reverse iterators orders the pairs by descending number.
    std::sort(references.rbegin(), references.rend());
    for (int row = cells.top; row <= cells.bottom; ++row) {
        for (int col = cells.left; col <= cells.right; ++col) {
            QString text = expression;
            for (const auto& [number, column] : references) {
                const QString replacement = number == 0 ? QString::number(row) : grid.GetDisplayText(row, column);
                text.replace(ColumnReference(number), replacement);
            }
            // "$X" is replaced last, after all numbered references.
            text.replace(QStringLiteral("$X"), grid.GetValue(row, col));
            result.values.push_back(text);
        }
    }
    return result;
}
