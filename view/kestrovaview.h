#pragma once

#include "document/docview.h"
#include "entities/entity.h"
#include "geometry/box2d.h"
#include "geometry/curve2d.h"
#include "geometry/point2d.h"
#include "view/commandtable.h"
#include "view/commandtarget.h"
#include "view/gridsettings.h"
#include "view/bands/rubberband.h"
#include "view/snaps/snapsettings.h"
#include "view/viewextents.h"
#include "view/viewmapping.h"

#include <QAbstractScrollArea>
#include <QImage>
#include <QString>
#include <QStringList>

#include <array>

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

class CContour2D;
class CCurve2D;
enum class CornerFault;
struct CFilterCondition;
class CDeviceContext;
class CEntSymbol;
class CEventLoopInput;
class CInputRequest;
struct InputEvent;
class IInputSource;
class CEntity;
class CInfoTip;
class CInputBar;
class CKestrovaDoc;
class CLayer;
class CRubberBand;
class CPickedSegment;
class CPointChainBand;
class CSnapCandidate;
class QPainter;
class QPrinter;

// What the point input is waiting for.
inline constexpr int INPUT_NONE = 0;
inline constexpr int INPUT_POINT = -1;
inline constexpr int INPUT_DISTANCE = -2;
inline constexpr int INPUT_ANGLE = -3;

// The drawing view of a job: one window onto the drawing, with its own zoom window, grid,
// snaps and current layer. It paints into an off-screen image (black background, grid
// points, the origin label, the document's layers) and shows that image, so that rubber
// bands can draw on it with exclusive-or without repainting the drawing.
class CKestrovaView : public QAbstractScrollArea, public CDocView, public CCommandTarget {
    Q_OBJECT

public:
    // The window every view falls back on while it has no zoom window of its own (a job
    // without entities has all-zero extents, which no zoom accepts).
    static constexpr CBox2D DEFAULT_WINDOW{0.0, 0.0, 1000.0, 600.0};

    // Attaches itself to the document, which must outlive it. Loads the grid settings
    // from the profile.
    explicit CKestrovaView(CKestrovaDoc& doc, QWidget* parent = nullptr);
    // Writes the grid settings to the profile.
    ~CKestrovaView() override;

    CKestrovaDoc* GetDocument() const { return &m_doc; }
    // Views are numbered from 1 in the order they are made; the number tags the
    // selections the view makes.
    int GetSerialNumber() const { return m_serialNumber; }

    // The layer new entities go to.
    int GetCurrentLayerIndex() const override { return m_currentLayer; }
    void SetCurrentLayerIndex(int index) { m_currentLayer = index; }
    CLayer* GetCurrentLayer() const;
    // Appends the entity to the current layer and marks the job modified; answers the
    // layer's new entity count. A full layer takes nothing: the user is told, the entity
    // is dropped and 0 answered (see CLayer::CheckRoomFor), and so is one that reaches
    // beyond the range of coordinates.
    int AddEntity(std::unique_ptr<CEntity> entity);
    // Whether the current layer can take added entities in place of the old ones (the
    // user is told when it cannot): only the old entities that lie on it make room there
    // (the others' layers only lose entities). False without a current layer.
    bool CheckRoomToReplace(const EntityPtrArray& old, qint64 added) const;

    const CGridSettings& GetGridSettings() const { return m_grid; }
    CSnapSettings& GetSnapSettings() { return m_snaps; }
    const CViewExtents& GetViewExtents() const { return m_extents; }
    int GetInputRequest() const { return m_inputRequest; }
    // The cursor follows what the view waits for (an armed snap shows only in a request).
    void SetInputRequest(int request)
    {
        m_inputRequest = request;
        UpdateCursor();
    }

    // After the view was placed in its frame: maximises the frame, makes "Part" the
    // current layer and shows the document's extents.
    void OnInitialUpdate();
    // The frame's activation changed.
    void OnActivateView(bool activate);

