#pragma once

/// One link of a chain of things the player watches after an order: a walk, a turn, a swing, a fall, a number,
/// a projectile. The rules change the data at once and append links; a director plays the chain afterwards.
///
/// A link owns the rest of its chain: deleting it deletes every link behind it. The chain algorithms know
/// nothing of the engine, so the rules build and test chains without a window; the kinds that move the 3-D
/// models live with the scene and are made through `CutSceneFactory`.
class CutScene
{
public:
    CutScene() = default;
    CutScene(const CutScene&) = delete;
    CutScene& operator=(const CutScene&) = delete;
    /// Deletes the rest of the chain, one link after another (no recursion: a long walk is a long chain).
    virtual ~CutScene();

    /// Runs `onStart` once and logs "CutScene:Start"; later calls do nothing.
    static void start(CutScene* link);
    /// Whether the link and all behind it are finished, asking `isDone` of the running link (and logging
    /// "CutScene:End" when it says yes). A link not yet started is never done.
    static bool isChainDone(CutScene* link);
    /// One frame of the chain: skips to the first unfinished link (starting each one reached), ends it when its
    /// duration has run out, else updates it.
    static void updateChain(unsigned int elapsedMs, CutScene* head);
    /// One frame of a chain that is played: true when it is done (the caller deletes it), else updateChain.
    static bool playChain(unsigned int elapsedMs, CutScene* head);
    /// Brings this link and every one behind it to its end state at once, without starting any.
    static void finishChain(CutScene* link);

    /// The link behind this one, or null. Appending is `setNext` on the last link; the link takes ownership.
    CutScene* getNext() const { return next; }
    void setNext(CutScene* link) { next = link; }
    /// The last link of the chain that starts here.
    CutScene* last();

    unsigned int getDuration() const { return duration; }
    unsigned int getElapsed() const { return elapsed; }
    bool isStarted() const { return started; }
    bool isFinished() const { return finished; }

    virtual void onStart() {}
    virtual bool isDone() = 0;
    /// The forced or timed end: brings the link to its final state, also when it never started.
    virtual void onEnd() {}
    virtual void update(unsigned int elapsedMs) { (void)elapsedMs; }

protected:
    /// 0: no duration; otherwise the link ends once its running time is strictly greater.
    unsigned int duration = 0;

private:
    CutScene* next = nullptr;
    unsigned int elapsed = 0;
    bool started = false;
    bool finished = false;
};
