#pragma once

#include <QString>

#include <vector>

class CGridModel;

// Expressions over the columns of a grid row. "$1", "$2", ... name the visible data
// columns counted from the left (hidden columns get no number), "$0" the row number and
// "$X" the cell being computed. Evaluate computes a number for each cell with muParser;
// Format builds a text by putting the columns' texts into a pattern.

// For each grid column 0 to the column count: the number under which the expression
// refers to it, or EXPRESSION_NO_COLUMN. hidden[c] tells whether column c is hidden (its
// size is the column count + 1). A reference to column 12 is never taken for one to
// column 1.
inline constexpr int EXPRESSION_NO_COLUMN = 1000;
std::vector<int> MapExpressionColumns(const QString& expression, const std::vector<bool>& hidden);

// The cells an expression command computes (1-based, inclusive).
struct CGridCellRect {
    int top;
    int left;
    int bottom;
    int right;
};

// The new values of the cells in row order, or the parser's message when the expression
// cannot be computed for one of them (then nothing is to change).
struct ExpressionResult {
    std::vector<QString> values;
    QString error;
    bool Failed() const { return !error.isEmpty(); }
};

// Each cell gets the expression's value over its row. Length and area cells are read in
// the display unit and the result is stored back in millimetres (square millimetres);
// every other cell is a plain number. An empty expression gives 0.
ExpressionResult EvaluateGridExpression(const CGridModel& grid, const CGridCellRect& cells,
                                        const QString& expression, const std::vector<bool>& hidden);
// Each cell gets the pattern with every column reference replaced by that column's text
// as the cell shows it, "$0" by the row number and "$X" by the cell's stored value.
ExpressionResult FormatGridExpression(const CGridModel& grid, const CGridCellRect& cells,
                                      const QString& expression, const std::vector<bool>& hidden);
