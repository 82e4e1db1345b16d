#pragma once

#include "platform/SoundPlayer.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

/// A SoundPlayer that keeps to the player's contract without sound: it records every call (in `calls`, as
/// texts such as "open ../x.mp3", "playLoop 0 30000 9999 1", "slide 0 0 0 1000 100 100", "stop"), plays
/// nothing by itself, and moves only when the test says so (advance(), endLoopEarly()).
class FakeSoundPlayer : public platform::SoundPlayer
{
public:
    /// Where the fake's calls and its destruction are recorded; several fakes may share one.
    using Journal = std::shared_ptr<std::vector<std::string>>;

    explicit FakeSoundPlayer(std::string name = "player", Journal journal = std::make_shared<std::vector<std::string>>());
    ~FakeSoundPlayer() override;

    bool open(const std::string& path) override;
    unsigned long length() const override;
    unsigned long position() const override;
    bool play() override;
    bool playLoop(unsigned long startMs, unsigned long endMs, unsigned int cycles, bool continueAfter) override;
    void stop() override;
    Status status() const override;
    bool slideVolume(unsigned long startMs, int startLeft, int startRight, unsigned long endMs, int endLeft,
                     int endRight) override;
    std::string lastError() const override;

    /// Plays on by ms (within the stream; loops are not wrapped).
    void advance(unsigned long ms);
    /// Stops playing as a stream that broke off would, keeping the loop's cycles.
    void endLoopEarly();
    /// The left volume at the current position, with the slide applied.
    int volume() const;

    /// Calls made so far by this fake, without the player name; the journal has them with it.
    std::vector<std::string> calls;
    /// Paths that open() refuses (a file that does not exist).
    std::set<std::string> missing;
    /// When false, slideVolume() fails even with a stream open.
    bool slideWorks = true;
    unsigned long streamLength = 30000;

private:
    void record(const std::string& call);

    std::string name;
    Journal journal;
    bool streamOpen = false;
    bool playing = false;
    unsigned int cyclesLeft = 0;
    unsigned long at = 0;
    int baseVolume = MaxVolume;
    bool sliding = false;
    unsigned long slideStart = 0, slideEnd = 0;
    int slideFrom = 0, slideTo = 0;
    std::string error;
};
