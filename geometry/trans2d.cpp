/*
 * Exchanges kind, first and second in that fixed order, both when storing and when loading.
 */
#include "geometry/trans2d.h"

IMPLEMENT_SERIAL(CTrans2D, 1)

void CTrans2D::Serialize(CArchive& archive)
{
    archive.Exchange(kind);
    archive.Exchange(first);
    archive.Exchange(second);
}
