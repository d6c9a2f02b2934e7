#pragma once

#include <QString>

class CArchive;

// The part's size, quantity, material and nesting permissions. Length, width and area
// come only from a job file; nothing in the program sets them.
class CPartInfo {
public:
    // Millimetres and square millimetres.
    double GetLength() const { return m_length; }
    double GetWidth() const { return m_width; }
    double GetArea() const { return m_area; }
    int GetQuantity() const { return m_quantity; }
    const QString& GetMaterial() const { return m_material; }
    double GetThickness() const { return m_thickness; }
    bool GetAllowRotation() const { return m_allowRotation; }
    bool GetAllowMirroring() const { return m_allowMirroring; }
    bool GetAllowPairing() const { return m_allowPairing; }

    // A quantity above 65535 stays whole here; the job file keeps its low 16 bits.
    void SetQuantity(int quantity) { m_quantity = quantity; }
    void SetMaterial(const QString& material) { m_material = material; }
    void SetThickness(double mm) { m_thickness = mm; }
    void SetAllowRotation(bool allow) { m_allowRotation = allow; }
    void SetAllowMirroring(bool allow) { m_allowMirroring = allow; }
    void SetAllowPairing(bool allow) { m_allowPairing = allow; }

    // Length, width, area (doubles), quantity (word), material, thickness (double), then
    // the three permissions (words). Words read back as unsigned 16-bit values.
    void Serialize(CArchive& archive);

private:
    double m_length = 0.0;
    double m_width = 0.0;
    double m_area = 0.0;
    int m_quantity = 0;
    QString m_material;
    double m_thickness = 0.0;
    bool m_allowRotation = true;
    bool m_allowMirroring = false;
    bool m_allowPairing = false;
};
