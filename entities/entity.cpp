/*
 * Implements the behaviour that all drawing entities share: storing and loading the base record,
 * selection stamps, and the fallback of colour, width and style to the layer. It also keeps the
 * extents as an origin plus width and height, and moves, turns or mirrors an entity's position as
 * a whole. Most virtual members here are do-nothing defaults, answering false, 0 or null, for the
 * entity classes to override. Break and Trim call their virtual parts only when the layer is not
 * locked. The outline-based operations (CNC output, intersection) reach the class outline through
 * CreateContour, which calls the protected MakeContour.
 */
#include "entities/entity.h"

#include "entities/filtercondition.h"
#include "entities/curvetolerance.h"
#include "entities/layer.h"
#include "foundation/tolerance.h"
#include "geometry/contour2d.h"
#include "geometry/extendedintersect.h"
#include "geometry/vector3d.h"

#include <array>
#include <cmath>
#include <string>

IMPLEMENT_SERIAL(CEntity, 1)

std::uint16_t g_selectionSequence = 1;

namespace {
// Stamps run from 1 to this value and then start again at 1, so 0 stays free to mean not selected.
constexpr std::uint16_t LAST_SELECTION_STAMP = 32000;
constexpr double MIN_EXTENT = 2.0;

// Grows a side shorter than MIN_EXTENT about its middle.
void EnsureMinSide(double& origin, double& size)
{
    // Keeps the middle in place: origin 10 and size 0.5 become origin 9.25 and size 2, both with
    // middle 10.25. A side of -1 (not computed) also becomes 2.0, with its origin lowered by 1.5.
    if (size < MIN_EXTENT) {
        origin -= (MIN_EXTENT - size) / 2.0;
        size = MIN_EXTENT;
    }
}

// The result of one filter condition: its comparison of the attribute value.
bool Compare(const QString& comparison, double value, double reference)
{
    if (comparison == QStringLiteral("<"))
        return IsLess(value, reference);
    if (comparison == QStringLiteral(">"))
        return IsGreater(value, reference);
    if (comparison == QStringLiteral("="))
        return IsEqual(value, reference);
    // Any comparison text other than these three fails the condition.
    return false;
}
} // namespace

QString KindName(std::uint16_t kind)
{
    switch (kind) {
    case KIND_MARKER:
        return QStringLiteral("Marker");
    case KIND_LINE:
        return QStringLiteral("Line");
    case KIND_ARC:
        return QStringLiteral("Arc");
    case KIND_ELLIPSE:
        return QStringLiteral("Ellipse");
    case KIND_TEXT:
        return QStringLiteral("Text");
    case KIND_POLYGON:
        return QStringLiteral("Polygon");
    case KIND_PICTURE:
        return QStringLiteral("Picture");
    case KIND_PLINE:
        return QStringLiteral("Pline");
    case KIND_SPLINE:
        return QStringLiteral("Spline");
    case KIND_SYMBOL:
        return QStringLiteral("Symbol");
    case KIND_GROUP:
        return QStringLiteral("Group");
    default:
        // Codes without a case, 8 among them, give an empty string.
        return {};
    }
}

// The name is copied into a new RarePtr, so the copies never share one string. The layer pointer
// is shared, and the highlight flag keeps its default of false.
CEntity::CEntity(const CEntity& other)
    : CObject(other),
      m_name(other.m_name == nullptr ? nullptr : MakeRare<QString>(*other.m_name)),
      m_prop(other.m_prop),
      m_refPoint(other.m_refPoint),
      m_extentsOrigin(other.m_extentsOrigin),
      m_width(other.m_width),
      m_height(other.m_height),
      m_layer(other.m_layer),
      m_kind(other.m_kind),
      m_selectionTag(other.m_selectionTag),
      m_selectionStamp(other.m_selectionStamp)
{
}

