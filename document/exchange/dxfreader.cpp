#include "document/exchange/dxfreader.h"

#include "document/exchange/classiclocale.h"
#include "document/exchange/contourchaining.h"
#include "document/exchange/dxfcreationadapter.h"
#include "document/exchange/dxfinputcheck.h"
#include "foundation/tolerance.h"
#include "platform/filebytes.h"

#include <dl_dxf.h>

#include <QFile>

#include <exception>

namespace {

// dxflib reports nothing but a file it cannot open; what it throws on damaged data
// (std::out_of_range for a short "dxflib" comment, std::bad_alloc) ends the reading.
bool ReadWithDxflib(const QString& path, CDxfCreationAdapter& adapter)
{
    const CClassicLocaleScope classic;
    try {
        DL_Dxf dxf;
        return dxf.in(QFile::encodeName(path).toStdString(), &adapter);
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace

CDxfReader::CDxfReader(const QString& path, double unitFactor) : m_path(path), m_unitFactor(unitFactor) {}

bool CDxfReader::Open()
{
    std::optional<QByteArray> text = ReadFileBytes(m_path);
    m_opened = text.has_value();
    if (m_opened)
        m_text = std::move(*text);
    return m_opened;
}

bool CDxfReader::ReadEntities()
{
    m_contours.clear();
    const bool readable = m_opened && IsReadableDxf(m_text);
    m_text.clear();
    CDxfCreationAdapter adapter;
    if (!readable || !ReadWithDxflib(m_path, adapter) || !adapter.ReachedEnd())
        return false;
    m_release = QString::fromLatin1(adapter.GetRelease());
    ContourArray contours = adapter.TakeContours();
    RemoveCoveredLines(contours);
    ChainContours(contours, DXF_CHAIN_TOLERANCE);
    ScaleContours(contours, m_unitFactor);
    m_contours = std::move(contours);
    return true;
}

void ScaleContours(ContourArray& contours, double factor)
{
    if (IsEqual(factor, 1.0))
        return;
    for (auto& contour : contours) {
        for (int i = 0; i < contour->GetCount(); ++i)
            contour->GetAt(i)->Scale(factor);
        contour->ComputeArea();
        contour->RecalcExtents();
    }
}
