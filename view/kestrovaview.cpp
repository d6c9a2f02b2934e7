/*
 * Builds and runs the drawing view. Construction attaches the view to the document, loads the grid
 * settings from the profile and registers the command handlers; destruction writes the settings
 * back and detaches it. Zoom changes go through SetZoomWindow, which sets the window in m_extents,
 * updates the scroll bars and invalidates the image. Painting renders the whole drawing into
 * m_image only when InvalidateAll or a resize has made it stale, and DrawXor draws over that same
 * image. The scroll bars run from 0 to 100 and map back to the window in OnHScroll and OnVScroll,
 * while m_settingScrollBars keeps the view's own bar updates from feeding back. Printing uses the
 * same OnDraw with a printer mapping and no grid.
 */
#include "view/kestrovaview.h"

#include "document/kestrovadoc.h"
#include "document/refrectlibrary.h"
#include "entities/devicecontext.h"
#include "entities/entityrange.h"
#include "entities/scaleddc.h"
#include "foundation/profiledouble.h"
#include "platform/messages.h"
#include "platform/profile.h"
#include "resources/commandids.h"
#include "resources/stringids.h"
#include "view/appprinter.h"
#include "view/commandtable.h"
#include "view/dialogs/gridsettingsdlg.h"
#include "view/dialogs/labeleditor.h"
#include "view/dialogs/reflibrarydlg.h"

#include <QMdiSubWindow>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {
// The section and keys that LoadGridSettings reads and WriteGridSettings writes, so both use the
// same names.
const QString GRID_SECTION = QStringLiteral("GridSettings");
const QString SHOW_GRID = QStringLiteral("ShowGrid");
const QString GRID_COLOR = QStringLiteral("GridColor");
const QString SPACE_X = QStringLiteral("SpaceX");
const QString SPACE_Y = QStringLiteral("SpaceY");
const QString GRID_SNAP = QStringLiteral("GridSnap");

// Zoom In and Out move each edge by this part of the window's size.
constexpr double ZOOM_STEP = 0.1;
// Grid points closer than this many pixels are not drawn.
constexpr int MIN_GRID_PIXELS = 5;
// Scroll-bar positions run from 0 to 100; a line moves 2 and a page 5.
constexpr int SCROLL_RANGE = 100;
constexpr int SCROLL_LINE = 2;
constexpr int SCROLL_PAGE = 5;
// Drawn at model point (0, 0) on screen and on the printed page.
const QString ORIGIN_LABEL = QStringLiteral("0, 0");

// Only incremented, so serial numbers and selection tags are not reused when a view closes.
int g_viewCounter = 0;

void AlwaysEnabled(CCmdUI& ui) { ui.Enable(true); }

// The box moved by d times its size on every side (negative d shrinks it).
CBox2D Grown(const CBox2D& box, double d)
{
    // Example: a box 1000 wide with d = 0.1 moves each side out by 100 and becomes 1200 wide
    // around the same centre; d = -0.1 makes it 800 wide.
    CBox2D grown = box;
    grown.Inflate(d * box.GetWidth(), d * box.GetHeight(), d * box.GetWidth(), d * box.GetHeight());
    return grown;
}

int ScrollPosition(double offset, double range)
{
    // Example: offset 250 in a range of 500 gives 50. A range of 0 or less, where the window is as
    // wide as the extents or wider, gives 0, and the clamp keeps a window that lies outside the
    // extents within 0 to 100.
    return range > 0.0 ? std::clamp(int(std::lround(SCROLL_RANGE * offset / range)), 0, SCROLL_RANGE) : 0;
}
} // namespace

