#pragma once

#include "platform/archive.h"

#include <cstdint>

// A transform record that older job files may contain. The program keeps it only so
// that such files read and write back unchanged; nothing acts on its values.
class CTrans2D : public CObject {
    DECLARE_SERIAL(CTrans2D)
public:
    // kind (32-bit), then the two values.
    void Serialize(CArchive& archive) override;

    std::int32_t kind = 0;
    double first = 0.0;
    double second = 0.0;
};
