#pragma once

#include "entities/filtercondition.h"
#include "foundation/controls/boldfontdialog.h"

#include <QStringList>

#include <vector>

class CEditGridWnd;
class CKestrovaDoc;

// Filter Selection (dialog 23344): the layers and entity types whose entities the filter
// takes, and the conditions on their measurements. The dialog only collects the three
// lists; the caller applies them after Add or Remove.
class CFilterSelectionDlg : public CBoldFontDialog {
    Q_OBJECT

public:
    static constexpr int IDD = 23344;
    static constexpr int IDC_LAYER_GRID = 458;
    static constexpr int IDC_TYPE_GRID = 459;
    static constexpr int IDC_CONDITION_GRID = 460;
    static constexpr int IDC_ADD = 461;
    static constexpr int IDC_REMOVE = 462;

    // What exec answers: Close is the dialog's OK; Escape and the close box answer
    // QDialog::Rejected, which no button gives.
    enum Result { FILTER_CLOSED = QDialog::Accepted, FILTER_ADD = 2, FILTER_REMOVE = 3 };

    // The layers offered are the job's; without a job there are none.
    explicit CFilterSelectionDlg(const CKestrovaDoc* job, QWidget* parent = nullptr);

    // Filled when the dialog ends with a button; empty after Escape.
    std::vector<CFilterCondition> m_conditions;
    QStringList m_layers;
    // The job's index of each layer in m_layers: the list shows names trimmed, so the
    // layers are found again by index.
    std::vector<int> m_layerIndices;
    QStringList m_types;

    // With two or more condition rows: every row has a property, a condition and a
    // value, and every row but the last an operation. Reports the first gap.
    bool ValidateConditions();

protected:
    void OnInitDialog() override;
    void LoadData() override;
    bool SaveData() override;

private:
    enum ConditionColumn { COL_PROPERTY = 1, COL_CONDITION = 2, COL_VALUE = 3, COL_OPERATION = 4 };

    // Ends the dialog with the result once the lists are read.
    void EndWith(int result);
    // The rows whose Select box is checked, from 0.
    static std::vector<int> CheckedRows(CEditGridWnd& grid);
    // The conditions of the rows with a property; false when a value is no number (the
    // grid refuses it).
    bool ReadConditions();

    const CKestrovaDoc* m_job;
    // The job's layer index of each row of the layer grid.
    std::vector<int> m_layerRows;
    CEditGridWnd* m_layerGrid;
    CEditGridWnd* m_typeGrid;
    CEditGridWnd* m_conditionGrid;
};
