/*
 * Implements the placed-symbol entity: a list of owned contours, a library file name, and a
 * placement made of the rotation, the signed sizes and the reference point. Every geometric
 * transform updates the contours and the placement together. This lets the first load of a
 * default-constructed symbol call ReloadFromLibrary. That reads the library file into a scratch
 * symbol, measures the scale with PlacementScale and places the library contours again with
 * PlaceLibraryContours. File access goes through LibraryPath, which rejects names leaving the
 * Symbol folder, then SerializeFile, which reads bounded bytes and moves the record in with
 * TakeRecord.
 */
#include "entities/entsymbol.h"

#include "entities/contourentity.h"
#include "entities/dxfcontourwriter.h"
#include "entities/scaleddc.h"
#include "foundation/apppaths.h"
#include "foundation/tolerance.h"
#include "foundation/units.h"
#include "geometry/arc2d.h"
#include "platform/filebytes.h"
#include "platform/filelimits.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <cmath>
#include <limits>
#include <string>

IMPLEMENT_SERIAL(CEntSymbol, 1)

namespace {
// The contour count is written as 16 bits, so storing a larger count is refused rather than
// letting the count wrap.
constexpr std::size_t MAX_CONTOUR_COUNT = std::numeric_limits<std::uint16_t>::max();

QString SymbolSuffix() { return u'.' + QLatin1String(CEntSymbol::FILE_EXTENSION); }

// A name read from a file may not lead outside the Symbol folder.
bool StaysInsideFolder(const QString& name)
{
    // Refuses empty names, names starting with '/' and any name with a ".." step. Because
    // LibraryPath turns backslashes into '/' first, "a\..\b" becomes "a/../b" and is caught too.
    return !name.isEmpty() && !name.startsWith(u'/') && !name.split(u'/').contains(QStringLiteral(".."));
}

// The path itself when it exists; else an existing file of the same folder whose name
// differs from it only in the case of the extension; else the path.
QString ExistingSymbolFile(const QString& path)
{
    // Example: "Group/Valve.sym" is missing but the folder holds "Valve.SYM". The title "Valve"
    // equals that file name with its four suffix characters removed, so the existing file is
    // returned. Only the extension's case may differ, because the title comparison is
    // case-sensitive.
    if (FileExists(path))
        return path;
    const QFileInfo info(path);
    const QString suffix = SymbolSuffix();
    if (!info.fileName().endsWith(suffix, Qt::CaseInsensitive))
        return path;
    const QString title = info.fileName().chopped(suffix.size());
    QStringList files;
    ListFiles(info.path(), u'*' + suffix, files);
    for (const QString& file : files) {
        if (file.chopped(suffix.size()) == title)
            return info.dir().filePath(file);
    }
    return path;
}

// Into [0, 360).
double NormalizeRotation(double angle)
{
    // fmod keeps the sign of its first argument, so -90 stays -90 and becomes 270, while 450
    // becomes 90.
    angle = std::fmod(angle, 360.0);
    return angle < 0.0 ? angle + 360.0 : angle;
}

// Moves the centre to the origin, turns, then moves back, so that the turn happens about the given
// centre rather than about the origin.
void RotateAbout(CContour2D& contour, const CPoint2D& centre, double angle)
{
    contour.Transform(0.0, -centre.x, -centre.y);
    contour.Transform(angle, 0.0, 0.0);
    contour.Transform(0.0, centre.x, centre.y);
}

CPoint2D Mirrored(CPoint2D p, bool aboutX)
{
    if (aboutX)
        p.MirrorAboutXAxis();
    else
        p.MirrorAboutYAxis();
    return p;
}

// The union of the boxes of the contours that have segments (their extents renewed);
// false, the box untouched, when none has.
bool UnionOfContours(const ContourArray& contours, CBox2D& box)
{
    // The first contour with segments replaces the caller's box and later ones are united into it.
    // A starting box, such as the 2 x 2 one in RecalcExtents, therefore survives only when no
    // contour has segments.
    bool found = false;
    for (const auto& contour : contours) {
        // Every contour's extents are renewed before they are read, so a contour just transformed
        // gives its current box.
        contour->RecalcExtents();
        if (contour->GetCount() == 0)
            continue;
        if (found)
            box.Union(contour->GetExtents());
        else
            box = contour->GetExtents();
        found = true;
    }
    return found;
}
} // namespace

