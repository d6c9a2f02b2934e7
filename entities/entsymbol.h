#pragma once

#include "entities/entity.h"
#include "geometry/contour2d.h"
#include "platform/filereplacement.h"

// A stored drawing placed as one entity (kind 11): contours it owns, the name of its
// symbol file and its placement. Symbols are kept one per file ("*.sym") in the group
// folders of the installation's Symbol folder, each file holding one symbol record; the
// contours of a library symbol lie about its base point, the origin.
//
// A placed symbol's contours are the library contours mirrored about the x axis when the
// Y size is negative, scaled, turned about the origin by the rotation and moved to the
// base point, the reference point. The sizes are those of the library drawing the symbol
// was placed from; the scale is not recorded but measured: the contours brought back to
// the symbol's own frame against that drawing. Every transform keeps these values up to
// date, so that a symbol read from a job (or the clipboard, or an undo snapshot) takes
// its contours from its library file again under the same placement, even when that
// file has been drawn anew; without a usable library file it keeps the contours stored
// with it.
//
// Record (also the whole content of a symbol file): the entity base record, rotation,
// Y size, X size (doubles), the symbol name, the contour count (16-bit), the contours.
class CEntSymbol : public CEntity {
    DECLARE_SERIAL(CEntSymbol)
public:
    // The extension of symbol files.
    static constexpr const char* FILE_EXTENSION = "sym";

    // Without contours; once loaded from a record, it reloads its contours from the
    // library.
    CEntSymbol();
    // Named by the group folder and the symbol's file title, joined by "\\" or "/";
    // ".sym" is appended. The caller loads the contours (LoadFromLibrary).
    explicit CEntSymbol(const QString& name);
    CEntSymbol(const CEntSymbol& other);
    ~CEntSymbol() override;

    void Serialize(CArchive& archive) override;
    std::unique_ptr<CEntity> Clone() const override;

    void Draw(CDeviceContext& dc) const override;
    // The union of the contours' boxes, at least 2 x 2; the 2 x 2 box about the origin
    // without contours.
    void RecalcExtents() override;
    CPoint2D NearestPoint(const CPoint2D& point, double& distance) const override;
    void Move(double dx, double dy) override;
    void Rotate(double angle, const CPoint2D& centre) override;
    // In place about the horizontal (axis 0) or the vertical (axis 90) line through the
    // box centre; any other axis changes nothing.
    void Mirror(double axisAngle) override;
    void Scale(const CPoint2D& centre, double factor) override;
    QString PropertiesText() const override;
    // Endpoint (nearest vertex), midpoint (nearest segment middle) and perpendicular foot
    // of every contour.
    bool Snap(CSnapCollector& collector, int kind) const override;
    bool WriteDxf(CDxfContourWriter& writer, int layerIndex) const override;
    // A line or an arc entity per segment; always answers 1, so that the symbol goes.
    int Explode(EntityList& pieces) const override;
    // Each segment's start, an arc's middle, and an open contour's last end.
    int GetEditPoints(std::vector<CPoint2D>& points) const override;

    const QString& GetSymbolName() const { return m_symbolName; }
    double GetRotation() const { return m_rotation; }
    // The width and height of the library drawing, the height negative while mirrored.
    double GetXSize() const { return m_xSize; }
    double GetYSize() const { return m_ySize; }
    const ContourArray& GetContours() const { return m_contours; }
    void AddContour(std::unique_ptr<CContour2D> contour);

    // Makes the point the symbol's origin: the contours move by minus the point (unless
    // it is the origin), the sizes become those of the extents and the reference point
    // the point.
    void SetBasePoint(const CPoint2D& point);

    // The library file of the symbol name, whose backslashes become "/" (in the name as
    // well); the empty text when the name would lead outside the Symbol folder (empty,
    // absolute or with a ".." step). An existing file whose extension differs from
    // ".sym" only in case is taken.
    QString LibraryPath();
    // Reads the record of the library file into this symbol (all but the name); false
    // when there is no such file or it cannot be opened. An empty file is read as
    // nothing. A damaged file raises CArchiveException and leaves the symbol unchanged.
    bool LoadFromLibrary();
    // Writes the symbol to its library file, replacing it only once it was written
    // completely; when it cannot be written, the answer says why (a name leading outside
    // the Symbol folder is notPermitted).
    FileWriteStatus SaveToLibrary();
    // Stores the symbol into the file, or loads it from the file as LoadFromLibrary does
    // (false without the file).
    bool SerializeFile(const QString& path, bool store);
    // Replaces the contours by those of the library file, placed as this symbol is, and
    // takes the library's properties and sizes. False, nothing changed, when the file is
    // missing, empty, damaged or holds no contours.
    bool ReloadFromLibrary();

private:
    // Stores the symbol into the file, replacing it only once it was written completely.
    FileWriteStatus StoreFile(const QString& path);
    // Takes over the record of a symbol read from a file, all but the name.
    void TakeRecord(CEntSymbol& read);
    // The library contours placed by this symbol's placement.
    void PlaceLibraryContours(CEntSymbol& library);
    // The factor between the placed contours and the library drawing they were placed
    // from; 1 when either has no size.
    double PlacementScale(CEntSymbol& library) const;

    ContourArray m_contours;
    QString m_symbolName;
    double m_rotation = 0.0;
    double m_ySize = 0.0;
    double m_xSize = 0.0;
    // Set for a symbol made to be read from a record: it reloads from the library then.
    bool m_reloadOnLoad = false;
};
