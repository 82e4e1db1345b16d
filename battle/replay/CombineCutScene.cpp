/*
 * onStart starts every child chain at once. Each update advances every child through playChain and
 * deletes the ones it reports done. onEnd forces the children still held to their end.
 */
#include "battle/replay/CombineCutScene.h"

CombineCutScene::~CombineCutScene()
{
    for (CutScene* child : children)
        delete child;
}

void CombineCutScene::addChild(CutScene* head)
{
    if (head != nullptr)
        children.push_back(head);
}

void CombineCutScene::onStart()
{
    for (CutScene* child : children)
        CutScene::start(child);
}

bool CombineCutScene::isDone()
{
    for (CutScene* child : children)
    {
        // Children that finished were already deleted from the list, so only chains still playing
        // are asked. An empty list counts as done.
        if (!CutScene::isChainDone(child))
            return false;
    }
    return true;
}

void CombineCutScene::onEnd()
{
    for (CutScene* child : children)
        CutScene::finishChain(child);
}

void CombineCutScene::update(unsigned int elapsedMs)
{
    for (auto it = children.begin(); it != children.end();)
    {
        if (CutScene::playChain(elapsedMs, *it))
        {
            delete *it;
            it = children.erase(it);
        }
        else
            ++it;
    }
}
