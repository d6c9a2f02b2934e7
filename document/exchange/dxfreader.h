#pragma once

#include "geometry/contour2d.h"

#include <QByteArray>
#include <QString>

// Pieces of a drawing whose ends lie closer than this, in drawing units, are joined.
inline constexpr double DXF_CHAIN_TOLERANCE = 0.025;

// Reads the outlines of a DXF file into contours in millimetres, through dxflib and
// CDxfCreationAdapter: the lines, arcs, circles, polylines and splines of model space,
// then those of paper space, with covered lines removed, the loose pieces chained and the
// result ordered largest area first (see contourchaining.h). The file is read in the
// classic "C" locale.
class CDxfReader {
public:
    // unitFactor: millimetres per drawing unit, 25.4 when the user works in inches and
    // 1.0 otherwise (a DXF file's unit is taken to be the user's unit family).
    CDxfReader(const QString& path, double unitFactor);

    // Reads the file; false when it cannot be read.
    bool Open();
    // Reads the drawing after Open. False, without contours, when the file is damaged so
    // that dxflib cannot read it safely (see CDxfInputCheck) or dxflib fails on it.
    bool ReadEntities();
    // The contours read; the caller may take them over.
    ContourArray& GetContours() { return m_contours; }
    // How many outlines gave no contour because a value was no number or too far from the
    // origin to compute with; the contours read may reach beyond the range of coordinates
    // too, which the importer checks.
    int GetUnusableOutlineCount() const { return m_unusableOutlines; }
    // The file's release ($ACADVER, such as "AC1009"); empty when it names none.
    const QString& GetRelease() const { return m_release; }

private:
    QString m_path;
    double m_unitFactor;
    QByteArray m_text;
    bool m_opened = false;
    ContourArray m_contours;
    QString m_release;
    int m_unusableOutlines = 0;
};

// Whether the file begins as a DXF drawing in text does: after any comments (group 999)
// its first group is 0 SECTION. Reads no more than the start of a regular file; false for
// anything else (a job file, a folder, a file that cannot be read).
bool LooksLikeDxf(const QString& path);

// Scales every contour about the origin by the factor; nothing for a factor of 1.
void ScaleContours(ContourArray& contours, double factor);
