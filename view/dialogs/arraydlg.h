#pragma once

#include "foundation/controls/boldfontdialog.h"

class CLenEdit;
class QLineEdit;

// The Array dialog (470): how many columns (along x) and rows (along y) the selection is
// copied into, and the spacings between them in millimetres, shown in the display unit.
// The cell of the first column and row is the selection itself; every other cell adds a
// copy of each selected entity to the current layer. So that the layer stays storable,
// OK refuses an array whose copies would not fit on it.
class CArrayDlg : public CBoldFontDialog {
    Q_OBJECT

public:
    static constexpr int IDD = 470;
    static constexpr int IDC_COLUMNS = 444;
    static constexpr int IDC_ROWS = 468;
    static constexpr int IDC_HORIZONTAL_SPACING = 446;
    static constexpr int IDC_VERTICAL_SPACING = 448;
    static constexpr int IDC_ROWS_PICTURE = 449;
    static constexpr int IDC_COLUMNS_PICTURE = 450;
    static constexpr int IDC_SPACING_PICTURE = 451;

    static constexpr int MAX_COUNT = 10000;
    static constexpr double MAX_SPACING = 32767.0;

    // entitiesPerCopy: the number of selected entities; layerCount: the entities the
    // current layer holds already.
    CArrayDlg(double horizontalSpacing, double verticalSpacing, int entitiesPerCopy, int layerCount,
              QWidget* parent = nullptr);

    // The most cells besides the first one that fit on the layer.
    static qint64 CopyLimit(int entitiesPerCopy, int layerCount);

    int m_columns = 1;
    int m_rows = 1;
    double m_horizontalSpacing;
    double m_verticalSpacing;

protected:
    void LoadData() override;
    bool SaveData() override;

private:
    // False, after the message, when the copies would not fit on the layer.
    bool CheckCopyCount(int columns, int rows);

    int m_entitiesPerCopy;
    int m_layerCount;
    QLineEdit* m_columnsEdit;
    QLineEdit* m_rowsEdit;
    CLenEdit* m_horizontalEdit;
    CLenEdit* m_verticalEdit;
};
