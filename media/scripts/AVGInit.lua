-- The look of the story stage, set each time a stage is opened or a saved story is loaded, and the helpers
-- the chapters use for it. The text and the speaker's name are placed inside the dialog box (their
-- rectangles are relative to it); the box itself is placed on the screen.

-- The colour of each speaker's name; anyone not listed speaks in gold.
NameColours = {
    ['莉娅'] = {0.70, 0.82, 1.0},
    ['信使'] = {1.0, 0.55, 0.42},
}
DefaultNameColour = {0.98, 0.82, 0.47}

-- The dialog box of the story: the painted box along the bottom, the name at its top left, four lines of
-- text below it, typed one character at a time.
function StoryLook()
    GUI.SetTextBgImage('textbox.png')
    GUI.SetTextBgRect(40, 506, 1200, 200)
    GUI.SetRoleNameRect(40, 14, 640, 36)
    GUI.SetRoleNameColor(DefaultNameColour[1], DefaultNameColour[2], DefaultNameColour[3])
    GUI.SetUITextColor(0.95, 0.92, 0.85)
    GUI.SetFont('Font.Large', 'Font.Large')
    GUI.SetText('Font.Large', 40, 56, 1120, 128, true)
end

-- A chapter card: no box, no name, one line of large gold letters shown at once, starting at x.
function TitleLook(x)
    GUI.SetTextBgImage('')
    GUI.SetTextBgRect(0, 250, 1280, 220)
    GUI.SetRoleNameRect(0, 0, 0, 0)
    GUI.SetFont('Font.Title', 'Font.Large')
    GUI.SetUITextColor(0.97, 0.85, 0.56)
    GUI.SetText('Font.Title', x, 80, 1280 - x, 80, false)
end

-- The next speaker's name, in the speaker's colour; an empty name for the narrator.
function Speaker(name)
    local colour = NameColours[name] or DefaultNameColour
    GUI.SetRoleNameColor(colour[1], colour[2], colour[3])
    GUI.SetDialogAttribute()
    GUI.ShowRoleName(name)
end

function AVGInit()
    StoryLook()
    -- Characters are 420 x 640 and stand on the bottom edge: left, middle, right.
    GUI.ShowImageSetting(30, 80, 430, 80, 830, 80)
end
