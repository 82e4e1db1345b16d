-- The look of the story stage's dialog box, set each time a stage is opened or a saved story is loaded.
-- The text and the speaker's name are placed inside the dialog box (their rectangles are relative to it).

function AVGInit()
    GUI.SetTextBgImage("textbox.png")
    GUI.SetTextBgRect(40, 506, 1200, 200)
    GUI.SetRoleNameRect(40, 14, 640, 36)
    GUI.SetRoleNameColor(0.98, 0.82, 0.47)
    GUI.SetUITextColor(0.95, 0.92, 0.85)
    GUI.SetFont("Font.Large", "Font.Large")
    -- Characters are 420 x 640 and stand on the bottom edge: left, middle, right.
    GUI.ShowImageSetting(30, 80, 430, 80, 830, 80)
    GUI.SetText("Font.Large", 40, 56, 1120, 128, true)
end
