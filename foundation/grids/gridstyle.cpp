/*
 * Layers one style onto another: each field the other style sets replaces this one's, and fields
 * it leaves unset keep their current value.
 */
#include "foundation/grids/gridstyle.h"

void CGridStyle::Override(const CGridStyle& other)
{
    if (other.control)
        control = other.control;
    if (other.choices)
        choices = other.choices;
    if (other.readOnly)
        readOnly = other.readOnly;
    if (other.background)
        background = other.background;
    if (other.lengthType)
        lengthType = other.lengthType;
}