void CEntity::Serialize(CArchive& archive)
{
    if (archive.IsStoring()) {
        // The points' fields directly: the points' own Serialize is out of line.
        archive << m_kind << GetName() << m_width << m_height << m_refPoint.x << m_refPoint.y << m_extentsOrigin.x
                << m_extentsOrigin.y;
        m_prop.Serialize(archive);
        return;
    }

    std::uint16_t kind = 0;
    archive >> kind;
    // A base constructed with kind 0 takes any kind from the record. A class that set its kind
    // rejects a different one: an ellipse (4) reading a record of kind 2 throws badData.
    if (m_kind != 0 && kind != m_kind)
        throw CArchiveException(CArchiveException::badData, "Entity record of kind " + std::to_string(kind)
                                                                + " where kind " + std::to_string(m_kind)
                                                                + " was announced");
    m_kind = kind;
    // When SkipEmptyString answers true the name is reset to null. Otherwise the string is read
    // and kept untrimmed, and SetNameAsIs still nulls it if it is empty.
    if (archive.SkipEmptyString()) {
        m_name.reset();
    } else {
        QString name;
        archive >> name;
        SetNameAsIs(name);
    }
    // The same order as the storing branch writes.
    archive.ReadFields(m_width, m_height, m_refPoint.x, m_refPoint.y, m_extentsOrigin.x, m_extentsOrigin.y);
    m_prop.Serialize(archive);
    // The layer pointer is not in the record and the selection is not restored, so a loaded entity
    // draws in NO_LAYER_COLOR until a layer is set.
    m_layer = nullptr;
    ClearSelection();
}

std::unique_ptr<CEntity> CEntity::Clone() const { return nullptr; }

bool CEntity::HitTest(const CPoint2D& point, double tolerance) const
{
    CBox2D box = GetExtents();
    box.Inflate(tolerance);
    return box.Contains(point);
}

void CEntity::Draw(CDeviceContext& /*dc*/) const {}

void CEntity::DrawHighlighted(CDeviceContext& dc) const
{
    // The flag is mutable so that a const Draw can set it; GetDrawColor reads it while Draw runs,
    // and it is cleared again afterwards.
    m_highlighted = true;
    Draw(dc);
    m_highlighted = false;
}

bool CEntity::Select(bool on, std::uint16_t tag)
{
    if (on)
        StampSelection(tag);
    else
        ClearSelection();
    return on;
}

bool CEntity::ToggleSelect(std::uint16_t tag)
{
    if (IsSelected()) {
        ClearSelection();
        return false;
    }
    return Select(true, tag);
}

void CEntity::StampSelection(std::uint16_t tag)
{
    // The stamp takes the current counter value before the counter advances. At 32000 the stamp is
    // 32000 and the counter returns to 1, so after a wrap a later selection can carry a smaller
    // stamp.
    m_selectionTag = tag;
    m_selectionStamp = g_selectionSequence;
    if (++g_selectionSequence > LAST_SELECTION_STAMP)
        g_selectionSequence = 1;
}

void CEntity::ClearSelection()
{
    m_selectionTag = 0;
    m_selectionStamp = 0;
}

void CEntity::RecalcExtents()
{
    // -1 marks the extents as not computed; classes with geometry override this.
    m_width = -1.0;
    m_height = -1.0;
}

CPoint2D CEntity::NearestPoint(const CPoint2D& point, double& distance) const
{
    const CBox2D box = GetExtents();
    const std::array<CPoint2D, 4> corners{CPoint2D(box.xmin, box.ymin), CPoint2D(box.xmax, box.ymin),
                                          CPoint2D(box.xmax, box.ymax), CPoint2D(box.xmin, box.ymax)};
    CPoint2D best = corners[0];
    // Squared distances are compared and only the winner is square-rooted. Ties keep the earlier
    // corner, starting from the lower-left one.
    double bestSquared = DistanceSquared(point, best);
    for (const CPoint2D& corner : corners) {
        const double squared = DistanceSquared(point, corner);
        if (squared < bestSquared) {
            best = corner;
            bestSquared = squared;
        }
    }
    distance = std::sqrt(bestSquared);
    return best;
}

void CEntity::Move(double dx, double dy)
{
    // Width and height stay as they are, so the box moves rigidly. A class must also move its own
    // geometry.
    m_refPoint.Move(dx, dy);
    m_extentsOrigin.Move(dx, dy);
}

void CEntity::Rotate(double /*angle*/, const CPoint2D& /*centre*/) {}

void CEntity::Mirror(double /*axisAngle*/) {}

void CEntity::Scale(const CPoint2D& /*centre*/, double /*factor*/) {}

bool CEntity::Break(const CPoint2D& first, const CPoint2D& second, EntityList& pieces) const
{
    // Short-circuits: on a locked layer DoBreak is not called and nothing is appended.
    return IsEditable() && DoBreak(first, second, pieces);
}

void CEntity::Trim(const CEntity& boundary, const CPoint2D& pick, EntityList& pieces) const
{
    if (IsEditable())
        DoTrim(boundary, pick, pieces);
}

