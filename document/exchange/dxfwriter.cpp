/*
 * Writes contours as an AC1009 DXF text. WriteContour builds entity records in m_entities, each
 * tagged with the name AddLayer mapped to its layer index, so layers must be added before the
 * contours that use them. GetBytes then frames those records with a header, the tables, an empty
 * blocks section and the end-of-file marker, and Save writes that text to the path.
 */
#include "document/exchange/dxfwriter.h"

#include "foundation/tolerance.h"
#include "geometry/arc2d.h"
#include "geometry/contour2d.h"
#include "geometry/line2d.h"
#include "platform/codepage.h"

#include <dl_dxf.h>

#include <algorithm>
#include <cctype>
#include <cmath>

namespace {

// One release feeds out(), the byte writer and the entity buffer, so all parts of the file agree.
constexpr DL_Codes::version RELEASE = DL_Codes::AC1009;
constexpr int COLOR_BYLAYER = 256;
constexpr int LAYER_COLOR = 1;
constexpr int DEFAULT_LAYER_COLOR = 7;
constexpr double THICKNESS = 1.0;
constexpr int POLYLINE_CLOSED = 1;
constexpr std::size_t MAX_NAME_LENGTH = 31;
const std::string DEFAULT_LAYER = "0";
const std::string LINETYPE = "CONTINUOUS";
constexpr double MSECS_PER_DAY = 86400000.0;

// Angles of ARC records lie in [0, 360).
double NormalizedDegrees(double angle)
{
    // fmod keeps the sign: -30 gives -30, then 330; 720 gives 0.
    const double reduced = std::fmod(angle, 360.0);
    return reduced < 0.0 ? reduced + 360.0 : reduced;
}

bool IsNameByte(char c)
{
    // The unsigned byte keeps isalnum in its defined range and separates ASCII from the bytes
    // decoded as CP1252.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80)
        return std::isalnum(byte) || c == '$' || c == '-' || c == '_';
    return FromCp1252(QByteArray(1, c)).at(0).isLetterOrNumber();
}

std::string UpperCase(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return text;
}

} // namespace

double ToJulianDate(const QDateTime& stamp)
{
    // Day number plus the fraction of the day: noon adds 43200000 / 86400000 = 0.5.
    return double(stamp.date().toJulianDay()) + double(stamp.time().msecsSinceStartOfDay()) / MSECS_PER_DAY;
}

std::string DxfLayerName(const QString& name)
{
    std::string result = ToCp1252(name).toStdString();
    // Every byte IsNameByte rejects becomes an underscore: "Cut 1/2" gives "Cut_1_2".
    std::replace_if(result.begin(), result.end(), [](char c) { return !IsNameByte(c); }, '_');
    result.resize(std::min(result.size(), MAX_NAME_LENGTH));
    // An empty result becomes "_".
    return result.empty() ? std::string("_") : result;
}

CDxfWriter::CDxfWriter(const QString& path, const QDateTime& stamp)
    : m_path(path), m_stamp(stamp), m_entities(RELEASE)
{
}

void CDxfWriter::AddLayer(const QString& name, int /*color*/, int layerIndex)
{
    // A negative index registers no layer; its entities fall to layer "0" through LayerName.
    if (layerIndex < 0)
        return;
    // DXF layer names ignore case; a clash gets a number appended.
    const std::string base = DxfLayerName(name);
    std::string unique = base;
    // Layer "0" is reserved too, so a layer named "0" is renamed "0_2".
    const auto taken = [this](const std::string& candidate) {
        const std::string key = UpperCase(candidate);
        return key == DEFAULT_LAYER || std::any_of(m_layerTable.begin(), m_layerTable.end(), [&](const std::string& n) {
                   return UpperCase(n) == key;
               });
    };
    // Base "Cut" with "CUT" taken becomes "Cut_2", then "Cut_3"; a 31-byte base keeps 29 bytes
    // before "_2", so the name stays within 31.
    for (int number = 2; taken(unique); ++number) {
        const std::string suffix = "_" + std::to_string(number);
        unique = base.substr(0, MAX_NAME_LENGTH - suffix.size()) + suffix;
    }
    m_layerTable.push_back(unique);
    // Indices skipped in between map to "0".
    if (m_layerNames.size() <= std::size_t(layerIndex))
        m_layerNames.resize(std::size_t(layerIndex) + 1, DEFAULT_LAYER);
    m_layerNames[std::size_t(layerIndex)] = unique;
}

