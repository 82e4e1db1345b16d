-- The beacon hill north of Greyrock Keep (map BeaconHill.map): the first battle of the second chapter.
-- initmap runs once, when a new battle on this map has been loaded; a continued battle keeps what it set,
-- the triggers included.
--
-- The battle ends in one of three ways, decided by the triggers set up below:
--   the hill is held until the relief is near (the end of the round of turn TurnsToHold): won, on to chapter 3;
--   the Iron Wolf vanguard loses its last squad: won as well;
--   the player loses the last of their own squads: lost; the survivors fall back and take the hill again in the
--   night (Chapter2Defeat.lua), and the battle begins anew.
-- The trigger functions read their parameters relative to their context (the map script's) with ScriptCommonLib.

local MapData = 'GameData/BattleData/MapData/'
local SquadList = 'GameData/BattleData/SquadList/'
local Result = 'GameData/StoryData/Chapter2/BattleResult'

-- The squads of each side. The player's are the garrison on the hill and the three the second chapter gives.
local PlayerSquads = {'GlenGuard', 'Allen', 'Lia', 'GreyrockArchers'}
local WolfSquads = {'WolfVanguard', 'WolfShieldwall', 'WolfRiders', 'WaldCrossbows', 'Centurion', 'WaldScouts'}

-- The last side of every round: the turn counter has moved on only after it.
local LastTeam = 4

local function isIn(list, id)
    for _, squad in ipairs(list) do
        if squad == id then
            return true
        end
    end
    return false
end

-- Whether every squad of the list has lost its last soldier.
local function allFallen(list)
    for _, squad in ipairs(list) do
        if DataLib.GetData(SquadList .. squad .. '/UnitNumber', 'I') > 0 then
            return false
        end
    end
    return true
end

-- Ends the battle once: a later event of the same frame finds it over.
local function endBattle(result, chapter)
    if DataLib.GetData(MapData .. 'Beacon/Over', 'I') ~= 0 then
        return
    end
    DataLib.SetData(MapData .. 'Beacon/Over', 'I', 1)
    DataLib.SetData(Result, 'S', result)
    TriggerLib.ChangeState(2, chapter)
end

local function addActiveTrigger(event, func)
    TriggerLib.ActiveTrigger(TriggerLib.AddTrigger(event, func))
end

local function addActiveSquadTrigger(squad, event, func)
    local path = SquadList .. squad
    TriggerLib.ActiveSquadTrigger(path, TriggerLib.AddSquadTrigger(path, event, func))
end

function initmap()
    -- The battle's own music; a continued battle starts it again from the name PlayMusic recorded.
    ScriptCommonLib.PlayMusic('battle_hill.mp3')
    -- The player first looks at the top of the hill, where the squads are deployed.
    ScriptCommonLib.SetCamera(12, 7)

    -- The beacon is not lit yet; the relief needs eight turns' warning to reach the hill.
    DataLib.SetData(MapData .. 'Beacon/Lit', 'I', 0)
    DataLib.SetData(MapData .. 'Beacon/TurnsToHold', 'I', 8)
    DataLib.SetData(MapData .. 'Beacon/Over', 'I', 0)

    -- The effects laid on squads count themselves from here.
    DataLib.SetData('GameData/BattleData/EffectCount', 'I', 0)

    -- Glen's spearmen fought the Wald scouts on the hill all night: some of them are wounded.
    DataLib.SetData(SquadList .. 'GlenGuard/WoundNum', 'I', 6)
    -- The vanguard marched through the night as well, and its riders are the first to tire.
    DataLib.SetData(SquadList .. 'WolfRiders/WoundNum', 'I', 3)
    DataLib.SetData(MapData .. 'WearyTurns/WolfRiders', 'I', 2)

    addActiveTrigger('TurnEnd', 'onturnend')
    addActiveTrigger('UnitDead', 'onunitdead')
    -- The garrison tends its wounded at the beacon; the riders start the battle worn out.
    addActiveSquadTrigger('GlenGuard', 'TurnStart', 'onglenturnstart')
    addActiveSquadTrigger('WolfRiders', 'TurnStart', 'onridersturnstart')
end

-- A side's turn is over ("trun": the player's turn counter, "team": the side).
function onturnend()
    local turn = ScriptCommonLib.GetInt('trun')
    local team = ScriptCommonLib.GetInt('team')
    if team == LastTeam and turn >= DataLib.GetData(MapData .. 'Beacon/TurnsToHold', 'I') then
        -- The relief's banners come over the southern ridge: the beacon is lit and the hill is held.
        DataLib.SetData(MapData .. 'Beacon/Lit', 'I', 1)
        endBattle('held', 'Chapter3.lua')
    end
end

-- A squad has lost its last soldier ("squad": its id).
function onunitdead()
    local dead = ScriptCommonLib.GetString('squad')
    if isIn(WolfSquads, dead) and allFallen(WolfSquads) then
        endBattle('routed', 'Chapter3.lua')
    elseif isIn(PlayerSquads, dead) and allFallen(PlayerSquads) then
        endBattle('lost', 'Chapter2Defeat.lua')
    end
end

-- The garrison's turn begins: one of its wounded is fit to fight again.
function onglenturnstart()
    local path = SquadList .. 'GlenGuard/WoundNum'
    local wounded = DataLib.GetData(path, 'I')
    if wounded > 0 then
        DataLib.SetData(path, 'I', wounded - 1)
    end
end

-- The riders' turn begins: for their first turns they have two action points less.
function onridersturnstart()
    local weary = MapData .. 'WearyTurns/WolfRiders'
    local turns = DataLib.GetData(weary, 'I')
    if turns > 0 then
        local ap = SquadList .. 'WolfRiders/ActionPoint'
        DataLib.SetData(ap, 'F', math.max(0, DataLib.GetData(ap, 'F') - 2))
        DataLib.SetData(weary, 'I', turns - 1)
    end
end
