/*
 * Corners are filled one at a time. SetPoint accepts only a corner that is not yet set, so
 * replacing a corner takes ClearPoint first. IsDefined ties the name and size to all four set
 * flags.
 */
#include "document/refrect.h"

#include "document/wordfields.h"
#include "platform/archive.h"

#include <algorithm>

bool CRefRect::IsPointSet(int corner) const
{
    return IsCorner(corner) && m_set[corner];
}

CPoint2D CRefRect::GetPoint(int corner) const
{
    return IsCorner(corner) ? m_points[corner] : CPoint2D();
}

bool CRefRect::SetPoint(int corner, const CPoint2D& point)
{
    if (!IsCorner(corner) || m_set[corner] || !ValidatePoint(point))
        return false;
    m_points[corner] = point;
    m_set[corner] = true;
    return true;
}

bool CRefRect::ValidatePoint(const CPoint2D&) const
{
    return true;
}

void CRefRect::ClearPoint(int corner)
{
    if (IsCorner(corner))
        m_set[corner] = false;
}

bool CRefRect::AreAllPointsSet() const
{
    return std::all_of(m_set.begin(), m_set.end(), [](bool set) { return set; });
}

bool CRefRect::IsDefined() const
{
    // A fresh rectangle has length and width 1, so it stays undefined until SetSize gives both at
    // least 100.
    return !m_name.isEmpty() && m_length >= MIN_DEFINED_SIZE && m_width >= MIN_DEFINED_SIZE && AreAllPointsSet();
}

void CRefRect::SetSize(const QString& name, double length, double width)
{
    m_name = name;
    m_length = length;
    m_width = width;
}

// The same order is used in both directions, so one call both reads and writes the record.
void CRefRect::Serialize(CArchive& archive)
{
    archive.Exchange(m_name);
    archive.Exchange(m_length);
    archive.Exchange(m_width);
    for (bool& set : m_set)
        ExchangeFlag(archive, set);
    for (CPoint2D& point : m_points)
        point.Serialize(archive);
}
