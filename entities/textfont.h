#pragma once

#include "platform/logfont.h"

#include <QFont>
#include <QSizeF>
#include <QString>

#include <cstdint>

class CDeviceContext;

// Texts are described by the platform's logical-font record and shown with Qt fonts.
// The record's height and width are lengths in the logical units of the device context
// the text is drawn on: a negative height is the character height, a positive one the
// cell height (ascent plus descent), 0 a default size. Escapement and orientation turn
// only the text's box (texts are drawn upright); character set and the precisions have
// no counterpart in Qt and are only kept.

// The vertical resolution of the screen in dots per inch; 96 without a screen.
int ScreenDotsPerInchY();
// The vertical resolution of the device the context paints on (a printer's is finer
// than the screen's); the screen's without a painter.
int DotsPerInchY(const CDeviceContext& dc);
// The record's height with which a text of the point size (tenths of a point) is drawn
// on the device context: 3 - pixels * the device's dots per inch / 720 (rounded half
// away from zero), pixels being the point size taken as a number of device pixels and
// converted to logical units. So a text shows at its point size at the zoom it is drawn
// with, on the screen and on paper.
std::int32_t DrawingFontHeight(const CDeviceContext& dc, int pointSize);
// The Qt font of the record for a device on which one logical unit is pixelsPerUnit
// pixels: face, style hint and pitch, weight (0 normal), italic, underline, strike-out,
// antialiasing by the quality, size from the height and stretch from the width.
QFont MakeQFont(const LOGFONT& font, double pixelsPerUnit);
// The advance width and the cell height of the text in logical units.
QSizeF MeasureText(const LOGFONT& font, const QString& text);