bool CEntity::DoBreak(const CPoint2D& /*first*/, const CPoint2D& /*second*/, EntityList& /*pieces*/) const
{
    return false;
}

void CEntity::DoTrim(const CEntity& /*boundary*/, const CPoint2D& /*pick*/, EntityList& /*pieces*/) const {}

QString CEntity::PropertiesText() const
{
    if (m_layer == nullptr)
        return {};
    return QStringLiteral(" Layer: ") + m_layer->GetName() + QStringLiteral("\n");
}

bool CEntity::Snap(CSnapCollector& /*collector*/, int /*kind*/) const { return false; }

bool CEntity::WriteDxf(CDxfContourWriter& /*writer*/, int /*layerIndex*/) const { return false; }

int CEntity::Explode(EntityList& /*pieces*/) const { return 0; }

// By default only the extents are refreshed; classes with more derived data override this.
void CEntity::Update() { RecalcExtents(); }

int CEntity::GetEditPoints(std::vector<CPoint2D>& /*points*/) const { return 0; }

void CEntity::SetEditPoints(const std::vector<CPoint2D>& /*points*/, int /*index*/) {}

bool CEntity::GetAttribute(const QString& /*name*/, double& /*value*/) const { return false; }

std::unique_ptr<CContour2D> CEntity::MakeContour() const { return nullptr; }

// A name of only white space ends up null.
void CEntity::SetName(const QString& name) { SetNameAsIs(name.trimmed()); }

void CEntity::SetNameAsIs(const QString& name)
{
    // An empty name frees the string; otherwise an existing string is reused instead of allocating
    // a new one.
    if (name.isEmpty())
        m_name.reset();
    else if (m_name == nullptr)
        m_name = MakeRare<QString>(name);
    else
        *m_name = name;
}

const QString& CEntity::NoName()
{
    // A shared empty string lets GetName hand out a reference while m_name is null.
    static const QString none;
    return none;
}

void CEntity::SetRefPoint(const CPoint2D& point)
{
    m_refPoint = point;
    // Update is virtual, so the class refreshes its derived data; StoreRefPoint skips this.
    Update();
}

bool CEntity::IsLayerVisible() const { return m_layer != nullptr && m_layer->IsVisible(); }

bool CEntity::IsEditable() const { return m_layer == nullptr || !m_layer->IsLocked(); }

COLORREF CEntity::GetDrawColor() const
{
    // The order of priority is highlight, then selection, then the own colour (-1 means by layer),
    // then the layer's colour.
    if (m_highlighted)
        return HIGHLIGHT_COLOR;
    if (IsSelected())
        return SELECTED_COLOR;
    if (!IsColorByLayer())
        return COLORREF(m_prop.GetColor());
    if (m_layer != nullptr)
        return COLORREF(m_layer->GetProp().GetColor());
    return NO_LAYER_COLOR;
}

int CEntity::GetDrawWidth() const
{
    if (!IsWidthByLayer())
        return m_prop.GetWidth();
    return m_layer != nullptr ? m_layer->GetProp().GetWidth() : 0;
}

int CEntity::GetDrawStyle() const
{
    if (!IsStyleByLayer())
        return m_prop.GetStyle();
    return m_layer != nullptr ? m_layer->GetProp().GetStyle() : 0;
}

void CEntity::CopyProperties(const CEntity& other)
{
    // Name, kind, geometry and selection are not copied.
    m_layer = other.m_layer;
    m_prop.Copy(other.m_prop);
}

// Asked of every entity at every repaint, so worked out without building boxes.
bool CEntity::MayShowIn(const CBox2D& box) const
{
    // The min and max calls cover a negative width or height. With origin (0,0), width 10 and pen
    // width 3, the reach is 1.5, so a box starting at x 11 still counts, since 11 ≤ 11.5.
    const double reach = std::fabs(GetDrawWidth()) / 2.0;
    const double x1 = m_extentsOrigin.x;
    const double y1 = m_extentsOrigin.y;
    const double x2 = x1 + m_width;
    const double y2 = y1 + m_height;
    return box.xmin <= std::max(x1, x2) + reach && std::min(x1, x2) - reach <= box.xmax &&
           box.ymin <= std::max(y1, y2) + reach && std::min(y1, y2) - reach <= box.ymax;
}

CPoint2D CEntity::GetCenter() const { return GetExtents().GetCenter(); }