// Only this constructor sets the flag, so a symbol built empty and then loaded reloads its
// contours. SerializeFile and ReloadFromLibrary clear it on their scratch symbols, so that reading
// a library file does not start another reload.
CEntSymbol::CEntSymbol() : CEntity(KIND_SYMBOL), m_reloadOnLoad(true) {}

CEntSymbol::CEntSymbol(const QString& name) : CEntity(KIND_SYMBOL)
{
    // The suffix is appended before trimming, so only outer spaces go: " Pumps/Valve " becomes
    // "Pumps/Valve .sym".
    m_symbolName = (name + SymbolSuffix()).trimmed();
    SetName(m_symbolName);
    RecalcExtents();
}

// The reload flag is not copied and keeps its default false, so a copy never reloads when loaded.
CEntSymbol::CEntSymbol(const CEntSymbol& other)
    : CEntity(other), m_symbolName(other.m_symbolName), m_rotation(other.m_rotation), m_ySize(other.m_ySize),
      m_xSize(other.m_xSize)
{
    for (const auto& contour : other.m_contours) {
        std::unique_ptr<CContour2D> copy = contour->Clone();
        // A contour whose Clone gives null is replaced by an empty one, keeping the count and
        // order of the contours.
        m_contours.push_back(copy ? std::move(copy) : std::make_unique<CContour2D>());
    }
    RecalcExtents();
}

CEntSymbol::~CEntSymbol() = default;

void CEntSymbol::Serialize(CArchive& archive)
{
    CEntity::Serialize(archive);
    if (archive.IsStoring()) {
        if (m_contours.size() > MAX_CONTOUR_COUNT)
            throw CArchiveException(CArchiveException::badData, "A symbol holds at most 65535 contours, not "
                                                                     + std::to_string(m_contours.size()));
        archive << m_rotation << m_ySize << m_xSize << m_symbolName << std::uint16_t(m_contours.size());
        for (const auto& contour : m_contours)
            contour->Serialize(archive);
        return;
    }
    // The contours are read into a separate array first. If one throws, m_contours is left as it
    // was, though the placement fields have already been read. Read contours are appended to the
    // existing ones.
    std::uint16_t count = 0;
    archive >> m_rotation >> m_ySize >> m_xSize >> m_symbolName >> count;
    ContourArray read;
    for (std::uint16_t i = 0; i < count; ++i) {
        auto contour = std::make_unique<CContour2D>();
        contour->Serialize(archive);
        read.push_back(std::move(contour));
    }
    for (auto& contour : read)
        m_contours.push_back(std::move(contour));
    // The flag is cleared before reloading, so only the first load reloads.
    if (m_reloadOnLoad) {
        m_reloadOnLoad = false;
        ReloadFromLibrary();
    }
}

std::unique_ptr<CEntity> CEntSymbol::Clone() const { return std::make_unique<CEntSymbol>(*this); }

void CEntSymbol::AddContour(std::unique_ptr<CContour2D> contour) { m_contours.push_back(std::move(contour)); }

void CEntSymbol::Draw(CDeviceContext& dc) const
{
    const CPenSelection pen(dc, MakePen(dc));
    CScaledDC scaled(dc);
    for (const auto& contour : m_contours)
        DrawContour(scaled, *contour);
}

void CEntSymbol::RecalcExtents()
{
    // This 2 x 2 box stands only when no contour has segments.
    CBox2D box(-1.0, -1.0, 1.0, 1.0);
    UnionOfContours(m_contours, box);
    SetExtents(box);
    EnsureMinExtents();
}

