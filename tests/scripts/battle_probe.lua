-- What a whole-program walk adds to a battle's map script, in the walk's own copy of the game folder only
-- (game_window.bash, use_battle_probe, appends it to the map script after a table WalkProbe):
--   WalkProbe = {prefix = 'battle_state_', camera = {12, 7}, cameraFile = 'walk_camera.txt',
--                squads = {'GlenGuard', 'Allen', ...}}
--
-- The game runs the map script's file anew before every function of it that it calls (initmap, each trigger),
-- so these lines run again each time, right after the map's own: they wrap that run's initmap and define the
-- probe's trigger functions. Counters that must outlive one run are globals that keep their value.
--
-- initmap, after the map's own, looks at the camera cell ("SetCamera") and adds the triggers that write the
-- battle's state into a file of its own each time, WalkProbe.prefix followed by the write's number and ".txt",
-- in the working directory (the game's bin folder), so a walk that looks later misses none of them:
--   "FinishDeploy"  when the player has confirmed the deployment;
--   "TurnEnd"       when a side's turn ends (with the "trun" and "team" the game gave the trigger);
--   "TurnStart"     on each of the player's squads: at the start of the player's turn, once per turn, after
--                   looking at the camera cell again, so a walk knows the view whatever the other sides did.
--                   A walk that wants another cell for the coming turns writes "X Y" into WalkProbe.cameraFile
--                   (optional), which the probe reads there.
--                   The rotation writes the new "Ture" and "CurTeam" only after the turn has started: this
--                   state still holds the ones of the turn that ended (the game's dump test.xml, written
--                   right after, holds the new ones).
-- and writes it once itself, as event "initmap".
--
-- Each file (written under another name, then renamed, so a reader never sees half of it):
--   seq N                 counts the writes of the battle, from 1
--   event NAME            initmap, FinishDeploy, TurnEnd or TurnStart
--   GameState S           "Battle" while the battle runs
--   Ture N                the battle's turn counter when written
--   CurTeam N             the side whose turn it was when written
--   trun N / team N       the trigger's parameters (TurnEnd only)
--   camera X Y            the cell the probe looks at
--   squad ID TEAM X Y DIRECTION FORMATION SOLDIERS DEAD AP
--                         one line per squad of WalkProbe.squads that has a record: its cell as the battle
--                         knows it (-10 -10 while it waits for deployment, -1 -1 once dead), facing (0 North,
--                         1 South, 2 West, 3 East), formation, soldiers standing, 1 when dead, AP left

local probe = WalkProbe
local SquadList = 'GameData/BattleData/SquadList/'
local BattleState = 'GameData/BattleData/BattleState/'

WalkProbeWrites = WalkProbeWrites or 0
WalkProbeTurnStarted = WalkProbeTurnStarted or false

local function teamOf(id)
    return tonumber((DataLib.GetData(SquadList .. id .. '/TeamId', 'S'):gsub('^Team', ''))) or 0
end

local function hasRecord(id)
    return DataLib.GetData(SquadList .. id .. '/TeamId', 'S') ~= ''
end

local function squadLine(id)
    local record = SquadList .. id .. '/'
    local x, y = ScriptCommonLib.GetSquadCoord(id)
    return string.format('squad %s %d %d %d %d %d %d %d %g', id, teamOf(id), x, y,
        DataLib.GetData(record .. 'Direction', 'I'), DataLib.GetData(record .. 'Formation', 'I'),
        DataLib.GetData(record .. 'UnitNumber', 'I'), (x == -1 and y == -1) and 1 or 0,
        DataLib.GetData(record .. 'ActionPoint', 'F'))
end

-- The cell the probe looks at: the walk's latest choice, or the one it began with.
local function cameraCell()
    local chosen = probe.cameraFile and io.open(probe.cameraFile, 'r')
    if chosen then
        local x, y = chosen:read('*n', '*n')
        chosen:close()
        if x and y then
            return {x, y}
        end
    end
    return probe.camera
end

local function writeState(event, extra)
    WalkProbeWrites = WalkProbeWrites + 1
    local lines = {
        'seq ' .. WalkProbeWrites,
        'event ' .. event,
        'GameState ' .. DataLib.GetData('GameData/StoryData/GameState', 'S'),
        'Ture ' .. DataLib.GetData(BattleState .. 'Ture', 'I'),
        'CurTeam ' .. DataLib.GetData(BattleState .. 'CurTeam', 'I'),
    }
    for _, line in ipairs(extra or {}) do
        lines[#lines + 1] = line
    end
    local camera = cameraCell()
    if camera then
        lines[#lines + 1] = string.format('camera %d %d', camera[1], camera[2])
    end
    for _, id in ipairs(probe.squads) do
        if hasRecord(id) then
            lines[#lines + 1] = squadLine(id)
        end
    end
    local name = probe.prefix .. WalkProbeWrites .. '.txt'
    local file = assert(io.open(name .. '.part', 'w'))
    file:write(table.concat(lines, '\n'), '\n')
    file:close()
    assert(os.rename(name .. '.part', name))
end

local function lookAtCamera()
    local camera = cameraCell()
    if camera then
        ScriptCommonLib.SetCamera(camera[1], camera[2])
    end
end

function walkprobe_finishdeploy()
    writeState('FinishDeploy')
end

function walkprobe_turnend()
    WalkProbeTurnStarted = false
    writeState('TurnEnd', {'trun ' .. ScriptCommonLib.GetInt('trun'), 'team ' .. ScriptCommonLib.GetInt('team')})
end

-- Each of the player's squads runs it when the player's turn starts; the first one of the turn writes.
function walkprobe_turnstart()
    if WalkProbeTurnStarted then
        return
    end
    WalkProbeTurnStarted = true
    lookAtCamera()
    writeState('TurnStart')
end

local mapInitmap = initmap
function initmap()
    if mapInitmap then
        mapInitmap()
    end
    lookAtCamera()
    TriggerLib.ActiveTrigger(TriggerLib.AddTrigger('FinishDeploy', 'walkprobe_finishdeploy'))
    TriggerLib.ActiveTrigger(TriggerLib.AddTrigger('TurnEnd', 'walkprobe_turnend'))
    for _, id in ipairs(probe.squads) do
        if hasRecord(id) and teamOf(id) == 1 then
            local path = SquadList .. id
            TriggerLib.ActiveSquadTrigger(path, TriggerLib.AddSquadTrigger(path, 'TurnStart', 'walkprobe_turnstart'))
        end
    end
    writeState('initmap')
end