    // The mapping of the current zoom window onto the client area, applied to the
    // device context (with the screen's draw scale).
    CViewMapping OnPrepareDC(CDeviceContext& dc) const;
    CViewMapping GetMapping() const;
    // The model point of a client-area pixel.
    CPoint2D ClientToModel(const QPoint& pixel) const;

    // Zooming. Every change of the window goes through SetZoomWindow, which ignores a box
    // of width or height 1.99 or less and keeps the window it replaces as the previous
    // one.
    void SetZoomWindow(const CBox2D& box);
    void ZoomToExtents();
    void OnViewZoomIn();
    void OnViewZoomOut();
    void OnViewZoomPrevious();
    void OnGridOnOff();
    void OnGridSize();
    // The Reference Library dialog on the program's library.
    void OnSettingsSaveStandardReferences();
    void OnEditUndo();
    void OnEditRedo();

    // Load a Picture: after the job's General Information dialog, asks for a picture
    // file and puts its picture (the undistorted copy while a camera calibration is
    // loaded) on the picture layer, zoomed to fit. Cancel in either dialog, or a picture
    // that cannot be read or undistorted (reported), leaves the job without an undo step.
    void OnToolsLoadPicture();
    // Enabled while the picture layer holds no picture.
    void OnUpdateToolsLoadPicture(CCmdUI& ui) const;

    // Edit Layers: the Edit Layer dialog on the job's layers, as one undo step when it
    // changed any; the view's current layer falls back to "Part" when it was deleted.
    void OnSettingsEditLayers();
    // Unit Setting: the Select Unit dialog; the view redraws when a unit changed.
    void OnSettingsUnitSetting();

    // Printing: the drawing without the grid, the document's extents (taken afresh)
    // fitted to the printable area of the page. Shows the failure and answers false when the printer
    // cannot be started.
    bool Print(QPrinter& printer);
    // The print mapping onto a printable area of that size in device pixels.
    CViewMapping GetPrintMapping(const QSize& page) const;
    // Draws the page on a painter that is active on the printer (or any paint device
    // standing for its printable area).
    void PrintPage(QPainter& painter);
    void OnFilePrint();
    void OnFilePrintDirect();
    void OnFilePrintPreview();

    // Drawing into a prepared device context; the painter is the one behind it.
    void OnDraw(QPainter& painter, CDeviceContext& dc, bool printing);
    // The grid points: single pixels at the multiples of the spacing, only when the
    // spacing is 5 pixels or more in both directions.
    void DrawGrid(CDeviceContext& dc) const;

    // The off-screen image as the window shows it (rendered first when out of date).
    const QImage& GetImage();
    // Draws on the off-screen image with exclusive-or, so that drawing the same again
    // takes it away, and shows the result without repainting the drawing.
    void DrawXor(const std::function<void(CDeviceContext&)>& draw);

    // Point input. Each request waits, inside the command handler that makes it, until the
    // user gives what it asks for; the status tells how it ended (POINT_... in
    // view/input/pointinput.h). A band, when given, follows the snapped cursor.
    // One point; false when cancelled. True with POINT_FINISH ends an N-point command.
    bool GetPoint(CPoint2D& point, CRubberBand* band, int& status, int mode = 1);
    // A press and a release; false when cancelled.
    bool GetDragPoints(CPoint2D& first, CPoint2D& second, CRubberBand* band, int& status);
    // A distance or an angle (degrees) from two points, or typed into the Input Bar; the
    // first point is asked for unless given.
    bool GetDistanceInput(double& distance, CPoint2D& first, CPoint2D& second, const CPoint2D* givenFirst,
                          CRubberBand* band, int& status);
    bool GetAngleInput(double& angle, CPoint2D& first, CPoint2D& second, const CPoint2D* givenFirst,
                       CRubberBand* band, int& status);
    // The current layer's entity nearest to a picked point (of that kind, 0 for any), or
    // null when the pick was cancelled or finished.
    CEntity* PickEntity(CPoint2D* point, int kindFilter);
    // The Input Bar's OK: the waiting request takes the typed values.
    void SubmitInputBar();