CPoint2D CEntSymbol::NearestPoint(const CPoint2D& point, double& distance) const
{
    // Without contours the answer is the default point, and the distance is measured to it.
    CPoint2D best;
    bool first = true;
    for (const auto& contour : m_contours) {
        double parameter = 0.0;
        const CPoint2D candidate = contour->GetNearestPoint(point, parameter);
        if (first || DistanceSquared(point, candidate) < DistanceSquared(point, best))
            best = candidate;
        first = false;
    }
    distance = Distance(point, best);
    return best;
}

void CEntSymbol::Move(double dx, double dy)
{
    CEntity::Move(dx, dy);
    for (const auto& contour : m_contours)
        contour->Transform(0.0, dx, dy);
    Update();
}

void CEntSymbol::Rotate(double angle, const CPoint2D& centre)
{
    // A zero turn returns at once, without Update.
    if (IsZero(angle))
        return;
    // Example: a rotation of 300 turned by 90 gives 390, which is stored as 30.
    m_rotation = NormalizeRotation(m_rotation + angle);
    for (const auto& contour : m_contours)
        RotateAbout(*contour, centre, angle);
    // The reference point turns with the contours so that PlaceLibraryContours, which turns by
    // m_rotation and then moves to the base point, still reproduces them.
    CPoint2D base = GetRefPoint();
    RotatePointAbout(centre, base, angle);
    StoreRefPoint(base);
    Update();
}

void CEntSymbol::Mirror(double axisAngle)
{
    // Only the axes 0 and 90, within tolerance, are handled.
    const bool aboutX = IsZero(axisAngle);
    if (!aboutX && !IsZero(axisAngle - 90.0))
        return;
    // The centre is taken before the contours are mirrored through the origin. The Move at the end
    // brings the new centre back to it, which makes the mirror happen in place.
    const CPoint2D before = GetCenter();
    for (const auto& contour : m_contours)
        contour->Mirror(aboutX);
    StoreRefPoint(Mirrored(GetRefPoint(), aboutX));
    // A mirror about the y axis is one about the x axis followed by a half turn.
    m_rotation = NormalizeRotation(aboutX ? -m_rotation : 180.0 - m_rotation);
    // The sign of the Y size records that the symbol is mirrored, which PlaceLibraryContours reads
    // when reloading.
    m_ySize = -m_ySize;
    Update();
    const CPoint2D after = GetCenter();
    Move(before.x - after.x, before.y - after.y);
}

void CEntSymbol::Scale(const CPoint2D& centre, double factor)
{
    for (const auto& contour : m_contours)
        contour->Scale(centre, factor);
    const CPoint2D base = GetRefPoint();
    // The reference point is scaled about the centre exactly as the contours are, so the placement
    // keeps matching them.
    StoreRefPoint(CPoint2D(centre.x + (base.x - centre.x) * factor, centre.y + (base.y - centre.y) * factor));
    // The sizes stay those of the library drawing: the contours carry the scale. A
    // negative factor turns the symbol half round.
    if (factor < 0.0)
        m_rotation = NormalizeRotation(m_rotation + 180.0);
    Update();
}

QString CEntSymbol::PropertiesText() const
{
    // Sizes are shown as absolute values because the Y size is negative while mirrored.
    QString text = QStringLiteral(" ") + GetKindName() + QStringLiteral(" Properties\n") + QStringLiteral(" Name: ")
                   + m_symbolName + QStringLiteral("\n") + QStringLiteral(" RefPt: ") + GetRefPoint().ToString()
                   + QStringLiteral("\n") + QStringLiteral(" Length: ") + FormatLength(std::fabs(m_xSize))
                   + QStringLiteral("\n") + QStringLiteral(" Width: ") + FormatLength(std::fabs(m_ySize))
                   + QStringLiteral("\n") + CEntity::PropertiesText();
    static const QRegularExpression trailingSpace(QStringLiteral("\\s+$"));
    // Removes the trailing whitespace, including the final newline.
    text.remove(trailingSpace);
    return text;
}

bool CEntSymbol::Snap(CSnapCollector& collector, int kind) const
{
    bool taken = false;
    for (const auto& contour : m_contours)
        taken = SnapContour(collector, *contour, kind) || taken;
    return taken;
}

