#pragma once

#include "document/exchange/dxfbytewriter.h"
#include "entities/dxfcontourwriter.h"
#include "platform/filereplacement.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <string>
#include <vector>

class CArc2D;
class CCurve2D;
class CLine2D;
class CPoint2D;
class DL_Dxf;

// One DXF export: a drawing of release AC1009 (R12) built with dxflib. The header holds
// the code page "ansi_1252", fixed extents (-0.1, -0.1) to (25, 25) and the export's date
// and time as creation and update dates; the layer table holds the default layer "0" and
// one layer of colour 1 per exported job layer; every entity lies in model space with
// colour BYLAYER, thickness 1.0 and the layer of its export layer number. R12 has neither
// block records nor an objects section, so none are written. Entities are collected in
// memory; Save writes the whole file at once.
class CDxfWriter : public CDxfContourWriter {
public:
    // stamp is the local date and time recorded in the header.
    explicit CDxfWriter(const QString& path, const QDateTime& stamp = QDateTime::currentDateTime());
    CDxfWriter(const CDxfWriter&) = delete;
    CDxfWriter& operator=(const CDxfWriter&) = delete;

    // Adds a layer record for the job layer and files it under the export layer number.
    // The job layer's colour is not used: every exported layer gets colour 1. The name
    // is made acceptable to R12 readers (see DxfLayerName) and unique. Until a number has
    // a layer, its entities go to layer "0".
    void AddLayer(const QString& name, int color, int layerIndex);
    // One line, arc or circle as LINE, ARC or CIRCLE; a chain of several segments as a
    // POLYLINE with one VERTEX per segment start (and the end of an open chain), the
    // closed flag of a closed chain and the bulge of each arc. A full circle inside a
    // chain becomes two half-circle vertices of bulge 1, since a POLYLINE may hold
    // nothing but vertices. An empty chain writes nothing.
    void WriteContour(const CContour2D& contour, int layerIndex) override;
    void WriteSegment(const CCurve2D& segment, int layerIndex);
    void WriteLine(const CLine2D& line, int layerIndex);
    // Counter-clockwise from start to end angle: a clockwise arc is written from its end
    // angle to its start angle.
    void WriteArc(const CArc2D& arc, int layerIndex);
    void WriteCircle(const CArc2D& circle, int layerIndex);

    // The complete file as Save writes it.
    QByteArray GetBytes() const;
    // Replaces the file with the drawing only once it has been written completely; when
    // it cannot be written, the answer says why and the previous file stays as it was.
    FileWriteStatus Save() const;

private:
    // Type, layer, linetype BYLAYER (colour BYLAYER is R12's default and not written)
    // and thickness 1.0.
    void BeginEntity(const char* type, int layerIndex);
    void WritePolyline(const CContour2D& contour, int layerIndex);
    void WriteVertex(const CPoint2D& point, double bulge, int layerIndex);
    const std::string& LayerName(int layerIndex) const;
    void WriteHeaderSection(DL_Dxf& dxf, CDxfByteWriter& file) const;
    void WriteTablesSection(DL_Dxf& dxf, CDxfByteWriter& file) const;

    QString m_path;
    QDateTime m_stamp;
    // The layers in the order they were added, and their names by export layer number.
    std::vector<std::string> m_layerTable;
    std::vector<std::string> m_layerNames;
    CDxfByteWriter m_entities;
};

// A date and time as DXF header dates hold it: the Julian day number plus the elapsed
// fraction of the day.
double ToJulianDate(const QDateTime& stamp);
// The layer name in code page 1252 as R12 accepts it: letters, digits, "$", "-" and "_",
// every other character replaced by "_", at most 31 characters, never empty.
std::string DxfLayerName(const QString& name);
