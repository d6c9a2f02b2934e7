#pragma once

#include "entities/entity.h"
#include "entities/entprop.h"
#include "geometry/box2d.h"
#include "geometry/point2d.h"
#include "platform/archive.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

class CContour2D;
class CDeviceContext;
class CDxfContourWriter;
class CSnapCollector;

// Contours handed to the caller.
using ContourList = std::vector<std::unique_ptr<CContour2D>>;

// What a change of the selection (Explode, Break) makes of one layer, worked out before
// anything changes: the entities that give way and the pieces that follow the entities
// kept. So a change that would leave the layer more than a job file can store is refused
// whole.
struct CLayerPieces {
    std::vector<const CEntity*> replaced;
    EntityList pieces;

    // How many more entities the layer holds once the pieces are in (negative: fewer).
    qint64 GetGrowth() const { return qint64(pieces.size()) - qint64(replaced.size()); }
};

// A named drawing layer. It owns its entities, carries the default properties its
// entities fall back on, and four flags: visible (hidden layers are neither drawn nor
// searched), pickable (gates selection and break), locked (gates the changes of the
// selection) and internal (left out of layer-name lists).
//
// Record after the object tag: name, remarks (strings), visible, pickable, locked,
// internal, transparency, spare (int32), properties, entity list.
class CLayer : public CObject {
    DECLARE_SERIAL(CLayer)
public:
    // The layer "Part" with remarks "Default Part Layer": visible, pickable, locked and
    // internal, transparency 0, colour, width and style 0.
    CLayer();
    // Visible, pickable and not locked.
    CLayer(const QString& name, const QString& remarks, int transparency, int color, int width, int style,
           bool internal);
    // From a description string (see GetDescription).
    explicit CLayer(const QString& description);
    // Drops the entities newest first (see ClearNewestFirst).
    ~CLayer() override;
    CLayer(const CLayer&) = delete;
    CLayer& operator=(const CLayer&) = delete;

    // Loading replaces the entities only once the whole record has been read, and makes
    // this layer their owner.
    void Serialize(CArchive& archive) override;
    // Loads as Serialize does and grows extents (when given) by the extents of each entity
    // as it is read, as AddEntityArrayExtents would after the load, while each is still
    // in the cache.
    void Load(CArchive& archive, CBox2D* extents);

    const QString& GetName() const { return m_name; }
    void SetName(const QString& name) { m_name = name; }
    const QString& GetRemarks() const { return m_remarks; }
    void SetRemarks(const QString& remarks) { m_remarks = remarks; }
    // A number that no other layer made while the program runs has; never stored. It
    // tells a layer from one made later at the same address.
    std::uint64_t GetIdentity() const { return m_identity; }
    // A selection holds only what the user can see and pick: hiding a layer or making it
    // unpickable takes the selection off its entities.
    bool IsVisible() const { return m_visible; }
    void SetVisible(bool on);
    bool IsPickable() const { return m_pickable; }
    void SetPickable(bool on);
    // Whether Select All takes its entities.
    bool IsSelectable() const { return m_pickable && m_visible; }
    bool IsLocked() const { return m_locked; }
    void SetLocked(bool on) { m_locked = on; }
    bool IsInternal() const { return m_internal; }
    void SetInternal(bool on) { m_internal = on; }
    int GetTransparency() const { return m_transparency; }
    void SetTransparency(int percent) { m_transparency = percent; }
    const CEntProp& GetProp() const { return m_prop; }
    void SetProp(int color, int width, int style) { m_prop.Set(color, width, style); }

    // The fields name, transparency, visible, pickable, locked, internal, remarks,
    // colour, width and style, each followed by "::".
    QString GetDescription() const;

    int GetCount() const { return int(m_entities.size()); }
    CEntity* GetEntity(int index) const { return m_entities[std::size_t(index)].get(); }
    const EntityList& GetEntities() const { return m_entities; }

    // Appends the entity and makes this layer its owner; answers the new count.
    int AddEntity(std::unique_ptr<CEntity> entity);
    // Whether count more entities keep the layer within what a job file can store; when
    // they would not, the user is told why and the caller adds none of them.
    bool CheckRoomFor(qint64 count) const;
    // Hands the entity back without deleting it; null when it is not on this layer.
    std::unique_ptr<CEntity> RemoveEntity(const CEntity* entity);

    // Draws every entity in order while the layer is visible.
    void Draw(CDeviceContext& dc) const;
    // The entity nearest to point within 10 mm, of that kind (0 for any), on a visible
    // layer unless includeHidden; null when none. Ties keep the earlier entity; a marker
    // counts 1 mm nearer than it is, unless it is the first entity taken.
    CEntity* FindNearestEntity(const CPoint2D& point, int kind, bool includeHidden) const;

