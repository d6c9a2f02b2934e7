#pragma once

#include "foundation/grids/editgridwnd.h"

#include <QTest>

#include <gtest/gtest.h>

// A user's input to a grid window: clicking a cell, and typing a value into one and ending
// the edit with Return. Rows and columns count from 1, as the grid counts them.

inline void ClickCell(CEditGridWnd& grid, int row, int col)
{
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {},
                      grid.visualRect(grid.Model().index(row - 1, col - 1)).center());
}

inline void TypeInCell(CEditGridWnd& grid, int row, int col, const QString& text)
{
    grid.setFocus();
    grid.SetCurrentCell(row, col);
    QTest::keyClick(&grid, text.at(0).toLatin1());
    QWidget* editor = grid.indexWidget(grid.currentIndex());
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, text.mid(1));
    QTest::keyClick(editor, Qt::Key_Return);
}
