/*
 * Runs an order's cut-scene chains side by side as a battle layer: addChain takes a chain and
 * starts its head, update advances every chain with the elapsed time and deletes each one that
 * finishes, and the director pops itself from its owner once none is left. While it lives it sits
 * on the input listener stack, records only the mouse position for edge scrolling and answers
 * false to every event.
 */
#include "battle_scene/cutscenes/CutSceneDirector.h"

#include "battle/BattleState.h"
#include "battle/replay/CutScene.h"
#include "battle_scene/terrain/CameraController.h"
#include "core/Core.h"
#include "gui/InputControl.h"

namespace
{
    // Null when Core does not exist, so the director then joins no listener stack and leaves none.
    InputControl* inputControl() { return Core::exists() ? Core::getSingleton().inputControl : nullptr; }
}

CutSceneDirector::CutSceneDirector() : camera(&CameraController::getSingleton())
{
    if (InputControl* input = inputControl())
        input->pushListener(this);
}

CutSceneDirector::~CutSceneDirector()
{
    for (auto& chain : chains)
        delete chain.second;
    chains.clear();
    if (InputControl* input = inputControl())
        input->popListener(this);
}

int CutSceneDirector::addChain(CutScene* head)
{
    if (head == nullptr)
        return -1;
    // Ids start at 0 and only grow, so a finished chain's id is never given out again.
    const int id = nextId++;
    chains[id] = head;
    CutScene::start(head);
    return id;
}

void CutSceneDirector::update(int elapsedMs)
{
    const ScrollStep scroll = edgeScrollStep(mouseX, mouseY, elapsedMs);
    camera->pan(scroll.dx, scroll.dy);

    // A negative step is played as 0 ms.
    const unsigned int ms = elapsedMs > 0 ? static_cast<unsigned int>(elapsedMs) : 0u;
    for (auto it = chains.begin(); it != chains.end();)
    {
        // True once the chain's last link has ended; erase hands back the next entry, so the loop
        // goes on from there.
        if (CutScene::playChain(ms, it->second))
        {
            delete it->second;
            it = chains.erase(it);
        }
        else
            ++it;
    }
    // Popping deletes this director: nothing of it may be touched afterwards.
    if (chains.empty() && owner != nullptr)
        owner->popSubState();
}

bool CutSceneDirector::keyPressed(const OIS::KeyEvent& event)
{
    (void)event;
    return false;
}

bool CutSceneDirector::keyReleased(const OIS::KeyEvent& event)
{
    (void)event;
    return false;
}

bool CutSceneDirector::mouseMoved(const OIS::MouseEvent& event)
{
    // Absolute window coordinates, read by the next update for edge scrolling.
    mouseX = event.state.X.abs;
    mouseY = event.state.Y.abs;
    return false;
}

bool CutSceneDirector::mousePressed(const OIS::MouseEvent& event, OIS::MouseButtonID id)
{
    (void)event;
    (void)id;
    return false;
}

bool CutSceneDirector::mouseReleased(const OIS::MouseEvent& event, OIS::MouseButtonID id)
{
    (void)event;
    (void)id;
    return false;
}