    // Selection (tag is the selecting view's tag). Selecting is gated by visible and
    // pickable; deselecting always works.
    bool ToggleSelectAt(std::uint16_t tag, const CPoint2D& point);
    int ToggleSelectInWindow(std::uint16_t tag, const CPoint2D& corner, const CPoint2D& otherCorner);
    int SelectAll(std::uint16_t tag, bool on, int kind);
    // Select (on, tag) on every entity, or those of the kind (-1 for all); answers how
    // many calls answered true.
    int SelectByKind(std::uint16_t tag, bool on, int kind);
    // Counts the selected entities and appends them to the array when one is given.
    int CollectSelected(std::uint16_t tag, EntityPtrArray* selected = nullptr) const;

    // Changes of the selection. Each does nothing (and answers 0) on a locked layer.
    int DeleteSelected(std::uint16_t tag);
    void MoveSelected(std::uint16_t tag, double dx, double dy);
    void RotateSelected(std::uint16_t tag, double angle, const CPoint2D& centre);
    void ScaleSelected(std::uint16_t tag, const CPoint2D& centre, double factor);
    void MirrorSelected(std::uint16_t tag, double axisAngle);
    // The layer's list becomes the entities kept followed by all pieces; answers how
    // many entities were exploded (none, after the message, when the layer could not
    // hold the pieces).
    int ExplodeSelected(std::uint16_t tag);
    // Replaces the selected entities that can be broken by what remains of them outside
    // the two points; the others stay as they are. Only on a pickable layer that is not
    // locked, and only when the layer can hold the pieces (the user is told otherwise).
    void BreakSelected(std::uint16_t tag, const CPoint2D& first, const CPoint2D& second);
    // The pieces of ExplodeSelected and BreakSelected, with nothing changed yet.
    CLayerPieces ExplodeSelectedPieces(std::uint16_t tag) const;
    CLayerPieces BreakSelectedPieces(std::uint16_t tag, const CPoint2D& first, const CPoint2D& second) const;
    // Removes the replaced entities and appends the pieces; answers how many were replaced.
    int ReplaceByPieces(CLayerPieces pieces);
    // Deletes every selected entity whatever the flags; answers how many.
    int DoDeleteSelected(std::uint16_t tag);

    // Whether the last selected polyline is closed; false without one or when the layer
    // is not pickable.
    bool HasSelectedClosedPline(std::uint16_t tag) const;
    // Appends a contour of every selected entity that has one (pickable layers only).
    void CollectSelectedContours(std::uint16_t tag, ContourList& contours) const;

    // The extents of all entities; answers their number.
    int GetExtents(CBox2D& box) const;
    bool WriteDxf(CDxfContourWriter& writer, int layerIndex) const;
    // Appends the NC moves of every entity, each numbered by its index in this layer.
    void GenerateNc(NcMoveArray& moves) const;
    // The number of pictures; index becomes that of the last one.
    int FindPicture(int& index) const;

    // Snap searches about the collector's cursor point; hidden layers are not searched.
    bool SnapPoint(CSnapCollector& collector) const;
    bool SnapEndpoint(CSnapCollector& collector) const;
    bool SnapMidpoint(CSnapCollector& collector) const;
    bool SnapCenter(CSnapCollector& collector) const;
    bool SnapPerpendicular(CSnapCollector& collector) const;

private:
    void DeselectEntities();
    // The selected entities for which split gives pieces, and those pieces.
    template <class Split>
    CLayerPieces SplitSelected(Split split) const;
    // Applies the change to every selected entity unless the layer is locked.
    template <class Change>
    void ChangeSelected(Change change);
    // Snap (kind) of the nearest entity of entityKind (0 for any).
    bool SnapNearest(CSnapCollector& collector, int entityKind, int snapKind) const;

    QString m_name;
    QString m_remarks;
    static std::uint64_t NewIdentity();
    std::uint64_t m_identity = NewIdentity();
    bool m_visible = true;
    bool m_pickable = true;
    bool m_locked = false;
    bool m_internal = false;
    int m_transparency = 0;
    int m_spare = 0;
    CEntProp m_prop;
    EntityList m_entities;
};

// The layers of a document, owned in order.
using LayerList = std::vector<std::unique_ptr<CLayer>>;

// Appends the trimmed, non-empty name of every layer that is not internal; answers the
// size of the array.
int CollectLayerNames(const LayerList& layers, QStringList& names);
// The indices of the layers that CollectLayerNames lists, in the same order: the lists
// show trimmed names, so a choice is found again by its index, never by its text.
std::vector<int> ListedLayerIndices(const LayerList& layers);
// The extents of the entities, starting from the all-zero box; answers their number.
int GetEntityArrayExtents(CBox2D& box, const EntityList& entities);
// Grows the box by the extents of the entities in order; while the box has no size, the
// next extents replace it.
void AddEntityArrayExtents(CBox2D& box, const EntityList& entities);