    // Snapping: the point becomes the nearest snap candidate of the kinds that are on
    // (see view/snaps/viewsnap.cpp).
    void SnapPoint(CPoint2D& point, const CPoint2D* base);

    // Snaps, the cursor and the current layer (view/snaps/viewsnap.cpp, view/viewcursor.cpp,
    // view/commands/layers.cpp).
    // The grid point and the ortho point as candidates of the snap.
    void SnapToGrid(CSnapCandidate& candidate) const;
    void ApplyOrtho(CSnapCandidate& candidate) const;
    // The snap commands: while a request waits, arms the kind for the next point (or
    // disarms it when it is on); otherwise switches the kind's persistent flag.
    void ToggleSnap(int kind);
    // A click used the armed one-shot snap up.
    void DisarmSnap();
    // The command's check mark: whether the kind is on.
    void UpdateSnapUI(CCmdUI& ui, int kind) const;
    // Snap Grid also stores the grid settings with the persistent grid snap flag.
    void OnGridSnap();
    void OnUpdateGridSnap(CCmdUI& ui) const;
    // Ortho and the snap commands, each ToggleSnap of its kind; their update handlers
    // check them while the kind is on.
    void OnSettingsOrtho();
    void OnUpdateSettingsOrtho(CCmdUI& ui) const;
    void OnSnapPoint();
    void OnUpdateSnapPoint(CCmdUI& ui) const;
    void OnSnapEndpoint();
    void OnUpdateSnapEndpoint(CCmdUI& ui) const;
    void OnSnapMidpoint();
    void OnUpdateSnapMidpoint(CCmdUI& ui) const;
    void OnSnapCentre();
    void OnUpdateSnapCentre(CCmdUI& ui) const;
    void OnSnapPerpendicular();
    void OnUpdateSnapPerpendicular(CCmdUI& ui) const;
    void OnSnapIntersection();
    void OnUpdateSnapIntersection(CCmdUI& ui) const;
    // The cursor of the armed snap, when it has one; false leaves the cursor as it is.
    bool GetSnapCursor(int& cursor) const;
    // The cursor resource the view shows: the running command's, replaced by the armed
    // snap's while a request waits; 0 for the default cursor.
    int GetCursorResource() const;
    // Shows that cursor; called whenever the running command, the request or the armed
    // snap changes.
    void UpdateCursor();
    // Makes the named layer current (shown, and unlocked when the user agrees); false
    // when it is current already or no layer has that name.
    bool SelectCurrentLayer(const QString& name);

    // Ellipse, Polygon, Spline and Trace (view/commands/shapes.cpp).
    // A polygon has from 4 to 1000 sides; other counts are refused with a message.
    static constexpr int MIN_POLYGON_SIDES = 4;
    static constexpr int MAX_POLYGON_SIDES = 1000;
    void OnInsertEllipse();
    void OnInsertPolygon();
    void OnInsertSpline();
    void OnInsertTrace();
    // Enabled while the edge layer holds entities.
    void OnUpdateInsertTrace(CCmdUI& ui) const;
    // Clicked points joined into a chain: the first point, then points until the right
    // button (its point is the last) or Esc; C gives the first point again, which closes
    // the chain. A point equal to the one before is left out. False when the first point
    // was not given.
    bool CollectPointChain(std::vector<CPoint2D>& points);
    // Goes on adding points that differ from the last; false when Esc ended it.
    bool ContinuePointChain(CPointChainBand& band, std::vector<CPoint2D>& points);

