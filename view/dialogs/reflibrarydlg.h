#pragma once

#include "foundation/controls/boldfontdialog.h"

class CEditGridWnd;
class CRefRectLibrary;

// Reference Library (dialog 254): the standard reference rectangles in a grid of name,
// length, width and remarks, where rows are edited, appended and deleted. OK replaces
// the library by the rows and writes its file; Cancel changes nothing.
class CRefLibraryDlg : public CBoldFontDialog {
    Q_OBJECT

public:
    static constexpr int IDD = 254;
    static constexpr int IDC_GRID = 207;

    explicit CRefLibraryDlg(CRefRectLibrary& library, QWidget* parent = nullptr);

    CEditGridWnd& Grid() { return *m_grid; }

protected:
    void LoadData() override;
    bool SaveData() override;

private:
    CRefRectLibrary& m_library;
    CEditGridWnd* m_grid;
};
