#include "document/exchange/dxfreader.h"

#include "document/exchange/classiclocale.h"
#include "document/exchange/contourchaining.h"
#include "document/exchange/dxfcreationadapter.h"
#include "document/exchange/dxfcheckedstream.h"
#include "foundation/tolerance.h"
#include "platform/cpucount.h"
#include "platform/filebytes.h"
#include "platform/filelimits.h"
#include "platform/largearray.h"

#include <QFile>
#include <QFileInfo>

#include <dl_dxf.h>

#include <exception>
#include <sstream>

namespace {

// dxflib's reading of a file, from the text read into memory through a stream that the
// input check passes group by group ahead of dxflib (see CDxfCheckedStream): the text is
// read and checked in one pass, and dxflib reads exactly what was checked. dxflib reports
// nothing on damaged data but what it throws (std::out_of_range for a short "dxflib"
// comment, std::bad_alloc), which ends the reading, as does a failure to make the
// contours.
bool ReadWithDxflib(QByteArray&& text, CDxfCheckedStream::Checking checking, CDxfCreationAdapter& adapter,
                    ContourArray& contours)
{
    const CClassicLocaleScope classic;
    CDxfCheckedStream stream(std::move(text), checking);
    if (!stream.File())
        return false;
    try {
        DL_Dxf dxf;
        // dxflib starts its reading state only in its entry points: reading an empty
        // stream starts it and reads nothing.
        std::istringstream nothing;
        dxf.in(nothing, &adapter);
        while (dxf.readDxfGroups(stream.File(), &adapter)) {
        }
        contours = adapter.TakeContours();
    } catch (const std::exception&) {
        return false;
    }
    return !stream.Refused();
}

} // namespace

CDxfReader::CDxfReader(const QString& path, double unitFactor) : m_path(path), m_unitFactor(unitFactor) {}

bool LooksLikeDxf(const QString& path)
{
    // Comments before the first section are short; this is room for a good many.
    constexpr qint64 HEAD_BYTES = 4096;
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return false;
    QByteArray head = file.read(HEAD_BYTES);
    if (head.startsWith("\xEF\xBB\xBF"))
        head.remove(0, 3);
    const QList<QByteArray> lines = head.split('\n');
    for (qsizetype i = 0; i + 1 < lines.size(); i += 2) {
        const QByteArray code = lines[i].trimmed();
        if (code != "999")
            return code == "0" && lines[i + 1].trimmed() == "SECTION";
    }
    return false;
}

bool CDxfReader::Open()
{
    std::optional<QByteArray> text = ReadFileBytes(m_path, MAX_DXF_FILE_SIZE);
    m_opened = text.has_value();
    if (m_opened)
        m_text = std::move(*text);
    return m_opened;
}

bool CDxfReader::ReadEntities()
{
    m_contours.clear();
    // The tables of the reading and the tidying are made and dropped one after another:
    // each takes the memory of those before it instead of new memory from the system.
    const CLargeArrayReuse reuse;
    // The check and the making of contours run beside the reading only where there are
    // processors for them.
    const bool besides = UsableProcessorCount() > 1;
    CDxfCreationAdapter adapter(besides ? COutlineBuilder::Making::BesideTheReading : COutlineBuilder::Making::Inline);
    ContourArray contours;
    const bool read = m_opened
                      && ReadWithDxflib(std::move(m_text),
                                        besides ? CDxfCheckedStream::Checking::BesideTheReading
                                                : CDxfCheckedStream::Checking::Inline,
                                        adapter, contours);
    m_text.clear();
    if (!read || !adapter.ReachedEnd())
        return false;
    m_release = QString::fromLatin1(adapter.GetRelease());
    m_unusableOutlines = adapter.GetUnusableOutlineCount();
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
