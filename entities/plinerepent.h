#pragma once

#include "entities/entity.h"

#include <memory>

class CContour2D;

// An entity defined by a few parameters of its own but drawn, picked, snapped, broken,
// trimmed, exploded and exported as a chain of lines and arcs. The chain is a cache built
// from the entity's data on first use (GetChain) and dropped by every Update; it is never
// stored and never copied. Other code reaches the geometry only through GetChain.
//
// Record: the entity base record alone.
class CPlineRepEnt : public CEntity {
    DECLARE_SERIAL(CPlineRepEnt)
public:
    // Out of line, like the destructor: the chain's type is complete only there.
    CPlineRepEnt();
    explicit CPlineRepEnt(std::uint16_t kind);
    // The entity part only; the copy builds its own chain when it needs one.
    CPlineRepEnt(const CPlineRepEnt& other);
    ~CPlineRepEnt() override;

    void Draw(CDeviceContext& dc) const override;
    CPoint2D NearestPoint(const CPoint2D& point, double& distance) const override;
    // Endpoint (nearest vertex), midpoint (nearest segment middle) and perpendicular foot.
    bool Snap(CSnapCollector& collector, int kind) const override;
    bool WriteDxf(CDxfContourWriter& writer, int layerIndex) const override;
    // A line or an arc entity per segment of the chain.
    int Explode(EntityList& pieces) const override;
    // Drops the chain, then recomputes the extents (which rebuilds it for the shapes).
    void Update() override;
    // "Length": the chain's length.
    bool GetAttribute(const QString& name, double& value) const override;

    // The chain's length; 0 without a chain.
    virtual double GetLength() const;
    // The cached chain, built first when there is none; null when the entity has none.
    // The pointer is valid until the entity changes.
    const CContour2D* GetChain() const;

    // Appends to pieces a line entity for each line segment and an arc entity for each
    // arc segment of the chain, in order, each with this entity's layer and properties;
    // answers the size of the array.
    int ExplodeChain(const CContour2D& chain, EntityList& pieces) const;

protected:
    // Whether Mirror's axis angle asks for the mirror about the horizontal line (an angle
    // within 1e-5 of 0) rather than about the vertical one.
    static bool MirrorsAboutHorizontal(double axisAngle);
    // p mirrored about the horizontal or the vertical line through centre.
    static CPoint2D MirrorThrough(const CPoint2D& p, const CPoint2D& centre, bool aboutHorizontal);

    // Builds the chain into the cache (replacing any cached one) and answers whether
    // there is one; the base builds none.
    virtual bool BuildChain() const;
    // Sets the cache; null empties it.
    void SetChain(std::unique_ptr<CContour2D> chain) const;
    void DropChain() const;
    // The extents are the chain's box (its own extents and area renewed first); false,
    // extents left as they are, without a chain or for an empty one.
    bool TakeChainExtents();

    std::unique_ptr<CContour2D> MakeContour() const override;
    // The pieces of the chain outside the two points, as lines, arcs and polylines.
    bool DoBreak(const CPoint2D& first, const CPoint2D& second, EntityList& pieces) const override;
    // The trim of a polyline made of a copy of the chain.
    void DoTrim(const CEntity& boundary, const CPoint2D& pick, EntityList& pieces) const override;

private:
    mutable std::unique_ptr<CContour2D> m_chain;
};
