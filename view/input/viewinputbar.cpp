/*
 * Connects the view to the main window's Input Bar. Each call looks the bar up again, and without
 * a bar it does nothing or gives six empty texts.
 */
#include "view/input/inputbar.h"
#include "view/kestrovaview.h"

CInputBar* CKestrovaView::GetInputBar() const { return FindInputBar(); }

std::array<QString, 6> CKestrovaView::GetInputBarFields() const
{
    const CInputBar* bar = GetInputBar();
    return bar ? bar->GetFields() : std::array<QString, 6>{};
}

void CKestrovaView::RefreshInputBarLayers(bool fill)
{
    if (CInputBar* bar = GetInputBar())
        bar->FillLayers(fill, m_currentLayer);
}