    // The reference points and the reference rectangle (view/commands/reference.cpp).
    // Picks corner 0 to 3 (top-left, bottom-left, bottom-right, top-right) under its own
    // command index; Auto Detect asks for all four in turn.
    void OnReferencesSelectPoint(int corner);
    void PickReferencePoint(int corner);
    void OnReferencesAutoDetect();
    // Enabled until the picture has been rectified.
    void OnUpdateReferencesSelectPoint(CCmdUI& ui) const;
    // With four corners in order: the Set Reference Rectangle dialog, then the picture
    // rectified to the chosen size and shown whole.
    void OnReferencesSetRectangleSize();
    void OnUpdateReferencesSetRectangleSize(CCmdUI& ui) const;

    // The Modify commands on this view's selection, and the two Insert commands that work
    // on it (view/commands/modifyselection.cpp, modifyoutline.cpp, modifyentity.cpp).
    // How many entities this view has selected, appended to the array in layer order.
    int GetSelection(EntityPtrArray* selected) const;
    void OnUpdateNeedSelection(CCmdUI& ui) const;
    void OnUpdateNeedSingleSelection(CCmdUI& ui) const;
    void OnModifyMove();
    void OnModifyRotate();
    void OnUpdateModifyRotate(CCmdUI& ui) const;
    void OnModifyScale();
    void OnModifyMirrorAboutXAxis();
    void OnModifyMirrorAboutYAxis();
    void OnEditDelete();
    void OnModifyExplode();
    void OnInsertMakeEnclosingRectangle();
    void OnInsertCutStartPoint();
    // Exactly one entity selected, a closed polyline of the current layer.
    void OnUpdateInsertCutStartPoint(CCmdUI& ui) const;
    void OnModifyEntity();
    // The Modify commands that cut, extend, round, join and smooth outlines
    // (view/commands/trim.cpp, view/commands/corners.cpp,
    // view/commands/smooth.cpp). Each is one undo step; one that cannot do its edit
    // leaves the drawing as it was.
    // Break: the selection loses what lies between two points.
    void OnModifyBreak();
    // Trim and Extend: the one selected entity is the boundary; the entities picked
    // after it are cut back to it or grown up to it until the pick is cancelled.
    void OnModifyTrim();
    void OnModifyExtend();
    // Fillet and Chamfer round or bevel the corner between the free ends of two picked
    // entities with the remembered distance, shown and edited in the Input Bar's R field.
    // Picks that make no corner are told what to pick, and new picks are waited for.
    void OnModifyFillet();
    void OnModifyChamfer();
    void RunCornerCommand(bool fillet);
    // The rounding through a clicked point between two picked entities, as Fillet.
    void OnFilletThroughPoint();
    // Joins the current layer's selected (or, with at most one selected, all) lines,
    // arcs, polylines and splines into one closed outline.
    void OnModifyAutoCorner();
    // Smooths the one selected polyline.
    void OnModifySmoothCurve();
    // Only while exactly one entity is selected and it is a polyline.
    void OnUpdateModifySmoothCurve(CCmdUI& ui) const;
    // A smoothed copy of the section of the nearest edge polyline between two picks,
    // through a third.
    void OnSmoothEdgeSection();
    // Only while the vector layer holds edges.
    void OnUpdateSmoothEdgeSection(CCmdUI& ui) const;
    // The fillet radius and chamfer distance the corner commands share (millimetres).
    static constexpr double DEFAULT_CORNER_DISTANCE = 50.0;
    static double GetCornerDistance();
    static void SetCornerDistance(double distance);