bool CEntSymbol::WriteDxf(CDxfContourWriter& writer, int layerIndex) const
{
    for (const auto& contour : m_contours)
        writer.WriteContour(*contour, layerIndex);
    return true;
}

int CEntSymbol::Explode(EntityList& pieces) const
{
    for (const auto& contour : m_contours)
        ExplodeContour(*contour, *this, pieces);
    // Answers 1 even when there are no contours.
    return 1;
}

int CEntSymbol::GetEditPoints(std::vector<CPoint2D>& points) const
{
    points.clear();
    // Example: a closed contour of four lines gives 4 points, and an open contour of one arc gives
    // its start, middle and end, 3 points.
    for (const auto& contour : m_contours) {
        for (int i = 0; i < contour->GetCount(); ++i) {
            const CCurve2D* segment = contour->GetAt(i);
            points.push_back(segment->GetStartPoint());
            if (segment->GetKind() == CURVE_ARC)
                points.push_back(segment->GetMidPoint());
        }
        if (contour->GetCount() > 0 && !contour->IsClosed())
            points.push_back(contour->GetLast()->GetEndPoint());
    }
    return int(points.size());
}

void CEntSymbol::SetBasePoint(const CPoint2D& point)
{
    // The origin skips the move and the extents recompute. The sizes are then taken from the
    // current extents either way.
    if (!point.IsEqual(CPoint2D())) {
        for (const auto& contour : m_contours)
            contour->Transform(0.0, -point.x, -point.y);
        RecalcExtents();
    }
    const CBox2D box = GetExtents();
    m_ySize = std::fabs(box.GetHeight());
    m_xSize = std::fabs(box.GetWidth());
    StoreRefPoint(point);
}

QString CEntSymbol::LibraryPath()
{
    // This rewrites the member itself, so the stored name keeps '/' from then on.
    m_symbolName.replace(u'\\', u'/');
    if (!StaysInsideFolder(m_symbolName))
        return QString();
    return ExistingSymbolFile(g_appPaths.GetSymbolFolder() + u'/' + m_symbolName);
}

bool CEntSymbol::LoadFromLibrary()
{
    const QString path = LibraryPath();
    // An empty path gives false without reaching the file system.
    return !path.isEmpty() && SerializeFile(path, false);
}

FileWriteStatus CEntSymbol::SaveToLibrary()
{
    const QString path = LibraryPath();
    return path.isEmpty() ? FileWriteStatus::notPermitted : StoreFile(path);
}

FileWriteStatus CEntSymbol::StoreFile(const QString& path)
{
    // The whole record is built in memory first, so the file is only touched once serialization
    // has succeeded.
    CArchive archive = CArchive::ForStoring();
    Serialize(archive);
    // A link placed at the symbol's name is replaced, never written through.
    return ReplaceFileAt(path, archive.Data());
}

bool CEntSymbol::SerializeFile(const QString& path, bool store)
{
    if (store)
        return StoreFile(path) == FileWriteStatus::ok;
    // No bytes means false. The read is limited to MAX_SYMBOL_FILE_SIZE.
    const std::optional<QByteArray> bytes = ReadFileBytes(path, MAX_SYMBOL_FILE_SIZE);
    if (!bytes)
        return false;
    // An empty file counts as read and changes nothing.
    if (bytes->isEmpty())
        return true;
    // The file is read into a scratch symbol, and TakeRecord runs only after Serialize returns. An
    // exception therefore leaves this symbol unchanged.
    CEntSymbol read;
    read.m_reloadOnLoad = false;
    CArchive archive = CArchive::ForLoading(*bytes);
    read.Serialize(archive);
    TakeRecord(read);
    return true;
}

void CEntSymbol::TakeRecord(CEntSymbol& read)
{
    // The name is not taken over, and the contours are moved rather than copied.
    StoreRefPoint(read.GetRefPoint());
    SetExtents(read.GetExtents());
    GetProp().Copy(read.GetProp());
    m_rotation = read.m_rotation;
    m_ySize = read.m_ySize;
    m_xSize = read.m_xSize;
    m_contours = std::move(read.m_contours);
}

