#pragma once

#include <QCursor>

#include <optional>

// A cursor of the resources by id: the picture "cursors/<id>.png" with its hot spot from
// "cursors.json" ({"<id>": {"x": ..., "y": ...}}), a language pack's copy first. None
// when either is missing or the hot spot lies outside the picture.
std::optional<QCursor> LoadCursorResource(int id);