    // Properties and Filter (view/commands/properties.cpp).
    // Properties: the Edit Properties dialog on the selection, as one undo step; the
    // selection is cleared afterwards, whichever way the dialog ended.
    void OnModifyProperties();
    void OnUpdateModifyProperties(CCmdUI& ui) const;
    // Filter: the Filter Selection dialog; Add selects the entities it describes, Remove
    // deselects them, Close and Escape leave the selection alone.
    void OnModifyFilter();
    // Selects (or deselects) the entities of the layers (indices in the job), when visible
    // and pickable, whose kinds the type names give and which the conditions accept.
    void ApplyFilter(std::span<const int> layerIndices, const QStringList& typeNames,
                     std::span<const CFilterCondition> conditions, bool select);

private:
    void RegisterSnapCommands();
    void RegisterShapeCommands();
    void RegisterReferenceCommands();
    void RegisterModifyCommands();
    void RegisterEditCommands();
    // A change of entities on a locked layer is refused with a message that names the
    // layer (view/commands/layers.cpp). Each answers whether it refused: the entity, or
    // one of the selected entities, lies on a locked layer; the caller then changes nothing.
    static void ShowLayerLocked(const CLayer& layer);
    static bool RefuseLockedEntity(const CEntity& entity);
    bool RefuseLockedSelection() const;
    // A change that would carry entities beyond the range of coordinates is refused with a
    // message (view/commands/modifyselection.cpp); each answers whether it refused, the
    // caller then changing nothing. map carries a point as the change would.
    static void ShowBeyondRange();
    static bool RefuseBeyondRange(const EntityPtrArray& entities, const std::function<CPoint2D(const CPoint2D&)>& map);
    bool RefuseSelectionBeyondRange(const std::function<CPoint2D(const CPoint2D&)>& map) const;
    static bool RefuseMoveBeyondRange(const EntityPtrArray& entities, double dx, double dy);
    // The corner commands' shared steps (view/commands/corners.cpp).
    // The two different entities a corner is made between and where each was picked.
    struct CornerPicks {
        CEntity* first = nullptr;
        CPoint2D firstPick;
        CEntity* second = nullptr;
        CPoint2D secondPick;
    };
    // Asks for the two entities with nothing else selected, the first shown selected while
    // the second is asked for; a second pick of the first entity is told and the second
    // asked for again. False when a pick is cancelled or finished.
    bool PickCornerEntities(CornerPicks& picks);
    // How a try at a corner ended: made, refused for good (a locked or full layer), or
    // refused with a message that tells the user what to pick instead.
    enum class CornerOutcome { Made, Refused, PickAgain };
    // The maker makes the corner on working copies of the picked segments, or answers
    // null and why; where no corner is made the user is told why: on a locked layer and
    // for a chain the corner would part by MakeCorner, else by the refusal, given the
    // maker's fault, or NotLines when a picked entity has no segment.
    using CornerMaker = std::function<std::unique_ptr<CEntity>(CCurve2D&, CCurve2D&, CornerFault&)>;
    using CornerRefusal = std::function<void(CornerFault)>;
    CornerOutcome MakeCorner(const CornerPicks& picks, const CornerMaker& makeCorner, const CornerRefusal& explain);
    // Deletes the old entity and puts the replacement on the current layer, whose room
    // the caller checked before the command changed anything.
    void ReplacePickedEntity(std::unique_ptr<CEntity> replacement, CEntity& old);
    // Appends the entity to the current layer, whose room the caller checked, and marks
    // the job modified; answers the layer's new entity count.
    int AppendToCurrentLayer(std::unique_ptr<CEntity> entity);
    // The segment of the picked entity that a corner is made at (see CPickedSegment);
    // null when the entity has none there.
    static std::unique_ptr<CPickedSegment> GetPickedSegment(CEntity& entity, const CPoint2D& pick);
    // Auto Corner's candidates: the selected entities on the layer that are lines or arcs
    // of some length (no full circle), polylines or splines.
    EntityPtrArray CollectAutoCornerEntities(const CLayer& layer, std::uint16_t tag) const;
    // Copies of the candidates' segments in order; a spline gives those of its chain
    // simplified at the job's curve tolerance.
    CurveArray CollectAutoCornerSegments(const EntityPtrArray& candidates) const;
    bool PickThreePoints(CPoint2D& first, CPoint2D& second, CPoint2D& third);
    // The first of the entities selected in this view, or null.
    CEntity* GetFirstSelected() const;
    void RegisterPropertyCommands();

public:
    // The six Input Bar texts stored by its last OK: X, Y, Dx, Dy, R, O.
    std::array<QString, 6> GetInputBarFields() const;

