#pragma once

#include "document/exchange/dxfgroupreader.h"

#include <QByteArray>

#include <cstdint>

// Whether dxflib can be given the groups of a DXF text without harm, checked group by
// group before dxflib gets each one. dxflib sizes its arrays of lightweight-polyline
// vertices, spline knots, control and fit points and leader vertices from counts in the
// file, and stores a lightweight-polyline bulge at the index of the last vertex read even
// before the first one; a damaged or hostile file could make it allocate without bound or
// write outside an array. The check refuses, and with it the whole text:
// - a line too long to be read whole (see CDxfGroupReader);
// - a negative array count, or one above the number of groups of its object;
// - a lightweight-polyline bulge after a vertex count and before the first vertex.
// An object is a code 0 or 9 group and the groups up to the next one, comments (code 999)
// left out.
class CDxfInputCheck {
public:
    // Whether dxflib may be given the group the reader has just read. To weigh a count
    // the check reads on from there to the end of the object, once per object.
    bool Accept(const CDxfGroupReader& reader);

private:
    enum class ObjectKind { Other, Polyline, LwPolyline, Spline, Leader };

    static ObjectKind KindOf(QByteArrayView type);
    void EndObject();
    bool LwPolylineGroup(const CDxfGroupReader& reader, int code);
    // Whether the count is no more than the groups of its object and not negative.
    bool CountFits(const CDxfGroupReader& reader, int count);

    ObjectKind m_kind = ObjectKind::Other;
    // The groups of the current object read so far, and all of them once counted (-1 before).
    std::int64_t m_groups = 0;
    std::int64_t m_objectGroups = -1;
    // dxflib's lightweight-polyline array, which decides where a bulge is stored.
    std::int64_t m_maxVertices = 0;
    std::int64_t m_vertexIndex = 0;
};

// Whether the whole text passes the check.
bool IsReadableDxf(const QByteArray& text);