const std::string& CDxfWriter::LayerName(int layerIndex) const
{
    if (layerIndex < 0 || std::size_t(layerIndex) >= m_layerNames.size())
        return DEFAULT_LAYER;
    return m_layerNames[std::size_t(layerIndex)];
}

void CDxfWriter::WriteContour(const CContour2D& contour, int layerIndex)
{
    // A single segment becomes a LINE, ARC or CIRCLE; an empty contour writes nothing.
    if (contour.GetCount() == 1)
        WriteSegment(*contour.GetFirst(), layerIndex);
    else if (contour.GetCount() > 1)
        WritePolyline(contour, layerIndex);
}

void CDxfWriter::WriteSegment(const CCurve2D& segment, int layerIndex)
{
    // Every segment that is not a line is taken as an arc.
    if (segment.GetKind() == CURVE_LINE) {
        WriteLine(static_cast<const CLine2D&>(segment), layerIndex);
        return;
    }
    const auto& arc = static_cast<const CArc2D&>(segment);
    if (arc.IsFullCircle())
        WriteCircle(arc, layerIndex);
    else
        WriteArc(arc, layerIndex);
}

void CDxfWriter::BeginEntity(const char* type, int layerIndex)
{
    m_entities.entity(type);
    // Every record, VERTEX and SEQEND included, names its layer with BYLAYER colour and line type
    // and a thickness of 1.
    m_entities.entityAttributes(DL_Attributes(LayerName(layerIndex), COLOR_BYLAYER, -1, -1, "BYLAYER"));
    m_entities.dxfReal(39, THICKNESS);
}

void CDxfWriter::WriteLine(const CLine2D& line, int layerIndex)
{
    BeginEntity("LINE", layerIndex);
    m_entities.coord(10, line.GetStartPoint().x, line.GetStartPoint().y);
    m_entities.coord(11, line.GetEndPoint().x, line.GetEndPoint().y);
}

void CDxfWriter::WriteArc(const CArc2D& arc, int layerIndex)
{
    // DXF arcs run counter-clockwise from group 50 to 51, so a clockwise arc swaps its ends: start
    // 90, end 0, included -90 is written from 0 to 90.
    const bool clockwise = arc.GetIncludedAngle() < 0.0;
    const double from = clockwise ? arc.GetEndAngle() : arc.GetStartAngle();
    const double to = clockwise ? arc.GetStartAngle() : arc.GetEndAngle();
    BeginEntity("ARC", layerIndex);
    m_entities.coord(10, arc.GetCentre().x, arc.GetCentre().y);
    m_entities.dxfReal(40, arc.GetRadius());
    m_entities.dxfReal(50, NormalizedDegrees(from));
    m_entities.dxfReal(51, NormalizedDegrees(to));
}

void CDxfWriter::WriteCircle(const CArc2D& circle, int layerIndex)
{
    BeginEntity("CIRCLE", layerIndex);
    m_entities.coord(10, circle.GetCentre().x, circle.GetCentre().y);
    m_entities.dxfReal(40, circle.GetRadius());
}

void CDxfWriter::WritePolyline(const CContour2D& contour, int layerIndex)
{
    const bool closed = contour.IsClosed();
    BeginEntity("POLYLINE", layerIndex);
    // Group 66 set to 1 says VERTEX records follow, ended by SEQEND.
    m_entities.dxfInt(66, 1);
    m_entities.dxfInt(70, closed ? POLYLINE_CLOSED : 0);
    m_entities.coord(10, 0.0, 0.0);
    for (int i = 0; i < contour.GetCount(); ++i) {
        const CCurve2D& segment = *contour.GetAt(i);
        if (segment.GetKind() != CURVE_ARC) {
            // A line gives only its start with bulge 0; the next vertex, or the last one written
            // below, ends it.
            WriteVertex(segment.GetStartPoint(), 0.0, layerIndex);
            continue;
        }
        const auto& arc = static_cast<const CArc2D&>(segment);
        if (arc.IsFullCircle()) {
            // One bulge cannot span 360 degrees (tan 90 is unbounded), so the circle is written as
            // two half circles of bulge 1 or -1 (tan 45), the second starting opposite the start
            // point.
            const double bulge = arc.GetIncludedAngle() < 0.0 ? -1.0 : 1.0;
            WriteVertex(arc.GetStartPoint(), bulge, layerIndex);
            WriteVertex(arc.PointAtAngle(arc.GetStartAngle() + 180.0), bulge, layerIndex);
        } else {
            // The bulge is the tangent of a quarter of the included angle: a 90-degree arc gives
            // tan 22.5 ≈ 0.414, negative when clockwise.
            WriteVertex(arc.GetStartPoint(), std::tan(DegToRad(arc.GetIncludedAngle()) / 4.0), layerIndex);
        }
    }
    // A closed polyline returns to its first vertex through flag 1; an open one needs its end
    // point written.
    if (!closed)
        WriteVertex(contour.GetLast()->GetEndPoint(), 0.0, layerIndex);
    BeginEntity("SEQEND", layerIndex);
}

