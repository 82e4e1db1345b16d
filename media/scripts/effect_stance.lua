-- The script of the stances skills lay on squads for a turn: Lia's ward, a squad's own defensive stance and
-- the courage of a war cry. A stance adds to the squad's values, shows about its soldiers while it lasts, and
-- ends when the squad's next turn begins. Like every lasting effect it is counted in the battle's count of
-- effects laid on squads (initmap starts it at 0). What the stance laid on the squad is kept in its own
-- context, to be taken off again.

local Count = 'GameData/BattleData/EffectCount'

-- What each stance adds. The pools keep two stances of one kind from adding up, while a ward and a defensive
-- stance do; courage adds to anything.
local Stances = {
    Ward = {pool = 1, defence = 3, particle = 'Squad/Aura'},
    Guarded = {pool = 2, defence = 3, particle = 'Squad/Aura'},
    Inspired = {pool = 0, attack = 2, initiative = 2, particle = 'Squad/Holy'},
}

local function count(change)
    DataLib.SetData(Count, 'I', math.max(DataLib.GetData(Count, 'I') + change, 0))
end

function onaffect()
    local path = ScriptCommonLib.GetString('affectsquadpath')
    local entry = ScriptCommonLib.GetString('effectid')
    local stance = Stances[DataLib.GetData(path .. '/EffectList/' .. entry, 'S')] or Stances.Guarded
    count(1)
    ScriptCommonLib.SetString('modifier', SkillLib.ApplyModifier(path, stance.pool, stance.attack or 0, 0,
        stance.defence or 0, 0, stance.initiative or 0, 0, 0, 0, 0, 0))
    ScriptCommonLib.SetString('particle', SkillLib.ApplyParticle(path, 3, stance.particle))
    local trigger = TriggerLib.AddSquadTrigger(path, 'TurnStart', 'onstanceend')
    TriggerLib.ActiveSquadTrigger(path, trigger)
    ScriptCommonLib.SetString('trigger', trigger)
end

function onremove()
    local path = ScriptCommonLib.GetString('affectsquadpath')
    count(-1)
    SkillLib.RemoveModifier(path, ScriptCommonLib.GetString('modifier'))
    SkillLib.RemoveParticle(path, ScriptCommonLib.GetString('particle'))
    TriggerLib.RemoveSquadTrigger(path, ScriptCommonLib.GetString('trigger'))
end

-- The squad's turn begins: the stance is over.
function onstanceend()
    SkillLib.RemoveEffect(ScriptCommonLib.GetString('affectsquadpath'), ScriptCommonLib.GetString('effectid'))
end
