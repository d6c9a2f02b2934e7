// The view's selection: clicks (Ctrl adds), the drag-move of one selected entity, Window
// Pick, Select All and Deselect All, and the context menu.

#include "document/kestrovadoc.h"
#include "entities/layer.h"
#include "platform/resources.h"
#include "resources/commandids.h"
#include "view/bands/dragselectionband.h"
#include "view/bands/rectangleband.h"
#include "view/commandtable.h"
#include "view/kestrovaview.h"
#include "view/input/inputevent.h"
#include "view/input/pointinput.h"

#include <QContextMenuEvent>
#include <QGuiApplication>
#include <algorithm>
#include <QJsonArray>
#include <QJsonObject>
#include <QMenu>
#include <QMouseEvent>

namespace {
// A release closer than this to the press is a click, not a drag-move.
constexpr double MIN_DRAG_DISTANCE = 0.02;
// The context menu's resource.
constexpr int CONTEXT_MENU_ID = 443;

// The commands of the context menu that need a selection.
constexpr int SELECTION_COMMANDS[] = {ID_EDIT_CUT,         ID_EDIT_COPY,     ID_EDIT_DELETE,
                                      ID_MODIFY_MOVE,      ID_MODIFY_ROTATE, ID_MODIFY_EXPLODE,
                                      ID_MODIFY_AUTO_CORNER, ID_MODIFY_ARRAY, ID_MODIFY_PROPERTIES};

// The items of the context menu's first popup.
QJsonArray ContextMenuItems()
{
    // Both GetContextMenuStates and contextMenuEvent read this list, and contextMenuEvent walks it
    // in step with the states the first one built.
    const QJsonArray popups = LookupResource(QStringLiteral("menus.json"), QString::number(CONTEXT_MENU_ID)).toArray();
    return popups.first().toObject().value(QStringLiteral("items")).toArray();
}
} // namespace

// The update handlers decide whether each command can run. Most commands here need at least one
// entity selected in this view, and Select All, Window Pick and Insert Symbols are always enabled.
void CKestrovaView::RegisterSelectionCommands()
{
    const auto always = [](CCmdUI& ui) { ui.Enable(true); };
    const auto anySelected = [this](CCmdUI& ui) { ui.Enable(GetSelectedCount() > 0); };
    OnCommand(ID_EDIT_SELECT_ALL, [this] { OnEditSelectAll(); });
    OnUpdate(ID_EDIT_SELECT_ALL, always);
    OnCommand(ID_EDIT_DESELECT_ALL, [this] { OnEditDeselectAll(); });
    OnUpdate(ID_EDIT_DESELECT_ALL, anySelected);
    OnCommand(ID_EDIT_WINDOW_PICK, [this] { OnEditWindowPick(); }, Nesting::Transparent);
    OnUpdate(ID_EDIT_WINDOW_PICK, always);

    OnCommand(ID_EDIT_CUT, [this] { OnEditCut(); });
    OnUpdate(ID_EDIT_CUT, anySelected);
    OnCommand(ID_EDIT_COPY, [this] { OnEditCopy(); });
    OnUpdate(ID_EDIT_COPY, anySelected);
    OnCommand(ID_EDIT_PASTE, [this] { OnEditPaste(); });
    OnUpdate(ID_EDIT_PASTE, [this](CCmdUI& ui) { OnUpdateEditPaste(ui); });
    OnCommand(ID_INSERT_SAVE_AS_SYMBOL, [this] { OnInsertSaveAsSymbol(); });
    OnUpdate(ID_INSERT_SAVE_AS_SYMBOL, anySelected);
    OnCommand(ID_INSERT_SYMBOLS, [this] { OnInsertSymbols(); });
    OnUpdate(ID_INSERT_SYMBOLS, always);
    OnCommand(ID_MODIFY_ARRAY, [this] { OnModifyArray(); });
    OnUpdate(ID_MODIFY_ARRAY, anySelected);
    OnCommand(ID_MODIFY_SHIFT_GROUP, [this] { OnModifyShiftGroup(); });
    // Shift Group needs only some entity in the document, not a selection.
    OnUpdate(ID_MODIFY_SHIFT_GROUP, [this](CCmdUI& ui) { ui.Enable(m_doc.GetEntityCount() > 0); });
    OnCommand(ID_INSERT_TEXT, [this] { OnInsertText(); });
    OnUpdate(ID_INSERT_TEXT, [this](CCmdUI& ui) { OnUpdateInsertText(ui); });
}