void CDxfWriter::WriteVertex(const CPoint2D& point, double bulge, int layerIndex)
{
    BeginEntity("VERTEX", layerIndex);
    m_entities.coord(10, point.x, point.y);
    // A zero bulge is left out, giving a straight segment.
    if (bulge != 0.0)
        m_entities.dxfReal(42, bulge);
}

void CDxfWriter::WriteHeaderSection(DL_Dxf& dxf, CDxfByteWriter& file) const
{
    const double julian = ToJulianDate(m_stamp);
    dxf.writeHeader(file);
    file.dxfString(9, "$DWGCODEPAGE");
    file.dxfString(3, "ansi_1252");
    file.dxfString(9, "$EXTMIN");
    file.coord(10, -0.1, -0.1);
    file.dxfString(9, "$EXTMAX");
    file.coord(10, 25.0, 25.0);
    file.dxfString(9, "$TDCREATE");
    file.dxfReal(40, julian);
    file.dxfString(9, "$TDUPDATE");
    file.dxfReal(40, julian);
    file.sectionEnd();
}

void CDxfWriter::WriteTablesSection(DL_Dxf& dxf, CDxfByteWriter& file) const
{
    file.sectionTables();
    dxf.writeVPort(file);
    file.tableLinetypes(1);
    dxf.writeLinetype(file, DL_LinetypeData(LINETYPE, "Solid line", 0, 0, 0.0));
    file.tableEnd();
    // One more than the table for layer "0", which is written first.
    file.tableLayers(int(m_layerTable.size()) + 1);
    // Layer "0" gets DEFAULT_LAYER_COLOR and every added layer LAYER_COLOR, whatever color
    // AddLayer was given.
    dxf.writeLayer(file, DL_LayerData(DEFAULT_LAYER, 0), DL_Attributes("", DEFAULT_LAYER_COLOR, -1, -1, LINETYPE));
    for (const std::string& name : m_layerTable)
        dxf.writeLayer(file, DL_LayerData(name, 0), DL_Attributes("", LAYER_COLOR, -1, -1, LINETYPE));
    file.tableEnd();
    file.tableStyle(1);
    dxf.writeStyle(file, DL_StyleData("STANDARD", 0, 0.0, 1.0, 0.0, 0, 2.5, "txt", ""));
    file.tableEnd();
    dxf.writeView(file);
    dxf.writeUcs(file);
    file.tableAppid(1);
    dxf.writeAppid(file, "ACAD");
    file.tableEnd();
    dxf.writeDimStyle(file, 2.5, 1.25, 0.625, 0.625, 2.5);
    file.sectionEnd();
}

QByteArray CDxfWriter::GetBytes() const
{
    DL_Dxf dxf;
    // The release dxflib writes can only be chosen through out(); given no file name it
    // opens nothing and returns null.
    dxf.out("", RELEASE);
    CDxfByteWriter file(RELEASE);
    WriteHeaderSection(dxf, file);
    WriteTablesSection(dxf, file);
    file.sectionBlocks();
    file.sectionEnd();
    file.sectionEntities();
    // The entity records buffered by WriteContour go in as they are.
    file.Append(m_entities.Bytes());
    file.sectionEnd();
    file.dxfEOF();
    return file.Bytes();
}

FileWriteStatus CDxfWriter::Save() const { return ReplaceFileAt(m_path, GetBytes()); }