CKestrovaView::CKestrovaView(CKestrovaDoc& doc, QWidget* parent)
    : QAbstractScrollArea(parent), m_doc(doc), m_serialNumber(++g_viewCounter)
{
    LoadGridSettings();
    InstallLabelEditor();
    // A new view starts with no command remembered as the previous one.
    { const CommandScope none(CMD_NONE); }
    m_doc.AddView(this);

    setFocusPolicy(Qt::StrongFocus);
    // paintEvent covers the whole viewport with the image, so Qt need not clear it first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    for (QScrollBar* bar : {horizontalScrollBar(), verticalScrollBar()}) {
        bar->setRange(0, SCROLL_RANGE);
        bar->setSingleStep(SCROLL_LINE);
        bar->setPageStep(SCROLL_PAGE);
    }
    // Both bars start hidden; UpdateScrollBars shows each one when the document reaches past that
    // side.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // valueChanged also fires for the view's own setValue calls, and the handlers return early
    // while m_settingScrollBars is set.
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, &CKestrovaView::OnHScroll);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &CKestrovaView::OnVScroll);
    RegisterCommands();
    RegisterSnapCommands();
    RegisterDrawingCommands();
    RegisterShapeCommands();
    RegisterReferenceCommands();
    RegisterModifyCommands();
    RegisterEditCommands();
    RegisterPropertyCommands();
}

CKestrovaView::~CKestrovaView()
{
    WriteGridSettings();
    m_doc.RemoveView(this);
}

void CKestrovaView::RegisterCommands()
{
    // Changing what is shown may happen while a command waits for a point.
    constexpr auto transparent = Nesting::Transparent;
    OnCommand(ID_VIEW_ZOOM_IN, [this] { OnViewZoomIn(); }, transparent);
    OnUpdate(ID_VIEW_ZOOM_IN, AlwaysEnabled);
    OnCommand(ID_VIEW_ZOOM_OUT, [this] { OnViewZoomOut(); }, transparent);
    OnUpdate(ID_VIEW_ZOOM_OUT, AlwaysEnabled);
    OnCommand(ID_VIEW_ZOOM_PREVIOUS, [this] { OnViewZoomPrevious(); }, transparent);
    OnUpdate(ID_VIEW_ZOOM_PREVIOUS, [this](CCmdUI& ui) { ui.Enable(m_extents.HasPrevious()); });
    OnCommand(ID_VIEW_ZOOM_ALL, [this] { ZoomToExtents(); }, transparent);
    OnCommand(ID_GRID_ON_OFF, [this] { OnGridOnOff(); }, transparent);
    OnUpdate(ID_GRID_ON_OFF, [this](CCmdUI& ui) { ui.SetCheck(m_grid.GetShow() != 0); });
    OnCommand(ID_GRID_SIZE, [this] { OnGridSize(); }, transparent);

    OnCommand(ID_EDIT_UNDO, [this] { OnEditUndo(); });
    OnUpdate(ID_EDIT_UNDO, [this](CCmdUI& ui) { ui.Enable(m_doc.GetUndoManager().CanUndo()); });
    OnCommand(ID_EDIT_REDO, [this] { OnEditRedo(); });
    OnUpdate(ID_EDIT_REDO, [this](CCmdUI& ui) { ui.Enable(m_doc.GetUndoManager().CanRedo()); });
    OnCommand(ID_TOOLS_LOAD_PICTURE, [this] { OnToolsLoadPicture(); });
    OnUpdate(ID_TOOLS_LOAD_PICTURE, [this](CCmdUI& ui) { OnUpdateToolsLoadPicture(ui); });

    OnCommand(ID_FILE_PRINT, [this] { OnFilePrint(); });
    OnCommand(ID_FILE_PRINT_DIRECT, [this] { OnFilePrintDirect(); });
    OnCommand(ID_FILE_PRINT_PREVIEW, [this] { OnFilePrintPreview(); });
    RegisterSettingsCommands();
    OnCommand(ID_SETTINGS_SAVE_STANDARD_REFERENCES, [this] { OnSettingsSaveStandardReferences(); });
    RegisterInputCommands();
    RegisterSelectionCommands();
}

void CKestrovaView::LoadGridSettings()
{
    m_snaps.Clear();
    m_grid.Clear();
    // The show flag also serves as the default for the grid snap below.
    const int show = GetProfileInt(GRID_SECTION, SHOW_GRID, 0);
    m_grid.SetShow(show);
    // The profile accepts the spacings the Grid Settings dialog accepts.
    const auto spacing = [](const QString& entry) {
        return GetProfileDouble(GRID_SECTION, entry, CGridSettings::DEFAULT_SPACING, CGridSettings::MIN_SPACING,
                                CGridSettings::MAX_SPACING);
    };
    // The colour is stored as an int and cast back.
    m_grid.Set(COLORREF(GetProfileInt(GRID_SECTION, GRID_COLOR, int(CGridSettings::DEFAULT_COLOR))),
               spacing(SPACE_X), spacing(SPACE_Y));
    // A profile without a GridSnap entry turns snapping on exactly when the grid is shown.
    if (GetProfileInt(GRID_SECTION, GRID_SNAP, show) != 0)
        m_snaps.Set(SNAP_GRID, true, false);
}

