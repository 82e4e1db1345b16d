/*
 * Records each call both in the fake's own list and, under its name, in the shared journal, and
 * keeps a small play state (stream open, playing, cycles, position, slide) that only the test
 * moves. open() resets that state, so a refused open leaves calls acting on no stream. advance()
 * moves the position, and volume() reads the slide back from that position.
 */
#include "support/FakeSoundPlayer.h"

#include <algorithm>

FakeSoundPlayer::FakeSoundPlayer(std::string playerName, Journal sharedJournal)
    : name(std::move(playerName)), journal(std::move(sharedJournal))
{
}

// The release line is written even if no call was ever made, so a shared journal shows the order
// in which the fakes were destroyed.
FakeSoundPlayer::~FakeSoundPlayer() { journal->push_back(name + " released"); }

void FakeSoundPlayer::record(const std::string& call)
{
    calls.push_back(call);
    journal->push_back(name + " " + call);
}

bool FakeSoundPlayer::open(const std::string& path)
{
    record("open " + path);
    // Everything is reset before the missing check, so a refused path also drops any stream left
    // from an earlier open.
    streamOpen = false;
    playing = false;
    cyclesLeft = 0;
    at = 0;
    baseVolume = MaxVolume;
    sliding = false;
    if (missing.count(path) != 0)
    {
        error = "cannot open " + path;
        return false;
    }
    streamOpen = true;
    return true;
}

unsigned long FakeSoundPlayer::length() const { return streamOpen ? streamLength : 0; }

unsigned long FakeSoundPlayer::position() const { return at; }

bool FakeSoundPlayer::play()
{
    record("play");
    if (!streamOpen)
    {
        error = "no stream";
        return false;
    }
    playing = true;
    return true;
}

bool FakeSoundPlayer::playLoop(unsigned long startMs, unsigned long endMs, unsigned int cycles, bool continueAfter)
{
    record("playLoop " + std::to_string(startMs) + " " + std::to_string(endMs) + " " + std::to_string(cycles) + " " +
           std::to_string(continueAfter ? 1 : 0));
    if (!streamOpen)
    {
        error = "no stream";
        return false;
    }
    playing = true;
    cyclesLeft = cycles;
    at = startMs;
    return true;
}

void FakeSoundPlayer::stop()
{
    record("stop");
    playing = false;
    cyclesLeft = 0;
    at = 0;
}

platform::SoundPlayer::Status FakeSoundPlayer::status() const
{
    Status result;
    result.playing = playing;
    result.loopCyclesLeft = cyclesLeft;
    return result;
}

bool FakeSoundPlayer::slideVolume(unsigned long startMs, int startLeft, int startRight, unsigned long endMs,
                                  int endLeft, int endRight)
{
    record("slide " + std::to_string(startMs) + " " + std::to_string(startLeft) + " " + std::to_string(startRight) +
           " " + std::to_string(endMs) + " " + std::to_string(endLeft) + " " + std::to_string(endRight));
    if (!streamOpen || !slideWorks)
    {
        error = "no stream to slide";
        return false;
    }
    // The starting volume is taken at the current position, so a slide begun during another slide
    // starts from where that one had got to.
    baseVolume = volume();
    sliding = true;
    slideStart = startMs;
    slideEnd = endMs;
    // Only the left channel is kept; the right values are recorded in the call text but never
    // read.
    slideFrom = startLeft;
    slideTo = endLeft;
    return true;
}

std::string FakeSoundPlayer::lastError() const { return error; }

void FakeSoundPlayer::advance(unsigned long ms)
{
    if (playing)
        at = std::min(at + ms, streamLength);
}

void FakeSoundPlayer::endLoopEarly() { playing = false; }

int FakeSoundPlayer::volume() const
{
    if (!sliding || at < slideStart)
        return baseVolume;
    if (at >= slideEnd)
        return slideTo;
    // Linear between the ends, with the product in long: a slide from 0 to 100 over 0 to 1000 ms
    // gives 25 at 250 ms.
    return slideFrom + static_cast<int>((slideTo - slideFrom) * static_cast<long>(at - slideStart) /
                                        static_cast<long>(slideEnd - slideStart));
}
