#pragma once

#include "entities/devicecontext.h"
#include "entities/entprop.h"
#include "entities/scaleddc.h"
#include "foundation/rareptr.h"
#include "foundation/tolerance.h"
#include "geometry/box2d.h"
#include "geometry/ncmove.h"
#include "geometry/point2d.h"
#include "platform/archive.h"
#include "platform/colorref.h"
#include "platform/smallblockpool.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class CContour2D;
class CDxfContourWriter;
class CEntity;
class CLayer;
class CSnapCollector;
struct CFilterCondition;

// Entity kind codes, a 16-bit word in every file. 8 is not assigned and 12 has no class.
inline constexpr std::uint16_t KIND_MARKER = 1;
inline constexpr std::uint16_t KIND_LINE = 2;
inline constexpr std::uint16_t KIND_ARC = 3;
inline constexpr std::uint16_t KIND_ELLIPSE = 4;
inline constexpr std::uint16_t KIND_TEXT = 5;
inline constexpr std::uint16_t KIND_POLYGON = 6;
inline constexpr std::uint16_t KIND_PICTURE = 7;
inline constexpr std::uint16_t KIND_PLINE = 9;
inline constexpr std::uint16_t KIND_SPLINE = 10;
inline constexpr std::uint16_t KIND_SYMBOL = 11;
inline constexpr std::uint16_t KIND_GROUP = 12;

// The display name of a kind code; empty for codes without one.
QString KindName(std::uint16_t kind);

// Entities owned in order (a layer's list, pieces made by an operation, a loaded list).
// The arrays come from the entities' own pool (see smallblockpool.h).
using EntityList = std::vector<std::unique_ptr<CEntity>, PooledArrayAllocator<std::unique_ptr<CEntity>>>;
// Asks for every cache line of the bytes to be fetched, for an object that is to be read a
// few turns later.
inline void FetchAhead(const void* start, std::size_t size)
{
    constexpr std::uintptr_t CACHE_LINE = 64;
    const auto first = reinterpret_cast<std::uintptr_t>(start);
    for (std::uintptr_t line = first & ~(CACHE_LINE - 1); line < first + size; line += CACHE_LINE)
        __builtin_prefetch(reinterpret_cast<const void*>(line));
}
// Empties a list of owned objects last first. The objects of a list are mostly made in its
// order (a job read, pieces of an operation); dropped newest first, their blocks reach the
// small-block pool in the reverse order of their making, which puts them back into the never
// used part of their slab untouched, to be given out again a run at a time.
//
// Dropping an object reads its own fields, its vtable first, and the objects of a large
// list have mostly left the caches since they were made: each is fetched a few turns
// ahead, so that the drops do not each wait on memory.
template <class List>
void ClearNewestFirst(List& list)
{
    constexpr std::size_t FETCH_AHEAD = 16;
    while (!list.empty()) {
        if (list.size() > FETCH_AHEAD)
            FetchAhead(list[list.size() - 1 - FETCH_AHEAD].get(), sizeof(typename List::value_type::element_type));
        list.pop_back();
    }
}
// Entities that someone else owns (a selection, candidates of a command).
using EntityPtrArray = std::vector<CEntity*>;

// The counter that selection stamps come from: 1 to 32000, then 1 again.
extern std::uint16_t g_selectionSequence;

// Colours that the drawing state overrides an entity's own colour with.
inline constexpr COLORREF HIGHLIGHT_COLOR = RGB(255, 255, 0);
inline constexpr COLORREF SELECTED_COLOR = RGB(0, 0, 255);
inline constexpr COLORREF NO_LAYER_COLOR = RGB(255, 0, 0);

// The base of every drawing entity. It holds what all entities share: a name, the
// reference point that anchors the entity, the extents box (origin, width, height; -1
// when not computed), the kind code, the owning layer (not owned), the display and CNC
// properties, the selection record and the highlight flag; and it declares the one
// interface through which layers, the document, the view and the commands draw,
// hit-test, snap, transform, edit, describe, export and store entities. Operations a
// class does not support do nothing and answer false or 0.
//
// Record (no class tag, no version): kind (word), name (string), width, height
// (doubles), reference point, extents origin (x, y doubles), properties.
class CEntity : public CObject {
    DECLARE_SERIAL(CEntity)
public:
    CEntity() = default;
    explicit CEntity(std::uint16_t kind) : m_kind(kind) {}