void CKestrovaView::WriteGridSettings() const
{
    WriteProfileInt(GRID_SECTION, SHOW_GRID, m_grid.GetShow());
    WriteProfileInt(GRID_SECTION, GRID_COLOR, int(m_grid.GetColor()));
    WriteProfileDouble(GRID_SECTION, SPACE_X, m_grid.GetSpacingX());
    WriteProfileDouble(GRID_SECTION, SPACE_Y, m_grid.GetSpacingY());
    // A grid snap armed for one point only is no setting to keep.
    WriteProfileInt(GRID_SECTION, GRID_SNAP, m_snaps.IsFlagOn(SNAP_GRID) ? 1 : 0);
}

CLayer* CKestrovaView::GetCurrentLayer() const
{
    // An index outside the document's layers, for example -1, gives null.
    if (m_currentLayer < 0 || m_currentLayer >= m_doc.GetLayerCount())
        return nullptr;
    return m_doc.GetLayer(m_currentLayer);
}

int CKestrovaView::AddEntity(std::unique_ptr<CEntity> entity)
{
    const CLayer* layer = GetCurrentLayer();
    // Room is checked before the range test. On either refusal the entity is destroyed with its
    // unique_ptr when the function returns.
    if (!layer || !layer->CheckRoomFor(1))
        return 0;
    if (!IsEntityInCoordinateRange(*entity)) {
        ShowBeyondRange();
        return 0;
    }
    return AppendToCurrentLayer(std::move(entity));
}

int CKestrovaView::AppendToCurrentLayer(std::unique_ptr<CEntity> entity)
{
    // The current layer is dereferenced without a check, so callers must already know that it
    // exists and has room.
    const int count = GetCurrentLayer()->AddEntity(std::move(entity));
    m_doc.SetModifiedFlag();
    return count;
}

bool CKestrovaView::CheckRoomToReplace(const EntityPtrArray& old, qint64 added) const
{
    const CLayer* layer = GetCurrentLayer();
    if (layer == nullptr)
        return false;
    // Example: replacing three old entities, two of them on this layer, with one added needs room
    // for 1 - 2 = -1, so the layer shrinks.
    const auto leaving = std::count_if(old.begin(), old.end(), [layer](const CEntity* entity) {
        return entity->GetLayer() == layer;
    });
    return layer->CheckRoomFor(added - qint64(leaving));
}

void CKestrovaView::OnInitialUpdate()
{
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
        frame->showMaximized();
    m_currentLayer = m_doc.GetPartLayerIndex();
    // An empty document's extents are refused here, and the view falls back to DEFAULT_WINDOW.
    if (!m_extents.SetWindow(m_doc.GetExtents(), false))
        m_extents.SetWindow(DEFAULT_WINDOW, false);
    UpdateScrollBars();
    InvalidateAll();
    SetUpHoverTip();
    RefreshInputBarLayers(true);
}

void CKestrovaView::OnActivateView(bool activate)
{
    // Only activation switches to this document's curve tolerance; deactivation leaves it as it
    // is.
    if (activate)
        m_doc.ActivateCurveTolerance();
    RefreshInputBarLayers(activate);
}

QSize CKestrovaView::ClientSize() const { return viewport()->size(); }

const CBox2D& CKestrovaView::ShownWindow() const
{
    // Until the view shows a window of its own (construction), the default one.
    const CBox2D& window = m_extents.GetWindow();
    // Either side being too small counts as empty here: a window 1000 wide and 0 high shows
    // DEFAULT_WINDOW.
    const bool empty = window.GetWidth() <= CViewExtents::MIN_WINDOW_SIZE ||
                       window.GetHeight() <= CViewExtents::MIN_WINDOW_SIZE;
    return empty ? DEFAULT_WINDOW : window;
}

