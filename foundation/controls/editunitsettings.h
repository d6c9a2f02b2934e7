#pragma once

class QWidget;

// Runs the Select Unit dialog on the current unit settings. After OK each setting the
// user changed is taken over and written to the profile; true when any changed. Cancel
// changes nothing.
bool EditUnitSettings(QWidget* parent = nullptr);
