/*
 * Turns an entity into a chain of lines and arcs on demand, and sends drawing, picking, snapping,
 * export, explode, break and trim through that chain. GetChain is the single entry point. When the
 * cache is empty it calls the virtual BuildChain, so a subclass supplies its geometry only by
 * overriding BuildChain and calling SetChain. Update drops the cache before RecalcExtents, so the
 * next reader rebuilds the chain from the current data. TakeChainExtents is the helper a
 * subclass's RecalcExtents uses to adopt the chain's box.
 */
#include "entities/plinerepent.h"

#include "entities/contourentity.h"
#include "entities/dxfcontourwriter.h"
#include "entities/entpline.h"
#include "entities/scaleddc.h"
#include "geometry/contour2d.h"
#include "platform/resources.h"
#include "resources/stringids.h"

#include <cmath>

IMPLEMENT_SERIAL(CPlineRepEnt, 1)

CPlineRepEnt::CPlineRepEnt() = default;

CPlineRepEnt::CPlineRepEnt(std::uint16_t kind) : CEntity(kind) {}

CPlineRepEnt::CPlineRepEnt(const CPlineRepEnt& other) : CEntity(other) {}

CPlineRepEnt::~CPlineRepEnt() = default;

const CContour2D* CPlineRepEnt::GetChain() const
{
    // A null cache means either not built yet or built with nothing. The base leaves it null, so
    // for the base BuildChain runs again on every call.
    if (m_chain == nullptr)
        BuildChain();
    return m_chain.get();
}

bool CPlineRepEnt::BuildChain() const
{
    // Clears any earlier chain, so a base-class entity answers null rather than stale geometry.
    DropChain();
    return false;
}

void CPlineRepEnt::SetChain(std::unique_ptr<CContour2D> chain) const { m_chain = std::move(chain); }

void CPlineRepEnt::DropChain() const { m_chain.reset(); }

bool CPlineRepEnt::TakeChainExtents()
{
    // Called for its side effect of filling m_chain; the member is then read directly.
    GetChain();
    if (m_chain == nullptr || m_chain->GetCount() == 0)
        return false;
    // The chain's own extents and area are renewed before its box is copied, so the copied box is
    // current.
    m_chain->RecalcExtents();
    m_chain->ComputeArea();
    SetExtents(m_chain->GetExtents());
    return true;
}

double CPlineRepEnt::GetLength() const
{
    const CContour2D* chain = GetChain();
    return chain ? chain->GetLength() : 0.0;
}

void CPlineRepEnt::Draw(CDeviceContext& dc) const
{
    const CContour2D* chain = GetChain();
    if (chain == nullptr || chain->GetCount() == 0)
        return;
    const CPenSelection pen(dc, MakePen(dc));
    // Chain coordinates are model units; the scaled wrapper converts each one to the context's
    // logical units at its draw scale.
    CScaledDC scaled(dc);
    DrawContour(scaled, *chain);
}

CPoint2D CPlineRepEnt::NearestPoint(const CPoint2D& point, double& distance) const
{
    const CContour2D* chain = GetChain();
    // Without a chain the base class answers. The curve parameter found along the way is not
    // needed here.
    if (chain == nullptr)
        return CEntity::NearestPoint(point, distance);
    double parameter = 0.0;
    const CPoint2D nearest = chain->GetNearestPoint(point, parameter);
    distance = Distance(point, nearest);
    return nearest;
}

bool CPlineRepEnt::Snap(CSnapCollector& collector, int kind) const
{
    const CContour2D* chain = GetChain();
    return chain != nullptr && SnapContour(collector, *chain, kind);
}

bool CPlineRepEnt::WriteDxf(CDxfContourWriter& writer, int layerIndex) const
{
    const CContour2D* chain = GetChain();
    if (chain == nullptr)
        return false;
    writer.WriteContour(*chain, layerIndex);
    return true;
}

int CPlineRepEnt::Explode(EntityList& pieces) const
{
    const CContour2D* chain = GetChain();
    return chain ? ExplodeChain(*chain, pieces) : 0;
}

int CPlineRepEnt::ExplodeChain(const CContour2D& chain, EntityList& pieces) const
{
    // Answers the size of the whole array, so pieces already in it before the call are counted
    // too.
    ExplodeContour(chain, *this, pieces);
    return int(pieces.size());
}

void CPlineRepEnt::Update()
{
    // The drop must come first: a subclass's RecalcExtents rebuilds the chain from the updated
    // data through GetChain, and a kept chain would give stale extents.
    DropChain();
    RecalcExtents();
}

bool CPlineRepEnt::GetAttribute(const QString& name, double& value) const
{
    const CContour2D* chain = GetChain();
    // The name is compared with the loaded resource string, so only that exact text matches; any
    // other name, or no chain, answers false.
    if (chain == nullptr || name != LoadString(IDS_LENGTH))
        return false;
    value = chain->GetLength();
    return true;
}

std::unique_ptr<CContour2D> CPlineRepEnt::MakeContour() const
{
    const CContour2D* chain = GetChain();
    return chain ? chain->Clone() : nullptr;
}

bool CPlineRepEnt::DoBreak(const CPoint2D& first, const CPoint2D& second, EntityList& pieces) const
{
    const CContour2D* chain = GetChain();
    if (chain == nullptr || chain->GetCount() == 0)
        return false;
    ContourArray remaining;
    chain->Break(first, second, remaining, false);
    // Each remaining contour becomes one entity with this entity's properties; true is answered
    // even when nothing remains.
    for (auto& contour : remaining) {
        std::unique_ptr<CEntity> piece = CreateEntityFromContour(std::move(contour));
        piece->CopyProperties(*this);
        pieces.push_back(std::move(piece));
    }
    return true;
}

void CPlineRepEnt::DoTrim(const CEntity& boundary, const CPoint2D& pick, EntityList& pieces) const
{
    const CContour2D* chain = GetChain();
    if (chain == nullptr || chain->GetCount() == 0)
        return;
    // A temporary polyline is built from a clone, so the cached chain stays untouched while the
    // polyline's trim supplies the pieces.
    CEntPline outline(chain->Clone());
    outline.CopyProperties(*this);
    outline.Trim(boundary, pick, pieces);
}

bool CPlineRepEnt::MirrorsAboutHorizontal(double axisAngle)
{
    // An angle within 1e-5 of zero, of either sign, counts as horizontal: 3e-6 gives true, 0.01
    // gives false.
    constexpr double AXIS_TOLERANCE = 1e-5;
    return std::fabs(axisAngle) <= AXIS_TOLERANCE;
}

CPoint2D CPlineRepEnt::MirrorThrough(const CPoint2D& p, const CPoint2D& centre, bool aboutHorizontal)
{
    // Reflection across the line through centre. About the horizontal, y becomes 2*cy - y: a
    // centre y of 5 turns y 8 into 2. Otherwise x is reflected the same way.
    return aboutHorizontal ? CPoint2D(p.x, 2.0 * centre.y - p.y) : CPoint2D(2.0 * centre.x - p.x, p.y);
}