    // The bytes of a record of the plain form: the entity's kind, no name, the numbers, and
    // properties whose values are all empty, as nearly every line and arc of a job is
    // stored. A loaded entity is built from them at once (see CSegmentEntity::TakePlainRecord).
    struct PlainRecord {
        const char* bytes;
    };
    // Copies everything but the highlight flag, which starts clear.
    CEntity(const CEntity& other);
    CEntity& operator=(const CEntity&) = delete;

    // Entities take their memory from the small-block pool: a large drawing holds a
    // million of them, which the heap would give a block (and a page fault) each.
    static void* operator new(std::size_t size) { return AllocateSmallBlock(size); }
    static void operator delete(void* block, std::size_t size) noexcept { FreeSmallBlock(block, size); }

    // A loaded kind that differs from the kind of an entity's class fails the load.
    void Serialize(CArchive& archive) override;

    // An independent copy of the same class; null for kinds that are never copied.
    virtual std::unique_ptr<CEntity> Clone() const;

    // The point lies in the extents box grown by the tolerance on all sides, borders
    // included.
    bool HitTest(const CPoint2D& point, double tolerance) const;
    virtual void Draw(CDeviceContext& dc) const;
    // Draws the entity in its highlight colour.
    virtual void DrawHighlighted(CDeviceContext& dc) const;

    // Selecting stores the tag and stamps the next selection number; deselecting clears
    // both. Answers on.
    bool Select(bool on, std::uint16_t tag);
    // Deselects a selected entity (false), else selects it (true).
    bool ToggleSelect(std::uint16_t tag);
    void StampSelection(std::uint16_t tag);
    void ClearSelection();
    bool IsSelected() const { return m_selectionStamp != 0; }
    std::uint16_t GetSelectionStamp() const { return m_selectionStamp; }
    std::uint16_t GetSelectionTag() const { return m_selectionTag; }

    // Recomputes extents origin, width and height from the geometry; the base marks
    // them as not computed.
    virtual void RecalcExtents();
    // The entity's point nearest to point, and the distance between the two; the base
    // answers the nearest corner of the extents box.
    virtual CPoint2D NearestPoint(const CPoint2D& point, double& distance) const;
    virtual void Move(double dx, double dy);
    // Counter-clockwise about the centre, angle in degrees.
    virtual void Rotate(double angle, const CPoint2D& centre);
    // About the horizontal line (axis angle 0) or the vertical one (any other angle)
    // through the centre of the extents box, which stays in place.
    virtual void Mirror(double axisAngle);
    virtual void Scale(const CPoint2D& centre, double factor);

    // Appends to pieces new entities for what remains when the part between the two
    // points is removed; this entity is not changed. Answers whether it was broken, that
    // is whether the pieces (possibly none) replace it: false for classes that cannot be
    // broken and on a locked layer, where nothing is appended.
    bool Break(const CPoint2D& first, const CPoint2D& second, EntityList& pieces) const;
    // Appends to pieces the new entities that remain when the part between the two
    // crossings with the boundary that enclose the pick point is removed. Nothing on a
    // locked layer.
    void Trim(const CEntity& boundary, const CPoint2D& pick, EntityList& pieces) const;

    // The multi-line description; the base gives the layer line.
    virtual QString PropertiesText() const;
    // True only for text entities.
    virtual bool IsText() const;
    // Answered false by every class.
    bool ReservedQuery() const { return false; }
    // Offers the entity's point of that snap kind to the collector; true when taken.
    virtual bool Snap(CSnapCollector& collector, int kind) const;
    virtual bool WriteDxf(CDxfContourWriter& writer, int layerIndex) const;
    // Appends simpler entities that replace this one; answers how many.
    virtual int Explode(EntityList& pieces) const;
    // Refreshes derived data after a change.
    virtual void Update();
    // Empties the array and fills it with the editable key points; answers their number.
    virtual int GetEditPoints(std::vector<CPoint2D>& points) const;
    // Applies an edited key-point array (as many points as GetEditPoints gave).
    virtual void SetEditPoints(const std::vector<CPoint2D>& points, int index);
    // The value of a named attribute (a string-table text such as "Length").
    virtual bool GetAttribute(const QString& name, double& value) const;

