-- Hold the line (passive): the garrison's spearmen were drilled by Captain Glen himself. The chronicle of the
-- campaign remembers that such a squad fights on the player's side.

function onlearn()
    DataLib.SetData('GameData/StoryData/Chronicle/HoldTheLine', 'I', 1)
end