    // The Input Bar and the hover tip (view/input/viewinputbar.cpp, view/viewhovertip.cpp).
    // The main window's Input Bar, or null.
    CInputBar* GetInputBar() const;
    // Fills the Input Bar's layer list and selects the current layer, or empties it.
    void RefreshInputBarLayers(bool fill);
    // The tip that shows what lies under the resting mouse; null before the initial update.
    CInfoTip* GetHoverTip() const { return m_hoverTip; }

    // Point input: the loops, typed values, the input source and the commands that ask
    // for points themselves (view/input/pointinput.cpp, view/commands/zoom.cpp,
    // view/commands/inquire.cpp).
    // The loops behind the requests; false when cancelled.
    bool RunPointInputLoop(CPoint2D& point, CRubberBand* band, int& status, int mode = 1);
    bool RunDragInputLoop(CPoint2D& first, CPoint2D& second, CRubberBand* band, int& status);
    // The point, distance or angle from the submitted Input Bar texts. False, after a
    // message, when the texts give none; the request then goes on waiting.
    bool ApplyTypedPoint(CPoint2D& point, const CPoint2D* base);
    bool ReadTypedDistance(double& dx, double& dy, double& distance);
    bool ReadTypedAngle(double& angle);
    // The Input Bar's OK with these texts: taken only while a request waits for a point,
    // distance or angle, and, while a command's prompt is shown, only when they hold what
    // that request reads (else they are the command's value). The plain SubmitInputBar
    // submits the bar's stored texts.
    void SubmitInputBar(const std::array<QString, 6>& fields);
    // A key typed outside the view (in the Input Bar) for the waiting request; the view
    // takes the focus back.
    void PostRequestKey(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Where requests take their events from; null gives back the program's own (the
    // view's window events in a nested event loop per request).
    void SetInputSource(IInputSource* source);
    // True while a request of this view waits.
    bool IsWaitingForInput() const { return m_requestDepth > 0; }
    // Cancels every request of this view that waits, and any the unwinding commands start,
    // then runs afterwards once control is back in the event loop (closing the window).
    void CancelInput(std::function<void()> afterwards);
    // Marks a reference point stored with R on the window (a small circle).
    void MarkReferencePoint(const CPoint2D& point);
    // Zoom Window, Pan, zoom at the cursor (F5: a 100 mm square around it) and the wheel.
    void OnViewZoomWindow();
    void OnViewPan();
    void OnViewZoomAtCursor();
    void ZoomAtPoint(const CPoint2D& point);
    void ZoomByWheel(int delta);
    // Inquire Distance: two points, then the report of their distance.
    void OnToolsInquireDistance();

    // Drawing commands of the Insert menu (view/commands/draw.cpp, view/commands/arcs.cpp,
    // view/commands/chains.cpp). Each adds at most one entity to the current layer, as
    // one undo step, and ends when a point request is cancelled.
    void OnInsertMarker();
    void OnInsertLine();
    void OnInsertRectangle();
    void OnInsertLineNPoints();
    void OnInsertArc3Points();
    void OnInsertCircle3Points();
    void OnInsertCircleCenterRadius();
    void OnInsertArcNPoints();
    void OnInsertCircleNPoints();
    void OnInsertFreeHand();
    // A line between the two points goes to the current layer; the job is marked modified
    // and the view redrawn.
    void AddLineEntity(const CPoint2D& start, const CPoint2D& end);
    // The closed rectangle with opposite corners a and b: four lines counter-clockwise from
    // the lower-left corner.
    static std::unique_ptr<CContour2D> MakeRectangleContour(const CPoint2D& a, const CPoint2D& b);

    // Selection and the commands that work on it (view/commands/selection.cpp,
    // view/commands/clipboard.cpp, view/commands/symbols.cpp, view/commands/array.cpp, view/commands/text.cpp).
    // The tag of the selections this view makes.
    std::uint16_t GetViewTag() const { return std::uint16_t(m_serialNumber); }
    // How many entities of the job this view has selected.
    int GetSelectedCount() const;
    // Takes this view's selection off every entity of the job, and redraws.
    void DeselectAll();
    void OnEditSelectAll();
    void OnEditDeselectAll();
    // Window Pick: the entities inside a dragged window toggle their selection.
    void OnEditWindowPick();
    // The context menu's commands, as the selection and the clipboard file leave them.
    std::vector<CCmdUI> GetContextMenuStates() const;
    // Cut, Copy and Paste through the clipboard file, which all jobs share. Paste places
    // what the file holds, deselecting everything else first; a file that cannot be read
    // is reported and leaves no undo step.
    // The copy fails (reported; false) when the file cannot be written, and then Cut
    // deletes nothing. Cut of a selection with an entity on a locked layer, and Paste on a
    // locked current layer, are refused with a message that names the layer.
    bool CopySelectionToClipboardFile();
    void OnEditCut();
    void OnEditCopy();
    void OnEditPaste();
    bool CanPaste() const;
    void OnUpdateEditPaste(CCmdUI& ui) const;
    // Save as Symbol: the outlines of the selection become a symbol file of a group folder
    // under the Symbol folder, about a base point the user picks.
    void OnInsertSaveAsSymbol();
    // Symbols: places symbols chosen from the library until the dialog is cancelled.
    void OnInsertSymbols();
    // Lets the user place the symbol (its base point follows the cursor); false when
    // the placement was cancelled or finished.
    bool PlaceSymbol(CEntSymbol& symbol);
    // Array: copies of the selection in columns along x and rows along y.
    void OnModifyArray();
    // Shift the group to a point: every entity moves so that the lower-left corner of
    // the job's extents lands on a picked point; refused, before it asks, while a layer
    // whose entities would move is locked.
    void OnModifyShiftGroup();
    // Text: places labels typed in the label dialog until it is closed.
    void OnInsertText();
    // Only while nothing is selected.
    void OnUpdateInsertText(CCmdUI& ui) const;
    // Whether Ctrl was held with the last input: after a placement Text and Symbols then
    // place the same again without the dialog (a cancelled placement brings the dialog
    // back all the same, so that a held Ctrl never keeps the command from ending).
    static bool IsControlHeld();

    // Writes the grid settings and the grid snap to the profile.
    void WriteGridSettings() const;

    // CDocView
    void InvalidateAll() override;
    // The current layer stays current across a restore or a layer edit: the same layer
    // when it is still there, else the layer of the same name, else "Part".
    void OnLayersChanging() override;
    void OnLayersChanged() override;
    // An undo step gives back the layer that was current when it was taken.
    void RestoreCurrentLayer(int index) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    // Outside requests and drags, feeds the hover tip.
    void mouseMoveEvent(QMouseEvent* event) override;
    // Outside commands: click selection (Ctrl adds) and the drag-move of one selected
    // entity.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    // Esc during a drag-move, before the window's Esc shortcut sees it.
    bool event(QEvent* event) override;

private:
    void RegisterDrawingCommands();
    // One point for a drawing command: false when the request was cancelled or ended with
    // the right button.
    bool AskForPoint(CPoint2D& point, CRubberBand* band);
    void DrawArcOrCircle3Points(bool fullCircle);
    void DrawArcOrCircleNPoints(bool fullCircle);

private:
    void RegisterCommands();
    void RegisterSettingsCommands();
    void LoadGridSettings();
    void RenderImage();
    void UpdateScrollBars();
    void OnHScroll(int position);
    void OnVScroll(int position);
    QSize ClientSize() const;
    const CBox2D& ShownWindow() const;

    CKestrovaDoc& m_doc;
    int m_serialNumber;
    CSnapSettings m_snaps;
    CGridSettings m_grid;
    CViewExtents m_extents;
    int m_currentLayer = 0;
    // The current layer as OnLayersChanging found it.
    std::uint64_t m_currentLayerIdentity = 0;
    QString m_currentLayerName;
    int m_inputRequest = INPUT_NONE;

    QImage m_image;
    bool m_imageValid = false;
    // Set while the view itself moves the scroll bars.
    bool m_settingScrollBars = false;

    // The hover tip: made at the initial update, a child window of the drawing area.
    void SetUpHoverTip();
    // The text for the point under the cursor: the properties of the current layer's
    // nearest entity, or the point's coordinates.
    QString HoverText(const QPoint& pixel) const;
    CInfoTip* m_hoverTip = nullptr;

    // Rubber bands (view/viewbands.cpp). Every render of the off-screen image starts a new
    // generation and wipes whatever bands drew on the image before; a band compares the
    // generation it drew on with the current one before it erases its figure.
public:
    quint64 GetImageGeneration() const { return m_imageGeneration; }
    // Draws on the off-screen image as it is (not exclusive-or); it stays until the next
    // render.
    void DrawOver(const std::function<void(CDeviceContext&)>& draw);

private:
    quint64 m_imageGeneration = 0;

    // Selection (view/commands/selection.cpp).
    void RegisterSelectionCommands();
    // Drags the drag-move band to the cursor; false when no drag-move is under way.
    bool DragSelectionTo(const QPoint& pixel);
    // Ends the drag-move under way without moving anything; the entity stays selected.
    void CancelSelectionDrag();
    // Ends the drag-move of an entity on a locked layer with the message that names the
    // layer, once the cursor has left the press point; its figure never moves, and the
    // entity stays selected. False for an entity that can be moved.
    bool RefuseLockedDrag(const CPoint2D& cursor);
    // A possible drag-move of the one selected entity, from the press of the left button
    // to its release. Its band keeps the entity, so while it lasts input is held: no
    // command that changes the drawing runs.
    struct SelectionDrag {
        SelectionDrag(CEntity& entity, std::unique_ptr<CRubberBand> band) : entity(entity), band(std::move(band)) {}
        CEntity& entity;
        std::unique_ptr<CRubberBand> band;
        InputHold hold;
    };
    // The press point of the left button, and the drag-move under way.
    CPoint2D m_pressPoint;
    std::unique_ptr<SelectionDrag> m_drag;

    // Point input.
    void RegisterInputCommands();
    IInputSource& InputSource();
    // Feeds the request until it ends; the outermost request starts with no text left over
    // in the Input Bar's fields.
    void RunInputRequest(CInputRequest& request);
    // A key that types into the Input Bar field showing a command's value goes there
    // instead of to the request.
    bool TypeIntoPrompt(const InputEvent& event);
    // True when the message id is 0: the submitted texts gave the value. Else the texts go
    // back into their fields and the message says why they give none.
    bool TypedTextsTaken(int messageId);
    // The two points of a distance or angle request; true with POINT_TYPED when readTyped
    // took a value typed into the Input Bar instead of the second point.
    bool GetTwoPointValue(int request, CPoint2D& first, CPoint2D& second, const CPoint2D* givenFirst,
                          CRubberBand* band, int& status, const std::function<bool()>& readTyped);
    void RequestsUnwound();
    IInputSource* m_inputSource = nullptr;
    CEventLoopInput* m_eventLoopInput = nullptr;
    int m_requestDepth = 0;
    // Set from CancelInput until the cancelled commands have unwound.
    bool m_cancellingInput = false;
    std::vector<std::function<void()>> m_afterCancel;
    // The last point loop stored a reference point with R.
    bool m_referencePointStored = false;
    // The Input Bar texts the waiting request takes.
    std::array<QString, 6> m_submittedFields;
};
