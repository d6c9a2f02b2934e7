/*
 * Lists the symbol library's groups and the chosen group's symbols, and previews the chosen
 * symbol. The chosen rows live in two file-scope indices shared by every instance. The selection
 * handlers update them, refill the symbol list and reload the preview, and the fill functions
 * clamp them to the lists and select them with signals blocked, so filling never feeds back into
 * the handlers. OnOK copies the chosen names for the caller.
 */
#include "view/dialogs/insertsymbolsdlg.h"

#include "document/symbollibrary.h"
#include "entities/entsymbol.h"
#include "view/dialogs/symbolpreview.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {
// The choice kept from one opening of the dialog to the next.
int s_groupIndex = 0;
// Both indices start at 0, the first group and its first symbol.
int s_symbolIndex = 0;

QListWidget* ListIn(QGroupBox* group, QListWidget* list)
{
    // Single selection gives each list exactly one current row, which is what the kept indices
    // track.
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    auto* layout = new QVBoxLayout(group);
    layout->addWidget(list);
    return list;
}

// The row, or 0 when it is not one of the list's.
int KeptRow(int row, int count) { return row < 0 || row >= count ? 0 : row; }

QString TextAt(const QListWidget* list, int row)
{
    const QListWidgetItem* item = list->item(row);
    return item ? item->text() : QString();
}

void SelectRow(QListWidget* list, int row)
{
    // Blocking signals stops setCurrentRow from calling the selection handlers, which would store
    // the row again and reload the preview.
    const QSignalBlocker blocker(list);
    list->setCurrentRow(row);
}
} // namespace

CInsertSymbolsDlg::CInsertSymbolsDlg(QWidget* parent) : CBoldFontDialog(IDD, parent)
{
    m_groups = ListIn(MakeGroup(IDC_GROUP_BOX), MakeControl<QListWidget>(IDC_GROUP_LIST));
    m_symbols = ListIn(MakeGroup(IDC_SYMBOL_BOX), MakeControl<QListWidget>(IDC_SYMBOL_LIST));
    QGroupBox* previewBox = MakeGroup(IDC_PREVIEW_BOX);
    m_preview = MakeControl<CSymbolPreview>(IDC_PREVIEW);
    auto* previewLayout = new QVBoxLayout(previewBox);
    previewLayout->addWidget(m_preview);
    QPushButton* refresh = MakeButton(IDC_REFRESH);

    auto* lists = new QHBoxLayout;
    // The group box holding each list was made its parent by ListIn's layout, so the box is what
    // goes into the row.
    lists->addWidget(m_groups->parentWidget());
    lists->addWidget(m_symbols->parentWidget());
    lists->addWidget(previewBox);
    auto* buttons = MakeOkCancelRow();
    buttons->insertWidget(0, refresh);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(lists);
    layout->addLayout(buttons);

    connect(refresh, &QPushButton::clicked, this, &CInsertSymbolsDlg::OnRefresh);
    connect(m_groups, &QListWidget::currentRowChanged, this, &CInsertSymbolsDlg::OnSelChangeGroup);
    connect(m_symbols, &QListWidget::currentRowChanged, this, &CInsertSymbolsDlg::OnSelChangeSymbol);
    connect(m_symbols, &QListWidget::itemDoubleClicked, this, &CInsertSymbolsDlg::accept);
}

// Defined here, where CEntSymbol is a complete type, so the unique_ptr can destroy it.
CInsertSymbolsDlg::~CInsertSymbolsDlg() = default;

int CInsertSymbolsDlg::GetSavedGroupIndex() { return s_groupIndex; }

int CInsertSymbolsDlg::GetSavedSymbolIndex() { return s_symbolIndex; }

void CInsertSymbolsDlg::SetSavedIndices(int group, int symbol)
{
    s_groupIndex = group;
    s_symbolIndex = symbol;
}

void CInsertSymbolsDlg::OnInitDialog()
{
    // The groups are filled first because FillSymbols reads the clamped group index that
    // FillGroups leaves.
    FillGroups();
    FillSymbols();
    LoadPreviewSymbol();
    CBoldFontDialog::OnInitDialog();
    // The preview is drawn once the base initialisation has run.
    DrawPreview();
}

void CInsertSymbolsDlg::OnOK()
{
    m_groupName = TextAt(m_groups, m_groups->currentRow());
    // With no group selected the name and folder come out empty.
    m_groupFolder = GroupFolderAt(m_groups->currentRow());
    m_symbolName = TextAt(m_symbols, m_symbols->currentRow());
    CBoldFontDialog::OnOK();
}

void CInsertSymbolsDlg::OnRefresh()
{
    // The library is read again before the lists are rebuilt from it; the kept indices are clamped
    // to the new lists.
    g_symbolLibrary.Load();
    FillGroups();
    FillSymbols();
    DrawPreview();
}

void CInsertSymbolsDlg::OnSelChangeGroup(int row)
{
    // A row of -1 is kept as is; FillSymbols then leaves the symbol list empty.
    s_groupIndex = row;
    FillSymbols();
    LoadPreviewSymbol();
    DrawPreview();
}

void CInsertSymbolsDlg::OnSelChangeSymbol(int row)
{
    s_symbolIndex = row;
    LoadPreviewSymbol();
    DrawPreview();
}

void CInsertSymbolsDlg::FillGroups()
{
    // Clearing the list changes its current row, which would emit currentRowChanged(-1) and
    // overwrite the kept group index if signals were not blocked.
    const QSignalBlocker blocker(m_groups);
    m_groups->clear();
    for (int i = 0; i < g_symbolLibrary.GetGroupCount(); ++i)
        m_groups->addItem(g_symbolLibrary.GetGroup(i).GetName());
    s_groupIndex = KeptRow(s_groupIndex, m_groups->count());
    SelectRow(m_groups, s_groupIndex);
}

void CInsertSymbolsDlg::FillSymbols()
{
    const QSignalBlocker blocker(m_symbols);
    m_symbols->clear();
    // With no valid group the list stays empty and the kept symbol index is not touched.
    if (s_groupIndex < 0 || s_groupIndex >= g_symbolLibrary.GetGroupCount())
        return;
    m_symbols->addItems(g_symbolLibrary.GetGroup(s_groupIndex).GetSymbolNames());
    s_symbolIndex = KeptRow(s_symbolIndex, m_symbols->count());
    SelectRow(m_symbols, s_symbolIndex);
}

QString CInsertSymbolsDlg::GroupFolderAt(int row) const
{
    // Rows outside the library's groups, including -1, give an empty folder.
    return row >= 0 && row < g_symbolLibrary.GetGroupCount() ? g_symbolLibrary.GetGroup(row).GetFolder() : QString();
}

void CInsertSymbolsDlg::LoadPreviewSymbol()
{
    // The library name is the group folder, "/" and the symbol name; with no group it starts with
    // "/".
    const QString name = GroupFolderAt(s_groupIndex) + u'/' + TextAt(m_symbols, s_symbolIndex);
    // The preview lets go of the old symbol first, because the assignment below destroys it.
    m_preview->SetSymbol(nullptr);
    m_previewSymbol = std::make_unique<CEntSymbol>(name);
    // Only CArchiveException is caught here; the new, unloaded symbol still replaces the old one.
    try {
        m_previewSymbol->LoadFromLibrary();
    } catch (const CArchiveException&) {
        // A damaged file leaves the symbol as made: nothing to show.
    }
}

void CInsertSymbolsDlg::DrawPreview()
{
    // The preview receives a pointer the dialog still owns, valid until the next
    // LoadPreviewSymbol.
    m_preview->SetSymbol(m_previewSymbol.get());
}