    const QString& GetName() const { return m_name == nullptr ? NoName() : *m_name; }
    // Trims white space at both ends.
    void SetName(const QString& name);
    CPoint2D GetRefPoint() const { return m_refPoint; }
    void SetRefPoint(const CPoint2D& point);
    std::uint16_t GetKind() const { return m_kind; }
    QString GetKindName() const { return KindName(m_kind); }
    CLayer* GetLayer() const { return m_layer; }
    void SetLayer(CLayer* layer) { m_layer = layer; }
    bool IsLayerVisible() const;
    // Break, trim and the other changes of shape are allowed: the entity is not on a
    // locked layer.
    bool IsEditable() const;

    const CEntProp& GetProp() const { return m_prop; }
    CEntProp& GetProp() { return m_prop; }
    bool IsColorByLayer() const { return m_prop.GetColor() == -1; }
    bool IsWidthByLayer() const { return m_prop.GetWidth() == -1; }
    bool IsStyleByLayer() const { return m_prop.GetStyle() == -1; }
    // Highlighted yellow, else selected blue, else the own colour, else the layer's;
    // red without a layer.
    COLORREF GetDrawColor() const;
    // The own value, else the layer's; 0 without a layer.
    int GetDrawWidth() const;
    int GetDrawStyle() const;
    // The other's layer and properties; every piece made from an entity gets them.
    void CopyProperties(const CEntity& other);

    CBox2D GetExtents() const
    {
        return CBox2D(m_extentsOrigin.x, m_extentsOrigin.y, m_extentsOrigin.x + m_width, m_extentsOrigin.y + m_height);
    }
    // Whether the extents, grown by half the pen's width, reach into the box: an entity
    // that does not need not be drawn there.
    bool MayShowIn(const CBox2D& box) const;
    CPoint2D GetCenter() const;
    // Edges rounded up: left xmin, top ymax, right xmax, bottom ymin.
    IntRect GetBoundingRect() const;
    // Widens a box narrower than 2.0 (and heightens one lower than 2.0) to 2.0 about
    // its middle.
    void EnsureMinExtents();
    // Moves the whole entity so that the centre of its extents turns about centre by
    // angle degrees.
    void RotatePosition(const CPoint2D& centre, double angle);
    // Moves the whole entity so that the centre of its extents mirrors about the axis
    // through point (measured from the x axis when fromXAxis, else from the y axis).
    void MirrorPosition(const CPoint2D& point, bool fromXAxis);

    // The selection filter test: every condition's attribute must exist; the results
    // are combined left to right by each condition's join with the next ("AND", else
    // "OR"). An empty list passes.
    bool MatchFilter(std::span<const CFilterCondition> conditions) const;

    // Appends one move per segment of the outline (a spline's simplified at the active
    // curve tolerance), measured from the lower-left corner of the entity's own extents,
    // with the sequence number index + 1 and the CNC attribute values. Nothing for
    // entities without an outline.
    void GenerateNc(NcMoveArray& moves, int index) const;

protected:
    friend std::unique_ptr<CContour2D> CreateContour(const CEntity& entity);
    // The class part of CreateContour; the base has no outline.
    virtual std::unique_ptr<CContour2D> MakeContour() const;

    // From a record that IsPlainRecord accepts, as Serialize would load it; no layer.
    CEntity(std::uint16_t kind, PlainRecord record);

