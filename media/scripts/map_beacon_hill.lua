-- The beacon hill north of Greyrock Keep (map BeaconHill.map): the first battle of the second chapter.
-- initmap runs once, when a new battle on this map has been loaded; a continued battle keeps what it set.

local MapData = 'GameData/BattleData/MapData/'
local SquadList = 'GameData/BattleData/SquadList/'

function initmap()
    -- The beacon is not lit yet; the relief needs eight turns' warning to reach the hill.
    DataLib.SetData(MapData .. 'Beacon/Lit', 'I', 0)
    DataLib.SetData(MapData .. 'Beacon/TurnsToHold', 'I', 8)

    -- The effects laid on squads count themselves from here.
    DataLib.SetData('GameData/BattleData/EffectCount', 'I', 0)

    -- Glen's spearmen fought the Wald scouts on the hill all night: some of them are wounded.
    DataLib.SetData(SquadList .. 'GlenGuard/WoundNum', 'I', 6)
    -- The vanguard marched through the night as well, and its riders are the first to tire.
    DataLib.SetData(SquadList .. 'WolfRiders/WoundNum', 'I', 3)
end