CViewMapping CKestrovaView::GetMapping() const { return CViewMapping::ForScreen(ShownWindow(), ClientSize()); }

CViewMapping CKestrovaView::OnPrepareDC(CDeviceContext& dc) const
{
    const CViewMapping mapping = GetMapping();
    mapping.Apply(dc);
    return mapping;
}

CPoint2D CKestrovaView::ClientToModel(const QPoint& pixel) const { return GetMapping().DeviceToModel(pixel); }

void CKestrovaView::SetZoomWindow(const CBox2D& box)
{
    m_extents.SetWindow(box, true);
    UpdateScrollBars();
    InvalidateAll();
}

void CKestrovaView::ZoomToExtents()
{
    // The extents are recalculated before the zoom, so it covers entities added since they were
    // last taken.
    m_extents.SetScrollPositions(0, 0);
    m_doc.RecalcExtents();
    SetZoomWindow(m_doc.GetExtents());
}

// Example: a window 1000 by 600 becomes 800 by 480 around the same centre.
void CKestrovaView::OnViewZoomIn() { SetZoomWindow(Grown(m_extents.GetWindow(), -ZOOM_STEP)); }

void CKestrovaView::OnViewZoomOut() { SetZoomWindow(Grown(m_extents.GetWindow(), ZOOM_STEP)); }

void CKestrovaView::OnViewZoomPrevious()
{
    CBox2D previous;
    // With no previous window stored, nothing changes.
    if (m_extents.GetPreviousWindow(previous))
        SetZoomWindow(previous);
}

void CKestrovaView::OnGridOnOff()
{
    m_grid.SetShow(m_grid.GetShow() != 0 ? 0 : 1);
    // The persistent grid snap follows the grid's visibility, on with it and off with it.
    m_snaps.Set(SNAP_GRID, m_grid.GetShow() != 0, false);
    InvalidateAll();
}

void CKestrovaView::OnSettingsSaveStandardReferences()
{
    CRefLibraryDlg dialog(g_refRectLibrary, this);
    dialog.exec();
}

void CKestrovaView::OnGridSize()
{
    CGridSettingsDlg dialog(this);
    dialog.m_show = m_grid.GetShow() != 0;
    dialog.m_spacingX = m_grid.GetSpacingX();
    dialog.m_spacingY = m_grid.GetSpacingY();
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_grid.SetShow(dialog.m_show ? 1 : 0);
    // The colour is kept because the dialog edits only the show flag and the spacings.
    m_grid.Set(m_grid.GetColor(), dialog.m_spacingX, dialog.m_spacingY);
    m_snaps.Set(SNAP_GRID, dialog.m_show, false);
    InvalidateAll();
}

void CKestrovaView::OnEditUndo()
{
    // Every undo or redo redraws the whole image, whatever it changed.
    m_doc.GetUndoManager().Undo();
    InvalidateAll();
}

void CKestrovaView::OnEditRedo()
{
    m_doc.GetUndoManager().Redo();
    InvalidateAll();
}

void CKestrovaView::UpdateScrollBars()
{
    const CViewMapping mapping = GetMapping();
    CDeviceContext dc;
    mapping.Apply(dc);
    IntRect client{0, 0, ClientSize().width(), ClientSize().height()};
    // After the conversion, client.right and client.top are the right and upper model edges of
    // what the screen shows.
    CScaledDC(dc).DeviceRectToModel(client);

    // A bar shows while the document reaches beyond that side of the client area; its
    // position tells where the window lies within the document.
    const CBox2D& extents = m_doc.GetExtents();
    const CBox2D& window = m_extents.GetWindow();
    // A bar shows only while the document reaches past the right or upper edge of the shown area;
    // showing space beyond its left or lower edge brings no bar.
    const bool horizontal = client.right < extents.xmax;
    const bool vertical = client.top < extents.ymax;
    const int h = horizontal ? ScrollPosition(window.xmin - extents.xmin, extents.GetWidth() - window.GetWidth()) : 0;
    // The vertical position is flipped and measured from y = 0 as OnVScroll maps it back. Example:
    // extents 600 high, window 300 high with ymin 150 gives 100 - 50 = 50; ymin 0 gives 100.
    const int v = vertical ? SCROLL_RANGE - ScrollPosition(window.ymin, extents.GetHeight() - window.GetHeight()) : 0;
    m_extents.SetScrollPositions(h, v);

    // Held over the policy and value changes so that valueChanged and the resize a bar causes when
    // it appears do not move the window again.
    m_settingScrollBars = true;
    setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    horizontalScrollBar()->setValue(h);
    verticalScrollBar()->setValue(v);
    m_settingScrollBars = false;
}

