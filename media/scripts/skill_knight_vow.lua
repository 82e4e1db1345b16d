-- The knight's vow (passive): a Greyrock knight swears to hold where the banner stands. Its worth in battle is
-- the knights' own equipment; swearing it is remembered in the chronicle of the campaign, which the chapters read.

function onlearn()
    DataLib.SetData('GameData/StoryData/Chronicle/KnightVow', 'I', 1)
end
