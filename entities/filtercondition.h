#pragma once

#include <QString>

// One condition of the selection filter: an attribute name (a string-table text such as
// "Length"), a comparison (">", "<" or "="), the join with the next condition ("AND" or
// "OR"; empty in the last one) and the value compared with (millimetres or degrees).
struct CFilterCondition {
    QString property;
    QString condition;
    QString operation;
    double value = 0.0;
};