void CKestrovaView::OnVScroll(int position)
{
    if (m_settingScrollBars)
        return;
    // Position 0 puts the window's upper edge at the document's height, 100 its lower
    // edge at 0.
    m_extents.SetScrollPositions(m_extents.GetHorizontalPosition(), position);
    const CBox2D& window = m_extents.GetWindow();
    const double h = window.GetHeight();
    // Example: document height 600, window height 200 and position 25 give trunc(400 * 75 * 0.01)
    // = 300, so the window runs from 300 to 500; position 100 puts its lower edge at 0.
    const double bottom = std::trunc((m_doc.GetExtents().GetHeight() - h) * (SCROLL_RANGE - position) * 0.01);
    m_extents.SetWindow(CBox2D(window.xmin, bottom, window.xmax, bottom + h), false);
    InvalidateAll();
}

void CKestrovaView::OnHScroll(int position)
{
    if (m_settingScrollBars)
        return;
    // Position 0 puts the window's left edge at the document's left edge, 100 its right
    // edge at the document's right edge.
    m_extents.SetScrollPositions(position, m_extents.GetVerticalPosition());
    const CBox2D& extents = m_doc.GetExtents();
    const CBox2D& window = m_extents.GetWindow();
    const double w = window.GetWidth();
    // Example: extents from 0 and 1000 wide, a window 400 wide and position 50 give a left edge of
    // 300.
    const double left = std::trunc(extents.xmin + (extents.GetWidth() - w) * position * 0.01);
    m_extents.SetWindow(CBox2D(left, window.ymin, left + w, window.ymax), false);
    InvalidateAll();
}

void CKestrovaView::OnDraw(QPainter& painter, CDeviceContext& dc, bool printing)
{
    // The grid is left off printed pages.
    if (!printing)
        DrawGrid(dc);
    // The origin label stands on an opaque white box, as text does by default.
    const QPoint origin = dc.LPtoDP(QPoint(0, 0));
    const QFontMetrics metrics(QFont(), painter.device());
    painter.fillRect(QRect(origin, QSize(metrics.horizontalAdvance(ORIGIN_LABEL), metrics.height())), Qt::white);
    CScaledDC(dc).TextOut(0.0, 0.0, ORIGIN_LABEL);
    // The layers are drawn last, over the grid and the origin label.
    m_doc.DrawLayers(dc);
}

void CKestrovaView::DrawGrid(CDeviceContext& dc) const
{
    if (m_grid.GetShow() == 0)
        return;
    CScaledDC scaled(dc);
    IntRect client{0, 0, ClientSize().width(), ClientSize().height()};
    scaled.DeviceRectToModel(client);
    const double sx = m_grid.GetSpacingX();
    const double sy = m_grid.GetSpacingY();
    const QSize step = scaled.PointToDevice(CPoint2D(sx, sy));
    // Tested on the device size of one spacing, so a zoomed-out view does not set a pixel for
    // every grid point.
    if (step.width() < MIN_GRID_PIXELS || step.height() < MIN_GRID_PIXELS)
        return;
    // Rounds toward zero to a multiple of the spacing: with spacing 10, a left edge of 23 gives 20
    // and -23 gives -20. The loops then step by one spacing each until they pass the right and
    // upper edges.
    const double x0 = sx * std::trunc(client.left / sx);
    const double y0 = sy * std::trunc(client.bottom / sy);
    for (double x = x0; x < client.right; x += sx) {
        for (double y = y0; y < client.top; y += sy)
            scaled.SetPixel(x, y, m_grid.GetColor());
    }
}

