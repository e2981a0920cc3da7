#pragma once
// When the score window closes, the main window's menu marker (pj03) goes back to
// 320 twips left of its home entry (png11). The main window is found by name, so
// this subsystem needs none of its headers; without a main window nothing happens.

#include <functional>

class QWidget;

namespace scores {

void moveHomeMarker();

// Replaces how the marker is moved (the main window may install its own; tests).
// An empty function restores the lookup by name.
void setHomeMarkerHook(std::function<void()> hook);

} // namespace scores
