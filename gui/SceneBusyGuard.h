#pragma once

class GUIScene;

/// Marks a screen's own code as running for the guard's lifetime. A screen closed meanwhile
/// (GUISystem::destroyScene) leaves the open list and gets onClose() at once, but is freed only after the
/// last guard on it is gone, at GUISystem's next safe point (the end of its outermost input or update
/// call, or GUISystem::flushDeferred).
///
/// GUISystem already holds one around every call it makes into a screen (update, key handlers) and around
/// MyGUI input that reaches a screen's widgets (so click delegates are covered). A screen needs its own
/// guard only in code that other callers reach (a MyGUI controller's event, a timer of its own).
class SceneBusyGuard
{
public:
    explicit SceneBusyGuard(GUIScene* scene);
    ~SceneBusyGuard();

    SceneBusyGuard(const SceneBusyGuard&) = delete;
    SceneBusyGuard& operator=(const SceneBusyGuard&) = delete;

private:
    GUIScene* scene;
};
