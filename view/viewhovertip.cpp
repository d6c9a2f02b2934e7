#include "document/kestrovadoc.h"
#include "entities/layer.h"
#include "foundation/controls/infotip.h"
#include "view/kestrovaview.h"

#include <QMouseEvent>

namespace {
// Where the tip shows, from the resting cursor, and how long the cursor must rest.
constexpr int TIP_OFFSET_X = 20;
constexpr int TIP_OFFSET_Y = 10;
constexpr std::int16_t TIP_DELAY_MS = 1000;
} // namespace

void CKestrovaView::SetUpHoverTip()
{
    if (!m_hoverTip) {
        m_hoverTip = new CInfoTip;
        m_hoverTip->Create(viewport());
    }
    m_hoverTip->SetOffset(TIP_OFFSET_X, TIP_OFFSET_Y);
    m_hoverTip->EnableHover(true);
    m_hoverTip->SetTextSource([this](const QPoint& pixel) { return HoverText(pixel); });
    g_infoTipDelay = TIP_DELAY_MS;
    // The tip follows the mouse without a button held.
    viewport()->setMouseTracking(true);
}

QString CKestrovaView::HoverText(const QPoint& pixel) const
{
    const CPoint2D point = ClientToModel(pixel);
    const CLayer* layer = GetCurrentLayer();
    const CEntity* entity = layer ? layer->FindNearestEntity(point, 0, false) : nullptr;
    return entity ? entity->PropertiesText() : point.ToString();
}

void CKestrovaView::mouseMoveEvent(QMouseEvent* event)
{
    QAbstractScrollArea::mouseMoveEvent(event);
    if (DragSelectionTo(event->position().toPoint()))
        return;
    // A held button belongs to a drag, a waiting request to its command.
    if (!m_hoverTip || event->buttons() != Qt::NoButton || m_inputRequest != INPUT_NONE)
        return;
    const QPoint pixel = event->position().toPoint();
    m_hoverTip->Hover(pixel.x(), pixel.y(), HoverText(pixel));
}
