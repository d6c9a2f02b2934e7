#pragma once

#include <QString>

#include <cstdint>

// The platform's logical-font record, the form in which fonts are kept in the profile and
// in text entities. The face name holds at most LF_FACESIZE - 1 characters.
constexpr int LF_FACESIZE = 32;

struct LOGFONT {
    std::int32_t lfHeight = 0;
    std::int32_t lfWidth = 0;
    std::int32_t lfEscapement = 0;  // tenths of a degree
    std::int32_t lfOrientation = 0; // tenths of a degree
    std::int32_t lfWeight = 0;
    std::uint8_t lfItalic = 0;
    std::uint8_t lfUnderline = 0;
    std::uint8_t lfStrikeOut = 0;
    std::uint8_t lfCharSet = 0;
    std::uint8_t lfOutPrecision = 0;
    std::uint8_t lfClipPrecision = 0;
    std::uint8_t lfQuality = 0;
    std::uint8_t lfPitchAndFamily = 0;
    QString lfFaceName;

    // Stores the name cut to the record's capacity.
    void SetFaceName(const QString& name) { lfFaceName = name.left(LF_FACESIZE - 1); }

    friend bool operator==(const LOGFONT&, const LOGFONT&) = default;
};

// Font weights of the record.
constexpr std::int32_t FW_NORMAL = 400;
constexpr std::int32_t FW_BOLD = 700;