// Reads the modifiers at the moment of the call, not from an event.
bool CKestrovaView::IsControlHeld() { return QGuiApplication::keyboardModifiers().testFlag(Qt::ControlModifier); }

// Selection is kept per view tag, so this counts only what this view selected.
int CKestrovaView::GetSelectedCount() const { return m_doc.GetSelectedEntities(GetViewTag()); }

void CKestrovaView::DeselectAll()
{
    m_doc.SelectAll(GetViewTag(), false);
    InvalidateAll();
}

void CKestrovaView::OnEditSelectAll()
{
    m_doc.SelectAll(GetViewTag(), true);
    InvalidateAll();
}

void CKestrovaView::OnEditDeselectAll()
{
    DeselectAll();
    InvalidateAll();
}

void CKestrovaView::OnEditWindowPick()
{
    const CommandScope scope(CMD_WINDOW_PICK);
    CRectangleBand band(CPoint2D(), *this);
    CPoint2D first;
    CPoint2D second;
    int status = POINT_WAITING;
    // Only an accepted pair of points selects. A cancelled pick still repaints to clear the band.
    if (GetDragPoints(first, second, &band, status) && status == POINT_ACCEPTED)
        m_doc.SelectInWindow(GetViewTag(), first, second);
    InvalidateAll(); // shows the selection and takes the band's figure away
}

void CKestrovaView::mousePressEvent(QMouseEvent* event)
{
    QAbstractScrollArea::mousePressEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    // Recorded even while a command runs, because the release handler and RefuseLockedDrag measure
    // from this point.
    m_pressPoint = ClientToModel(event->position().toPoint());
    if (IsCommandRunning() || IsInputHeld())
        return;
    // A plain click replaces the selection. With Ctrl held, the entity under the press on the
    // current layer is toggled into or out of the existing selection.
    if (!event->modifiers().testFlag(Qt::ControlModifier))
        DeselectAll();
    if (CLayer* layer = GetCurrentLayer())
        layer->ToggleSelectAt(GetViewTag(), m_pressPoint);
    InvalidateAll();
    // Any earlier drag is dropped. A new one starts only when exactly one entity is selected after
    // the click, and its band starts at the press point.
    m_drag.reset();
    EntityPtrArray selected;
    if (m_doc.GetSelectedEntities(GetViewTag(), &selected) == 1) {
        m_drag = std::make_unique<SelectionDrag>(*selected.front(),
                                                 std::make_unique<CDragSelectionBand>(selected, m_pressPoint, *this));
        m_drag->band->Restart(CRubberBand::STARTED, m_pressPoint);
    }
}

// Returns true whenever a drag is under way, even when the move is refused, so the caller treats
// the mouse move as handled.
bool CKestrovaView::DragSelectionTo(const QPoint& pixel)
{
    if (!m_drag)
        return false;
    const CPoint2D cursor = ClientToModel(pixel);
    if (!RefuseLockedDrag(cursor))
        m_drag->band->DragTo(cursor);
    return true;
}

// Editable entities return false. A locked entity always returns true: within 0.02 of the press
// nothing happens, so a plain click still selects it; beyond that, the drag ends and the refusal
// message is shown.
bool CKestrovaView::RefuseLockedDrag(const CPoint2D& cursor)
{
    if (m_drag->entity.IsEditable())
        return false;
    if (Distance(m_pressPoint, cursor) > MIN_DRAG_DISTANCE) {
        // The drag ends before the message, which waits for the user.
        const CEntity& entity = m_drag->entity;
        m_drag.reset();
        RefuseLockedEntity(entity);
    }
    return true;
}

