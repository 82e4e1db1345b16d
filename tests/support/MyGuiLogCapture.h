#pragma once

#include <string>
#include <vector>

/// Collects what MyGUI logs at warning level and above while it exists (missing skins, unknown properties,
/// layouts that do not load): a test builds a screen and then expects problems() to be empty.
class MyGuiLogCapture
{
public:
    /// Starts collecting from the GUI's log as it is now (GuiTestEnvironment's GUISystem must exist).
    MyGuiLogCapture();
    ~MyGuiLogCapture();

    MyGuiLogCapture(const MyGuiLogCapture&) = delete;
    MyGuiLogCapture& operator=(const MyGuiLogCapture&) = delete;

    /// "Level | section | message" lines, in the order they were logged.
    const std::vector<std::string>& problems() const { return lines; }

    void record(const std::string& line) { lines.push_back(line); }

    /// The GUI's log was replaced (a new GUISystem): the next capture attaches to the new one.
    static void logReplaced();

private:
    std::vector<std::string> lines;
};
