#pragma once

#include <cstdint>

// The platform's 32-bit colour value: red in the low byte, then green, then blue. Files,
// the profile and combo-box item data carry colours in this form.
using COLORREF = std::uint32_t;

constexpr COLORREF RGB(int red, int green, int blue)
{
    return COLORREF(red & 0xFF) | (COLORREF(green & 0xFF) << 8) | (COLORREF(blue & 0xFF) << 16);
}

constexpr int GetRValue(COLORREF color) { return int(color & 0xFF); }
constexpr int GetGValue(COLORREF color) { return int((color >> 8) & 0xFF); }
constexpr int GetBValue(COLORREF color) { return int((color >> 16) & 0xFF); }