    void SetExtents(const CBox2D& box);
    // The size of the entity's part of a plain record; the class's own fields follow it.
    static constexpr qsizetype PlainRecordSize() { return PLAIN_HEAD_SIZE + CEntProp::PlainRecordSize(); }
    // Whether bytes (PlainRecordSize of them) hold the entity's part of a plain record of
    // that kind. Inline, as the constructor: a job loads a million records.
    static bool IsPlainRecord(const char* bytes, std::uint16_t kind);
    // Sets the reference point without updating derived data.
    void StoreRefPoint(const CPoint2D& point) { m_refPoint = point; }
    // The pen that strokes the entity on that device context: resolved style, width (at
    // the context's draw scale) and colour.
    LogicalPen MakePen(const CDeviceContext& dc) const;

    // The class parts of Break and Trim, run only when the entity is editable. DoBreak
    // answers whether the class breaks entities; the base does not.
    virtual bool DoBreak(const CPoint2D& first, const CPoint2D& second, EntityList& pieces) const;
    virtual void DoTrim(const CEntity& boundary, const CPoint2D& pick, EntityList& pieces) const;

private:
    // Kind, empty name and the six numbers.
    static constexpr qsizetype PLAIN_HEAD_SIZE = sizeof(std::uint16_t) + sizeof(std::uint32_t) + 6 * sizeof(double);
    // The number field i of a plain record: width, height, reference point, extents origin.
    static double PlainNumber(const char* bytes, int i)
    {
        return CArchive::Decode<double>(bytes + sizeof(std::uint16_t) + sizeof(std::uint32_t) + i * sizeof(double));
    }
    static const QString& NoName();
    void SetNameAsIs(const QString& name);

    // Null while the entity has no name, as nearly every one: a name inline would make
    // every entity of a large job larger by a string. The name and the properties (whose
    // values come first in them) lie next to the object's table pointer, as destroying an
    // entity reads just these three: a large drawing is then destroyed reading mostly one
    // cache line of each entity instead of two.
    RarePtr<QString> m_name;
    CEntProp m_prop;
    CPoint2D m_refPoint;
    CPoint2D m_extentsOrigin;
    double m_width = -1.0;
    double m_height = -1.0;
    CLayer* m_layer = nullptr;
    // The small fields together, so that they share one word of the object.
    std::uint16_t m_kind = 0;
    std::uint16_t m_selectionTag = 0;
    std::uint16_t m_selectionStamp = 0;
    mutable bool m_highlighted = false;
};

inline bool CEntity::IsPlainRecord(const char* bytes, std::uint16_t kind)
{
    // A record of another kind takes the way of Serialize, which fails it.
    return CArchive::Decode<std::uint16_t>(bytes) == kind
           && CArchive::Decode<std::uint32_t>(bytes + sizeof(std::uint16_t)) == CArchive::EMPTY_WIDE_STRING
           && CEntProp::IsPlainRecord(bytes + PLAIN_HEAD_SIZE);
}

inline CEntity::CEntity(std::uint16_t kind, PlainRecord record)
    : m_prop(CEntProp::FromPlainRecord(record.bytes + PLAIN_HEAD_SIZE)),
      m_refPoint(PlainNumber(record.bytes, 2), PlainNumber(record.bytes, 3)),
      m_extentsOrigin(PlainNumber(record.bytes, 4), PlainNumber(record.bytes, 5)),
      m_width(PlainNumber(record.bytes, 0)),
      m_height(PlainNumber(record.bytes, 1)),
      m_kind(kind)
{
}

// Grows the box by the entity's extents; while the box has no size, the entity's extents
// replace it. Inline: opening a job grows its extents by every entity as it is loaded.
inline void AddEntityExtents(CBox2D& box, const CEntity& entity)
{
    const CBox2D extents = entity.GetExtents();
    if (IsZero(box.GetWidth()) && IsZero(box.GetHeight()))
        box = extents;
    else
        box.Union(extents);
}

// A contour of the entity's outline that the caller owns; null for entities without one
// (markers, texts, pictures, symbols).
std::unique_ptr<CContour2D> CreateContour(const CEntity& entity);

// Appends the crossings of the two outlines to points and answers how many; 0 when either
// is a marker or a picture or has no outline.
int IntersectEntities(const CEntity& first, const CEntity& second, std::vector<CPoint2D>& points);
