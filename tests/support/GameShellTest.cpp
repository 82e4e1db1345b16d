/*
 * Builds the shell managers in start-up order around the shared GUI, inside a scratch working
 * directory, and frees them in reverse once the GUI has closed its screens. The sound system owns
 * the two fake players; the fixture keeps raw pointers to them, which stay valid until sound is
 * reset. Each frame advances the manual clock before the GUI update.
 */
#include "support/GameShellTest.h"

#include "gui/GUISystem.h"
#include "gui/StoryScriptLibrary.h"
#include "support/ShellStates.h"
#include "support/TestPaths.h"

#include <filesystem>

void GameShellTest::SetUp()
{
    GuiTest::SetUp();
    scratch = testpaths::makeScratchDir(scratchName);
    std::filesystem::create_directories(scratch + "/bin");
    previousDirectory = std::filesystem::current_path().string();
    // The working directory is process-wide; TearDown puts it back from previousDirectory.
    std::filesystem::current_path(scratch + "/bin");

    core = std::make_unique<Core>();
    // After the GUI environment: the capture must not make a log manager that the environment would adopt.
    log = std::make_unique<CapturedLog>();
    script = std::make_unique<ScriptSystem>();
    StoryScriptLibrary::registerLibrary(script->getLuaState());
    data = std::make_unique<DataLib>();
    data->load(DataLib::StaticData, testpaths::gameDir() + "/media/lang/chinese/stringtable.xml", true);
    strings = std::make_unique<StringTable>();
    sound = std::make_unique<SoundSystem>();
    auto musicPlayer = std::make_unique<FakeSoundPlayer>("music");
    // The pointer is taken before the move, because ownership passes to the sound system.
    music = musicPlayer.get();
    sound->setMusicPlayer(std::move(musicPlayer));
    auto effectPlayer = std::make_unique<FakeSoundPlayer>("effects");
    effects = effectPlayer.get();
    sound->setEffectPlayer(std::move(effectPlayer));
    states = std::make_unique<GameStateManager>();
    registerShellStates(*states);
}

void GameShellTest::TearDown()
{
    // Screens run game code when they close (music fades, save windows handed back).
    GuiTest::TearDown();
    states.reset();
    sound.reset();
    strings.reset();
    data.reset();
    script.reset();
    log.reset();
    // Core frees the string table if one is left; none is by now.
    core.reset();
    std::filesystem::current_path(previousDirectory);
}

void GameShellTest::screenFrame(unsigned long ms)
{
    clock.advance(ms);
    gui().updateActiveScene();
}

int GameShellTest::screenFramesUntilIdle(unsigned long stepMs, int maxFrames)
{
    for (int frames = 0; frames < maxFrames; ++frames)
    {
        // Checked before each frame, so an already idle GUI gives 0, and a screen that closes
        // during frame n gives n.
        if (gui().getActiveScene() == nullptr)
            return frames;
        screenFrame(stepMs);
    }
    return -1;
}

void GameShellTest::click(MyGUI::Widget* widget)
{
    const MyGUI::IntCoord at = widget->getAbsoluteCoord();
    const int x = at.left + at.width / 2;
    const int y = at.top + at.height / 2;
    // The pointer moves onto the widget before the press, as a real click does.
    gui().mouseMoved(mouse.at(x, y));
    gui().mousePressed(mouse.at(x, y), OIS::MB_Left);
    gui().mouseReleased(mouse.at(x, y), OIS::MB_Left);
}

std::string GameShellTest::stored(const std::string& path)
{
    std::string value;
    return data->getString(path, value, true) ? value : "<none>";
}

std::string GameShellTest::slotPath(int slot) const
{
    // Matches the game's relative "..\save" as seen from <scratch>/bin.
    return scratch + "/save/save" + std::to_string(slot) + ".xml";
}
