/*
 * Links move through their started and finished flags. start runs onStart once, updateChain
 * advances the first unfinished link, isChainDone marks links finished as they report done, and
 * finishChain forces the rest to their end. playChain joins the check and the frame, so a caller
 * repeats it until it returns true.
 */
#include "battle/replay/CutScene.h"

#include "core/GameLog.h"

CutScene::~CutScene()
{
    CutScene* link = next;
    // Each link's next is cut before it is deleted, so its own destructor does not walk the rest
    // again and the chain is freed in a loop.
    next = nullptr;
    while (link != nullptr)
    {
        CutScene* following = link->next;
        link->next = nullptr;
        delete link;
        link = following;
    }
}

void CutScene::start(CutScene* link)
{
    if (link == nullptr || link->started)
        return;
    GameLog::normal("CutScene:Start");
    link->onStart();
    link->started = true;
}

bool CutScene::isChainDone(CutScene* link)
{
    for (; link != nullptr; link = link->next)
    {
        // The walk stops at a link not yet started; updateChain starts it on a later frame.
        if (!link->started)
            return false;
        if (link->finished)
            continue;
        if (!link->isDone())
            return false;
        GameLog::normal("CutScene:End");
        link->finished = true;
    }
    return true;
}

void CutScene::updateChain(unsigned int elapsedMs, CutScene* head)
{
    CutScene* link = head;
    if (link == nullptr)
        return;
    while (link->finished)
    {
        link = link->next;
        if (link == nullptr)
            return;
        // The link reached here is started and then updated in the same frame.
        start(link);
    }
    if (link->duration != 0)
    {
        link->elapsed += elapsedMs;
        // With a duration of 500 ms and frames of 250 ms, elapsed reaches 250, then 500 (not
        // greater, so updated), then 750, which ends the link without an update and without asking
        // isDone.
        if (link->elapsed > link->duration)
        {
            link->onEnd();
            link->finished = true;
            return;
        }
    }
    link->update(elapsedMs);
}

bool CutScene::playChain(unsigned int elapsedMs, CutScene* head)
{
    if (isChainDone(head))
        return true;
    updateChain(elapsedMs, head);
    return false;
}

void CutScene::finishChain(CutScene* link)
{
    for (; link != nullptr; link = link->next)
    {
        if (link->finished)
            continue;
        link->onEnd();
        link->finished = true;
    }
}

CutScene* CutScene::last()
{
    CutScene* link = this;
    while (link->next != nullptr)
        link = link->next;
    return link;
}
