#pragma once

#include "battle/SubBattleState.h"
#include "gui/InputListener.h"

#include <map>

class CameraController;
class CutScene;

/// The battle layer that plays the cut-scene chains of an order side by side, each link after the one before,
/// scrolling the camera at the window's edges meanwhile and taking no other input. It pops itself in the
/// update in which its last chain ends; chains still held when it goes (the battle ended) are deleted.
class CutSceneDirector : public SubBattleState, public InputListener
{
public:
    /// Joins the input listener stack; the creator sets the owner by pushing it on the battle's stack.
    CutSceneDirector();
    ~CutSceneDirector() override;

    CutSceneDirector(const CutSceneDirector&) = delete;
    CutSceneDirector& operator=(const CutSceneDirector&) = delete;

    /// Takes the chain, starts its head and gives its id; -1 (and nothing kept) for no chain.
    int addChain(CutScene* head);

    /// Pans at the edges, ends finished chains and plays the others; pops the director when none is left,
    /// after which nothing of it is touched.
    void update(int elapsedMs) override;

    bool keyPressed(const OIS::KeyEvent& event) override;
    bool keyReleased(const OIS::KeyEvent& event) override;
    bool mouseMoved(const OIS::MouseEvent& event) override;
    bool mousePressed(const OIS::MouseEvent& event, OIS::MouseButtonID id) override;
    bool mouseReleased(const OIS::MouseEvent& event, OIS::MouseButtonID id) override;

    const std::map<int, CutScene*>& getChains() const { return chains; }
    int getMouseX() const { return mouseX; }
    int getMouseY() const { return mouseY; }

private:
    std::map<int, CutScene*> chains;
    int nextId = 0;
    int mouseX = 640;
    int mouseY = 360;
    CameraController* camera;
};
