/*
 * Implements the layer: an ordered list of owned entities with default properties and four flags,
 * saved to an archive record and to a "::"-joined description string. Selection, picking and
 * snapping walk the list and consult the visible and pickable flags. Changes of the selection stop
 * at the locked flag. Explode and Break run in two phases: SplitSelected gathers the pieces
 * without touching the list, CheckRoomFor tests the net growth, and only then does ReplaceByPieces
 * swap them in. The free functions at the end build layer-name lists and entity extents.
 */
#include "entities/layer.h"

#include "entities/devicecontext.h"
#include "entities/entitylist.h"
#include "entities/scaleddc.h"
#include "entities/snapcollector.h"
#include "foundation/numbertext.h"
#include "foundation/stringutils.h"
#include "foundation/tolerance.h"
#include "geometry/contour2d.h"
#include "platform/messages.h"
#include "resources/stringids.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <limits>
#include <unordered_set>
#include <utility>

IMPLEMENT_SERIAL(CLayer, 1)

namespace {
// Splits the description in the description constructor and joins it in GetDescription, so both
// must keep the same field order.
const QString DESCRIPTION_SEPARATOR = QStringLiteral("::");
// Searches reach this far from the pick point, in millimetres.
constexpr double PICK_REACH = 10.0;
// A marker counts this much nearer than it is, so that it wins over a line through it.
constexpr double MARKER_BONUS = 1.0;

// The decimal integer at the start of the text after blanks, as a C program reads it;
// 0 when there is none.
int LeadingInt(const QString& text)
{
    // Example: "  -12abc" trims to "-12abc", the sign moves end to 1, the digits to 3, and left(3)
    // is "-12", giving -12. A text with no digits, such as "abc" or "+", converts nothing and
    // gives 0.
    const QString trimmed = text.trimmed();
    qsizetype end = 0;
    if (end < trimmed.size() && (trimmed[end] == u'-' || trimmed[end] == u'+'))
        ++end;
    while (end < trimmed.size() && trimmed[end].isDigit())
        ++end;
    const long long value = trimmed.left(end).toLongLong();
    // Clamped so that a long run of digits still fits an int: "3000000000" gives 2147483647.
    return int(std::clamp<long long>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Booleans travel as int32 1 or 0, in both the archive record and the description.
std::int32_t Flag(bool on) { return on ? 1 : 0; }
} // namespace

std::uint64_t CLayer::NewIdentity()
{
    // The counter starts at 0 and is pre-incremented, so the first layer gets 1 and 0 is never
    // handed out.
    static std::uint64_t made = 0;
    return ++made;
}

void CLayer::DeselectEntities()
{
    for (const auto& entity : m_entities)
        entity->Select(false, 0);
}

void CLayer::SetVisible(bool on)
{
    m_visible = on;
    // Only hiding clears the selection; showing the layer again leaves its entities unselected.
    if (!on)
        DeselectEntities();
}

void CLayer::SetPickable(bool on)
{
    m_pickable = on;
    if (!on)
        DeselectEntities();
}

// Visible and pickable stay true from the member initializers.
CLayer::CLayer()
    : m_name(QStringLiteral("Part")),
      m_remarks(QStringLiteral("Default Part Layer")),
      m_locked(true),
      m_internal(true),
      m_prop(0, 0, 0)
{
}

CLayer::CLayer(const QString& name, const QString& remarks, int transparency, int color, int width, int style,
               bool internal)
    : m_name(name), m_remarks(remarks), m_internal(internal), m_transparency(transparency), m_prop(color, width, style)
{
}

CLayer::~CLayer() { ClearNewestFirst(m_entities); }

// Missing fields fall back: name and remarks empty, transparency 0, visible and pickable true,
// locked and internal false. Example: "Cut::50::1::0" gives name Cut, transparency 50, visible,
// not pickable.
CLayer::CLayer(const QString& description)
{
    QStringList fields;
    const int count = SplitString(description, fields, DESCRIPTION_SEPARATOR);
    auto field = [&](int i) { return i < count ? fields[i] : QString(); };
    // A field that is present but not numeric reads as 0, so it clears the flag rather than taking
    // the fallback.
    auto flag = [&](int i, bool absent) { return i < count ? LeadingInt(fields[i]) != 0 : absent; };
    m_name = field(0);
    m_transparency = LeadingInt(field(1));
    m_visible = flag(2, true);
    m_pickable = flag(3, true);
    m_locked = flag(4, false);
    m_internal = flag(5, false);
    m_remarks = field(6);
    // The properties change only when colour, width and style are all present; otherwise the
    // defaults of m_prop stay.
    if (count >= 10)
        m_prop.Set(LeadingInt(fields[7]), LeadingInt(fields[8]), LeadingInt(fields[9]));
}

void CLayer::Serialize(CArchive& archive)
{
    if (archive.IsStoring()) {
        // The write order must match the read order in Load field for field.
        archive << m_name << m_remarks << Flag(m_visible) << Flag(m_pickable) << Flag(m_locked) << Flag(m_internal)
                << std::int32_t(m_transparency) << std::int32_t(m_spare);
        m_prop.Serialize(archive);
        SerializeEntityList(archive, m_entities);
        return;
    }
    Load(archive, nullptr);
}

// Fields are read into locals, and members are assigned only after the entity list has been read,
// so the layer is left untouched until the whole record is in.
void CLayer::Load(CArchive& archive, CBox2D* extents)
{
    QString name;
    QString remarks;
    std::int32_t visible = 0, pickable = 0, locked = 0, internal = 0, transparency = 0, spare = 0;
    archive >> name >> remarks >> visible >> pickable >> locked >> internal >> transparency >> spare;
    CEntProp prop;
    prop.Serialize(archive);
    EntityList entities = LoadEntityList(archive, this, extents);

    m_name = name;
    m_remarks = remarks;
    m_visible = visible != 0;
    m_pickable = pickable != 0;
    m_locked = locked != 0;
    m_internal = internal != 0;
    m_transparency = transparency;
    m_spare = spare;
    m_prop.Copy(prop);
    // The move assignment destroys the entities the layer held before.
    m_entities = std::move(entities);
}

QString CLayer::GetDescription() const
{
    // The index order here (remarks sixth, after the flags) is the one the description constructor
    // reads, unlike the archive order.
    const QStringList fields{m_name,
                             FormatPaddedInt(m_transparency),
                             FormatPaddedInt(Flag(m_visible)),
                             FormatPaddedInt(Flag(m_pickable)),
                             FormatPaddedInt(Flag(m_locked)),
                             FormatPaddedInt(Flag(m_internal)),
                             m_remarks,
                             FormatPaddedInt(m_prop.GetColor()),
                             FormatPaddedInt(m_prop.GetWidth()),
                             FormatPaddedInt(m_prop.GetStyle())};
    return JoinStrings(fields, DESCRIPTION_SEPARATOR);
}

int CLayer::AddEntity(std::unique_ptr<CEntity> entity)
{
    // Set before the push so that the entity knows its owner as soon as it is in the list.
    entity->SetLayer(this);
    m_entities.push_back(std::move(entity));
    return GetCount();
}

bool CLayer::CheckRoomFor(qint64 count) const
{
    // Count may be negative (see CLayerPieces::GetGrowth). Example: 10 pieces replacing 4 entities
    // ask for room for 6.
    if (GetCount() + count <= MAX_ENTITY_LIST_COUNT)
        return true;
    ShowMessage(IDS_LAYER_FULL, {QString::number(count), m_name, QString::number(GetCount())});
    return false;
}

std::unique_ptr<CEntity> CLayer::RemoveEntity(const CEntity* entity)
{
    // Searched from the newest: what is taken back is mostly what was added last, and a
    // layer emptied from its end so costs no search at all.
    const auto found = std::find_if(m_entities.rbegin(), m_entities.rend(),
                                    [entity](const auto& owned) { return owned.get() == entity; });
    if (found == m_entities.rend())
        return nullptr;
    std::unique_ptr<CEntity> removed = std::move(*found);
    // The base of the next reverse iterator is the forward iterator to the same element that found
    // points at.
    m_entities.erase(std::next(found).base());
    return removed;
}

void CLayer::Draw(CDeviceContext& dc) const
{
    if (!m_visible)
        return;
    // Marker squares, their labels and text may reach a little beyond their extents.
    constexpr int REACH_PIXELS = 32;
    CBox2D shown;
    // When GetShownBox answers false, nothing is culled and every entity is drawn.
    const bool clipped = CScaledDC(dc).GetShownBox(REACH_PIXELS, shown);
    for (const auto& entity : m_entities) {
        if (!clipped || entity->MayShowIn(shown))
            entity->Draw(dc);
    }
    dc.Flush();
}

CEntity* CLayer::FindNearestEntity(const CPoint2D& point, int kind, bool includeHidden) const
{
    CEntity* best = nullptr;
    // Later candidates are hit-tested only within the best distance so far, so the reach shrinks
    // as better ones are found.
    double bestDistance = 1e7;
    for (const auto& entity : m_entities) {
        if (kind != 0 && entity->GetKind() != kind)
            continue;
        if (!includeHidden && !entity->IsLayerVisible())
            continue;
        if (!entity->HitTest(point, std::min(PICK_REACH, bestDistance)))
            continue;
        double distance = 0.0;
        entity->NearestPoint(point, distance);
        // The first hit is taken as it is, with no marker bonus, so a lone marker keeps its true
        // distance.
        if (best == nullptr) {
            best = entity.get();
            bestDistance = distance;
            continue;
        }
        // Example: with the best at 3.0 mm, a marker measured at 2.8 mm counts as 1.8 mm. Because
        // the comparison is strict, a tie keeps the earlier entity.
        if (entity->GetKind() == KIND_MARKER)
            distance -= MARKER_BONUS;
        if (distance < bestDistance) {
            best = entity.get();
            bestDistance = distance;
        }
    }
    return best;
}

bool CLayer::ToggleSelectAt(std::uint16_t tag, const CPoint2D& point)
{
    if (!m_pickable || !m_visible)
        return false;
    CEntity* nearest = FindNearestEntity(point, 0, false);
    if (nearest == nullptr)
        return false;
    nearest->ToggleSelect(tag);
    return true;
}

int CLayer::ToggleSelectInWindow(std::uint16_t tag, const CPoint2D& corner, const CPoint2D& otherCorner)
{
    // Only pickable is checked for the layer; visibility is checked per entity, and an entity is
    // toggled only when its whole extents lie inside the window.
    if (!m_pickable)
        return 0;
    const CBox2D window(corner, otherCorner);
    int count = 0;
    for (const auto& entity : m_entities) {
        if (entity->IsLayerVisible() && window.Contains(entity->GetExtents())) {
            entity->ToggleSelect(tag);
            ++count;
        }
    }
    return count;
}

int CLayer::SelectAll(std::uint16_t tag, bool on, int kind)
{
    // Deselecting always runs; selecting needs the layer visible and pickable.
    return !on || IsSelectable() ? SelectByKind(tag, on, kind) : 0;
}

int CLayer::SelectByKind(std::uint16_t tag, bool on, int kind)
{
    int count = 0;
    for (const auto& entity : m_entities) {
        if ((kind == -1 || entity->GetKind() == kind) && entity->Select(on, tag))
            ++count;
    }
    return count;
}

int CLayer::CollectSelected(std::uint16_t /*tag*/, EntityPtrArray* selected) const
{
    int count = 0;
    for (const auto& entity : m_entities) {
        if (!entity->IsSelected())
            continue;
        ++count;
        if (selected != nullptr)
            selected->push_back(entity.get());
    }
    return count;
}

int CLayer::DeleteSelected(std::uint16_t tag) { return m_locked ? 0 : DoDeleteSelected(tag); }

int CLayer::DoDeleteSelected(std::uint16_t /*tag*/)
{
    // Selection is tested without the tag. Erasing the owning pointers destroys the entities.
    return int(std::erase_if(m_entities, [](const auto& entity) { return entity->IsSelected(); }));
}

template <class Change>
void CLayer::ChangeSelected(Change change)
{
    if (m_locked)
        return;
    for (const auto& entity : m_entities) {
        if (entity->IsSelected())
            change(*entity);
    }
}

void CLayer::MoveSelected(std::uint16_t /*tag*/, double dx, double dy)
{
    ChangeSelected([&](CEntity& entity) { entity.Move(dx, dy); });
}

void CLayer::RotateSelected(std::uint16_t /*tag*/, double angle, const CPoint2D& centre)
{
    ChangeSelected([&](CEntity& entity) { entity.Rotate(angle, centre); });
}

void CLayer::ScaleSelected(std::uint16_t /*tag*/, const CPoint2D& centre, double factor)
{
    ChangeSelected([&](CEntity& entity) { entity.Scale(centre, factor); });
}

void CLayer::MirrorSelected(std::uint16_t /*tag*/, double axisAngle)
{
    ChangeSelected([&](CEntity& entity) { entity.Mirror(axisAngle); });
}

template <class Split>
CLayerPieces CLayer::SplitSelected(Split split) const
{
    CLayerPieces result;
    // The split appends its pieces to result.pieces. An entity counts as replaced only when split
    // answers true, and the entities themselves are not changed.
    for (const auto& entity : m_entities) {
        if (entity->IsSelected() && split(*entity, result.pieces))
            result.replaced.push_back(entity.get());
    }
    return result;
}

CLayerPieces CLayer::ExplodeSelectedPieces(std::uint16_t /*tag*/) const
{
    if (m_locked)
        return {};
    return SplitSelected([](const CEntity& entity, EntityList& pieces) { return entity.Explode(pieces) != 0; });
}

CLayerPieces CLayer::BreakSelectedPieces(std::uint16_t /*tag*/, const CPoint2D& first, const CPoint2D& second) const
{
    // On a locked layer the broken entities could not be deleted, so nothing is broken.
    if (!m_pickable || m_locked)
        return {};
    return SplitSelected(
        [&](const CEntity& entity, EntityList& pieces) { return entity.Break(first, second, pieces); });
}

int CLayer::ReplaceByPieces(CLayerPieces pieces)
{
    // A set makes each lookup constant time. erase_if keeps the surviving entities in their order,
    // and the pieces follow in the order they were made.
    const std::unordered_set<const CEntity*> replaced(pieces.replaced.begin(), pieces.replaced.end());
    std::erase_if(m_entities, [&replaced](const auto& entity) { return replaced.contains(entity.get()); });
    for (auto& piece : pieces.pieces)
        AddEntity(std::move(piece));
    return int(pieces.replaced.size());
}

int CLayer::ExplodeSelected(std::uint16_t tag)
{
    CLayerPieces pieces = ExplodeSelectedPieces(tag);
    // When the room check fails, the pieces are dropped here together with the CLayerPieces, and
    // the layer stays unchanged.
    return CheckRoomFor(pieces.GetGrowth()) ? ReplaceByPieces(std::move(pieces)) : 0;
}

void CLayer::BreakSelected(std::uint16_t tag, const CPoint2D& first, const CPoint2D& second)
{
    CLayerPieces pieces = BreakSelectedPieces(tag, first, second);
    if (CheckRoomFor(pieces.GetGrowth()))
        ReplaceByPieces(std::move(pieces));
}

bool CLayer::HasSelectedClosedPline(std::uint16_t /*tag*/) const
{
    if (!m_pickable)
        return false;
    bool closed = false;
    for (const auto& entity : m_entities) {
        if (entity->IsSelected() && entity->GetKind() == KIND_PLINE) {
            const std::unique_ptr<CContour2D> contour = CreateContour(*entity);
            // Each selected polyline overwrites the answer, so only the last one counts: a closed
            // one followed by an open one gives false.
            closed = contour != nullptr && contour->IsClosed();
        }
    }
    return closed;
}

void CLayer::CollectSelectedContours(std::uint16_t /*tag*/, ContourList& contours) const
{
    if (!m_pickable)
        return;
    for (const auto& entity : m_entities) {
        if (!entity->IsSelected())
            continue;
        // Selected entities for which CreateContour gives null are skipped.
        if (std::unique_ptr<CContour2D> contour = CreateContour(*entity))
            contours.push_back(std::move(contour));
    }
}

int CLayer::GetExtents(CBox2D& box) const { return GetEntityArrayExtents(box, m_entities); }

bool CLayer::WriteDxf(CDxfContourWriter& writer, int layerIndex) const
{
    for (const auto& entity : m_entities)
        entity->WriteDxf(writer, layerIndex);
    // Answers true whatever the entities write.
    return true;
}

void CLayer::GenerateNc(NcMoveArray& moves) const
{
    for (int i = 0; i < GetCount(); ++i)
        GetEntity(i)->GenerateNc(moves, i);
}

// Index is left unchanged when there is no picture.
int CLayer::FindPicture(int& index) const
{
    int count = 0;
    for (int i = 0; i < GetCount(); ++i) {
        if (GetEntity(i)->GetKind() == KIND_PICTURE) {
            index = i;
            ++count;
        }
    }
    return count;
}

bool CLayer::SnapNearest(CSnapCollector& collector, int entityKind, int snapKind) const
{
    const CEntity* nearest = FindNearestEntity(collector.GetCursorPoint(), entityKind, false);
    // Only the single nearest entity is tried; if it cannot snap, no farther entity is tried.
    return nearest != nullptr && nearest->Snap(collector, snapKind);
}

bool CLayer::SnapPoint(CSnapCollector& collector) const
{
    const CEntity* nearest = FindNearestEntity(collector.GetCursorPoint(), 0, false);
    // The nearest entity of any kind is found first, so a line nearer than a marker prevents the
    // point snap; the marker bonus in FindNearestEntity narrows this.
    return nearest != nullptr && nearest->GetKind() == KIND_MARKER && nearest->Snap(collector, SNAP_POINT);
}

bool CLayer::SnapEndpoint(CSnapCollector& collector) const { return SnapNearest(collector, 0, SNAP_ENDPOINT); }

bool CLayer::SnapMidpoint(CSnapCollector& collector) const { return SnapNearest(collector, 0, SNAP_MIDPOINT); }

// Centre snapping looks only at arcs.
bool CLayer::SnapCenter(CSnapCollector& collector) const { return SnapNearest(collector, KIND_ARC, SNAP_CENTRE); }

bool CLayer::SnapPerpendicular(CSnapCollector& collector) const
{
    return SnapNearest(collector, 0, SNAP_PERPENDICULAR);
}

int CollectLayerNames(const LayerList& layers, QStringList& names)
{
    for (const int index : ListedLayerIndices(layers))
        names.append(layers[std::size_t(index)]->GetName().trimmed());
    // Answers the full size of names, including any entries it held before the call.
    return int(names.size());
}

std::vector<int> ListedLayerIndices(const LayerList& layers)
{
    std::vector<int> indices;
    for (int i = 0; i < int(layers.size()); ++i) {
        const CLayer& layer = *layers[std::size_t(i)];
        // An internal layer, or one whose name trims to empty, is left out.
        if (!layer.IsInternal() && !layer.GetName().trimmed().isEmpty())
            indices.push_back(i);
    }
    return indices;
}

void AddEntityArrayExtents(CBox2D& box, const EntityList& entities)
{
    for (const auto& entity : entities)
        AddEntityExtents(box, *entity);
}

int GetEntityArrayExtents(CBox2D& box, const EntityList& entities)
{
    // The box starts from a default CBox2D, which AddEntityArrayExtents replaces with the first
    // extents that have size.
    box = CBox2D();
    AddEntityArrayExtents(box, entities);
    return int(entities.size());
}
