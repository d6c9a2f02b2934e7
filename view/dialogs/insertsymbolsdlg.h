#pragma once

#include "foundation/controls/boldfontdialog.h"

#include <memory>

class CEntSymbol;
class CSymbolPreview;
class QListWidget;

// The Insert Symbols dialog (426): a list of the symbol library's groups, a list of the
// chosen group's symbols and a preview of the chosen symbol. The choice of group and
// symbol is kept for the whole run of the program and preselected at the next opening,
// whether the dialog ended with OK or not. After OK the caller reads the choice; the
// symbol's name for the library is the group's folder, "\\" and the symbol name.
class CInsertSymbolsDlg : public CBoldFontDialog {
    Q_OBJECT

public:
    static constexpr int IDD = 426;
    static constexpr int IDC_REFRESH = 427;
    static constexpr int IDC_GROUP_LIST = 429;
    static constexpr int IDC_SYMBOL_LIST = 431;
    static constexpr int IDC_PREVIEW_BOX = 433;
    static constexpr int IDC_GROUP_BOX = 435;
    static constexpr int IDC_SYMBOL_BOX = 437;
    static constexpr int IDC_PREVIEW = 1024;

    explicit CInsertSymbolsDlg(QWidget* parent = nullptr);
    ~CInsertSymbolsDlg() override;

    // The group's name as shown and its folder, and the symbol's name, as chosen with OK.
    const QString& GetGroupName() const { return m_groupName; }
    const QString& GetGroupFolder() const { return m_groupFolder; }
    const QString& GetSymbolName() const { return m_symbolName; }

    // The symbol shown; null before the dialog opens.
    const CEntSymbol* GetPreviewSymbol() const { return m_previewSymbol.get(); }

    // The kept choice: indices into the group list and the chosen group's symbol list.
    static int GetSavedGroupIndex();
    static int GetSavedSymbolIndex();
    static void SetSavedIndices(int group, int symbol);

protected:
    void OnInitDialog() override;
    void OnOK() override;

private:
    void OnRefresh();
    void OnSelChangeGroup(int row);
    void OnSelChangeSymbol(int row);
    // Lists the library's groups and selects the kept one (the first when it is gone).
    void FillGroups();
    // Lists the kept group's symbols and selects the kept one (the first when it is
    // gone); an empty list without groups.
    void FillSymbols();
    // Reads the kept group's kept symbol from the library; a symbol that cannot be read
    // shows nothing.
    void LoadPreviewSymbol();
    void DrawPreview();
    // The folder of the group at that row of the list; empty for none.
    QString GroupFolderAt(int row) const;

    QListWidget* m_groups;
    QListWidget* m_symbols;
    CSymbolPreview* m_preview;
    std::unique_ptr<CEntSymbol> m_previewSymbol;
    QString m_groupName;
    QString m_groupFolder;
    QString m_symbolName;
};