void CKestrovaView::RenderImage()
{
    // A new image is allocated only when the viewport size has changed.
    if (m_image.size() != ClientSize())
        m_image = QImage(ClientSize(), QImage::Format_RGB32);
    m_image.fill(Qt::black);
    QPainter painter(&m_image);
    CDeviceContext dc(&painter);
    OnPrepareDC(dc);
    OnDraw(painter, dc, false);
    m_imageValid = true;
    // A new generation tells rubber bands that their earlier figures went with the old image.
    ++m_imageGeneration;
}

const QImage& CKestrovaView::GetImage()
{
    if (!m_imageValid || m_image.size() != ClientSize())
        RenderImage();
    return m_image;
}

void CKestrovaView::DrawXor(const std::function<void(CDeviceContext&)>& draw)
{
    // Renders first when the image is stale, so the exclusive-or lands on the current drawing;
    // only the viewport is then updated, and nothing is rendered again.
    GetImage();
    QPainter painter(&m_image);
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    CDeviceContext dc(&painter);
    OnPrepareDC(dc);
    draw(dc);
    viewport()->update();
}

void CKestrovaView::InvalidateAll()
{
    // Only marks the image stale. The render happens at the next paint through GetImage, so
    // several calls before one paint cost a single render.
    m_imageValid = false;
    viewport()->update();
}

void CKestrovaView::paintEvent(QPaintEvent*)
{
    const QImage& image = GetImage();
    QPainter(viewport()).drawImage(0, 0, image);
}

void CKestrovaView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // Skipped while the view sets its own bars, but the image is always invalidated because the
    // size changed.
    if (!m_settingScrollBars)
        UpdateScrollBars();
    InvalidateAll();
}

void CKestrovaView::wheelEvent(QWheelEvent* event)
{
    ZoomByWheel(event->angleDelta().y());
    // The base class's wheel handling is not called, so the wheel zooms instead of scrolling.
    event->accept();
}

// A delta of 0, as from a purely horizontal wheel turn, zooms in.
void CKestrovaView::ZoomByWheel(int delta)
{
    // One step per turn, whatever its size.
    if (delta < 0)
        OnViewZoomOut();
    else
        OnViewZoomIn();
}

bool CKestrovaView::Print(QPrinter& printer)
{
    QPainter painter;
    // When the printer cannot be started, the user sees the message and nothing is drawn.
    if (!painter.begin(&printer)) {
        ShowMessage(IDP_FAILED_TO_START_PRINT);
        return false;
    }
    PrintPage(painter);
    painter.end();
    return true;
}

CViewMapping CKestrovaView::GetPrintMapping(const QSize& page) const
{
    // A drawing without extents shows the window the screen shows.
    const CBox2D& extents = m_doc.GetExtents();
    // Both sides must be tiny here: a single horizontal line, 0 high but with width, prints fitted
    // to its own extents.
    const bool empty = extents.GetWidth() <= CViewExtents::MIN_WINDOW_SIZE &&
                       extents.GetHeight() <= CViewExtents::MIN_WINDOW_SIZE;
    return CViewMapping::ForPrinter(empty ? ShownWindow() : extents, page);
}

void CKestrovaView::PrintPage(QPainter& painter)
{
    // The page shows everything drawn since the extents were last taken.
    m_doc.RecalcExtents();
    const QPaintDevice& page = *painter.device();
    CDeviceContext dc(&painter);
    // The mapping fits the drawing to the page device's size in pixels.
    GetPrintMapping(QSize(page.width(), page.height())).Apply(dc);
    OnDraw(painter, dc, true);
}

void CKestrovaView::OnFilePrint()
{
    // The dialog edits the program's shared printer, which Print then uses.
    QPrintDialog dialog(&GetAppPrinter(), this);
    dialog.setObjectName(QStringLiteral("PrintDialog"));
    if (dialog.exec() == QDialog::Accepted)
        Print(GetAppPrinter());
}

// Prints on the shared printer as it is set, with no dialog.
void CKestrovaView::OnFilePrintDirect() { Print(GetAppPrinter()); }

void CKestrovaView::OnFilePrintPreview()
{
    QPrintPreviewDialog preview(&GetAppPrinter(), this);
    preview.setObjectName(QStringLiteral("PrintPreview"));
    // The preview asks for a page on its own printer each time it renders, and Print opens and
    // closes a painter on it each time.
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* printer) { Print(*printer); });
    preview.exec();
}