void CKestrovaView::CancelSelectionDrag()
{
    // The entity was never moved: the band only showed where it would go.
    InvalidateAll();
    m_drag.reset();
}

bool CKestrovaView::event(QEvent* event)
{
    // While a drag is under way, Esc events stop here; every other event goes to the base class.
    if (!m_drag || !IsEscapeKeyEvent(*event))
        return QAbstractScrollArea::event(event);
    // The drag has the key before the window's Esc (Deselect All).
    event->accept();
    // Each Esc event is accepted so it does not reach the window, but only the key press cancels
    // the drag.
    if (event->type() == QEvent::KeyPress)
        CancelSelectionDrag();
    return true;
}

void CKestrovaView::mouseReleaseEvent(QMouseEvent* event)
{
    QAbstractScrollArea::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton || !m_drag)
        return;
    const CPoint2D release = ClientToModel(event->position().toPoint());
    // A locked entity is never moved. m_drag may already be gone, and resetting it again does
    // nothing.
    if (RefuseLockedDrag(release)) {
        m_drag.reset();
        return;
    }
    EntityPtrArray selected;
    // The move needs exactly one selected entity, a release more than 0.02 from the press, and no
    // range refusal. For example, a press at (1,1) and a release at (3,2) move the selection by
    // (2,1).
    if (GetSelection(&selected) == 1 && Distance(m_pressPoint, release) > MIN_DRAG_DISTANCE
        && !RefuseMoveBeyondRange(selected, release.x - m_pressPoint.x, release.y - m_pressPoint.y)) {
        const CommandScope scope(CMD_MOVE);
        if (CLayer* layer = GetCurrentLayer())
            layer->MoveSelected(GetViewTag(), release.x - m_pressPoint.x, release.y - m_pressPoint.y);
        m_doc.SetModifiedFlag();
        DeselectAll();
    }
    InvalidateAll();
    m_drag.reset();
}

// Builds one state per item with a non-zero id, in menu order. contextMenuEvent skips only items
// marked as separators, so the two lists stay in step only while every other item has a non-zero
// id.
std::vector<CCmdUI> CKestrovaView::GetContextMenuStates() const
{
    // The route refuses what cannot run now (while a command waits anywhere, say); the
    // menu asks a selection of the commands that work on one.
    const CCommandRoute route({this});
    const int selected = GetSelectedCount();
    std::vector<CCmdUI> states;
    for (const QJsonValue item : ContextMenuItems()) {
        const int id = item.toObject().value(QStringLiteral("id")).toInt();
        if (id == 0)
            continue;
        bool enabled = route.Update(id).IsEnabled();
        // The route's answer comes first. Modify Entity then also needs exactly one selected
        // entity, and the listed selection commands need at least one.
        if (id == ID_MODIFY_ENTITY)
            enabled = enabled && selected == 1;
        else if (std::find(std::begin(SELECTION_COMMANDS), std::end(SELECTION_COMMANDS), id) !=
                 std::end(SELECTION_COMMANDS))
            enabled = enabled && selected > 0;
        states.emplace_back(id).Enable(enabled);
    }
    return states;
}

void CKestrovaView::contextMenuEvent(QContextMenuEvent* event)
{
    // No menu is shown while the view waits for a point or other input.
    if (IsWaitingForInput())
        return;
    const std::vector<CCmdUI> states = GetContextMenuStates();
    QMenu menu(this);
    menu.setObjectName(QString::number(CONTEXT_MENU_ID));
    auto state = states.begin();
    for (const QJsonValue item : ContextMenuItems()) {
        const QJsonObject object = item.toObject();
        if (object.value(QStringLiteral("separator")).toBool()) {
            menu.addSeparator();
            continue;
        }
        QAction* action = menu.addAction(object.value(QStringLiteral("text")).toString());
        action->setData(state->GetId());
        action->setEnabled(state->IsEnabled());
        ++state;
    }
    // Each action's data holds its command id, which runs through a new route for this view.
    if (const QAction* chosen = menu.exec(event->globalPos()))
        CCommandRoute({this}).Execute(chosen->data().toInt());
}