IntRect CEntity::GetBoundingRect() const
{
    const CBox2D box = GetExtents();
    // Each edge is rounded up before it is truncated: xmin 1.2 gives 2 and xmin -1.7 gives -1. Top
    // takes ymax and bottom takes ymin.
    return IntRect{TruncateToInt(std::ceil(box.xmin)), TruncateToInt(std::ceil(box.ymax)),
                   TruncateToInt(std::ceil(box.xmax)), TruncateToInt(std::ceil(box.ymin))};
}

void CEntity::EnsureMinExtents()
{
    EnsureMinSide(m_extentsOrigin.x, m_width);
    EnsureMinSide(m_extentsOrigin.y, m_height);
}

void CEntity::RotatePosition(const CPoint2D& centre, double angle)
{
    // Angles of 360 or more are reduced (450 gives 90); negative angles are passed on unchanged.
    if (angle >= 360.0)
        angle = std::fmod(angle, 360.0);
    // Only the extents centre is rotated. The entity is then moved by the difference, so its shape
    // keeps its orientation.
    const CPoint2D before = GetCenter();
    CPoint2D after = before;
    RotatePointAbout(centre, after, angle);
    Move(after.x - before.x, after.y - before.y);
}

void CEntity::MirrorPosition(const CPoint2D& point, bool fromXAxis)
{
    // The vector runs from point to the extents centre. Turning the centre by twice its angle from
    // the chosen axis is done through RotatePosition.
    const CVector3D v(point, GetCenter());
    const double a = fromXAxis ? v.AngleFromXAxis() : v.AngleFromYAxis();
    RotatePosition(point, 2.0 * a);
}

bool CEntity::MatchFilter(std::span<const CFilterCondition> conditions) const
{
    bool result = true;
    const CFilterCondition* previous = nullptr;
    // The join that applies is the previous condition's operation. For A (OR), B (AND), C the
    // result is (A || B) && C, and any operation other than "OR" joins as AND.
    for (const CFilterCondition& condition : conditions) {
        double value = 0.0;
        // A missing attribute fails the whole filter at once, whatever the joins.
        if (!GetAttribute(condition.property, value))
            return false;
        const bool c = Compare(condition.condition, value, condition.value);
        if (previous == nullptr)
            result = c;
        else if (previous->operation == QStringLiteral("OR"))
            result = result || c;
        else
            result = result && c;
        previous = &condition;
    }
    return result;
}

void CEntity::GenerateNc(NcMoveArray& moves, int index) const
{
    const std::unique_ptr<CContour2D> contour = CreateContour(*this);
    if (contour == nullptr)
        return;
    // The sampled curve of a spline holds many short lines; the cutter gets the same
    // simplified outline that exploding the spline gives.
    if (m_kind == KIND_SPLINE)
        contour->Simplify(GetActiveCurveTolerance());
    const CBox2D extents = GetExtents();
    // The offsets are the negated lower-left corner of the entity's own extents, so the moves are
    // relative to that corner.
    contour->ToNcMoves(moves, -extents.xmin, -extents.ymin, 0.0, false, 0, index + 1, m_prop.GetAttributeValues());
}

bool CEntity::IsText() const { return false; }

void CEntity::SetExtents(const CBox2D& box)
{
    m_extentsOrigin = box.GetMinCorner();
    m_width = box.GetWidth();
    m_height = box.GetHeight();
}

LogicalPen CEntity::MakePen(const CDeviceContext& dc) const
{
    return LogicalPen{GetDrawStyle(), ScaleToLogical(dc, GetDrawWidth()), GetDrawColor()};
}

std::unique_ptr<CContour2D> CreateContour(const CEntity& entity) { return entity.MakeContour(); }

int IntersectEntities(const CEntity& first, const CEntity& second, std::vector<CPoint2D>& points)
{
    const auto hasNoCrossings = [](const CEntity& entity) {
        return entity.GetKind() == KIND_MARKER || entity.GetKind() == KIND_PICTURE;
    };
    // Markers and pictures are rejected before any contour is built.
    if (hasNoCrossings(first) || hasNoCrossings(second))
        return 0;
    const std::unique_ptr<CContour2D> firstOutline = CreateContour(first);
    const std::unique_ptr<CContour2D> secondOutline = CreateContour(second);
    if (firstOutline == nullptr || secondOutline == nullptr)
        return 0;
    return IntersectContours(*firstOutline, *secondOutline, points);
}