bool CEntSymbol::ReloadFromLibrary()
{
    const QString path = LibraryPath();
    if (path.isEmpty())
        return false;
    CEntSymbol library;
    library.m_reloadOnLoad = false;
    try {
        // A library file without contours is refused, so a symbol never loses the contours stored
        // with it.
        if (!library.SerializeFile(path, false) || library.m_contours.empty())
            return false;
    } catch (const CArchiveException&) {
        // The contours stored with the symbol still show it.
        return false;
    }
    // PlaceLibraryContours also takes the library's sizes.
    PlaceLibraryContours(library);
    GetProp().Copy(library.GetProp());
    return true;
}

void CEntSymbol::PlaceLibraryContours(CEntSymbol& library)
{
    // The scale must be measured before m_contours is replaced, because PlacementScale reads the
    // placed contours.
    const double scale = PlacementScale(library);
    // Mirrored when the signs differ: a placed Y size of -5 against a library 5 is mirrored, while
    // -5 against -5 is not.
    const bool mirrored = (m_ySize < 0.0) != (library.m_ySize < 0.0);
    const CPoint2D base = GetRefPoint();
    m_contours = std::move(library.m_contours);
    // The order is mirror, then scale about the origin, then turn and move to the base point, the
    // same placement the library contours received.
    for (const auto& contour : m_contours) {
        if (mirrored)
            contour->Mirror(true);
        if (!IsEqual(scale, 1.0))
            contour->Scale(CPoint2D(), scale);
        contour->Transform(m_rotation, base.x, base.y);
    }
    m_xSize = library.m_xSize;
    // The library's sizes are taken, with the Y sign set to show the mirror.
    m_ySize = mirrored ? -library.m_ySize : library.m_ySize;
    RecalcExtents();
}

double CEntSymbol::PlacementScale(CEntSymbol& library) const
{
    // The contours in the symbol's own frame; a mirror leaves their box as it is.
    ContourArray own;
    // Each copy is moved back by the base point and turned back by the rotation, undoing the last
    // steps of the placement. The mirror is not undone because it leaves the box unchanged.
    const CPoint2D base = GetRefPoint();
    for (const auto& contour : m_contours) {
        std::unique_ptr<CContour2D> copy = contour->Clone();
        if (!copy)
            continue;
        copy->Transform(0.0, -base.x, -base.y);
        copy->Transform(-m_rotation, 0.0, 0.0);
        own.push_back(std::move(copy));
    }
    CBox2D placed;
    // Placed contours without segments give the factor 1.
    if (!UnionOfContours(own, placed))
        return 1.0;
    // The drawing the symbol was placed from: the library's own while the file still has
    // the sizes recorded with the symbol (sizes are recorded no smaller than the minimum
    // extents, so only the drawing tells a small symbol's size), else those sizes.
    double width = std::fabs(m_xSize);
    double height = std::fabs(m_ySize);
    CBox2D drawn;
    // Example: recorded sizes of 20 x 10 and a library file still holding 20 x 10 with a drawn box
    // of 2 x 1 measure against 2 x 1. If the file has been redrawn to 30 x 10, the recorded 20 x
    // 10 is used instead.
    if (IsEqual(std::fabs(library.m_xSize), width) && IsEqual(std::fabs(library.m_ySize), height)
        && UnionOfContours(library.m_contours, drawn)) {
        width = drawn.GetWidth();
        height = drawn.GetHeight();
    }
    // Measured along the longer side, where a bar's size is kept.
    const bool alongX = width >= height;
    const double drawnSize = alongX ? width : height;
    if (IsZero(drawnSize))
        return 1.0;
    // Example: a placed box of 40 x 20 against a drawing of 20 x 10 is measured along x, giving 40
    // / 20 = 2.
    const double scale = (alongX ? placed.GetWidth() : placed.GetHeight()) / drawnSize;
    // A factor that is not finite or not positive falls back to 1.
    return std::isfinite(scale) && scale > 0.0 ? scale : 1.0;
}
