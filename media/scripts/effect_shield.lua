-- The script of the shields skills lay on squads: Lia's ward and a squad's own defensive stance. A shield adds
-- to the squad's defence, shows a glow about its soldiers while it lasts, and ends when the squad's next turn
-- begins. Like every lasting effect it is counted in the battle's count of effects laid on squads (initmap
-- starts it at 0). What the shield laid on the squad is kept in its own context, to be taken off again.

local Count = 'GameData/BattleData/EffectCount'

-- Defence by shield; the pool keeps two shields of one kind from adding up, while a ward and a stance do.
local Shields = {
    Ward = {pool = 1, defence = 3},
    Guarded = {pool = 2, defence = 3},
}

local function count(change)
    DataLib.SetData(Count, 'I', math.max(DataLib.GetData(Count, 'I') + change, 0))
end

function onaffect()
    local path = ScriptCommonLib.GetString('affectsquadpath')
    local entry = ScriptCommonLib.GetString('effectid')
    local shield = Shields[DataLib.GetData(path .. '/EffectList/' .. entry, 'S')] or Shields.Guarded
    count(1)
    ScriptCommonLib.SetString('modifier',
        SkillLib.ApplyModifier(path, shield.pool, 0, 0, shield.defence, 0, 0, 0, 0, 0, 0, 0))
    ScriptCommonLib.SetString('particle', SkillLib.ApplyParticle(path, 3, 'Squad/Aura'))
    local trigger = TriggerLib.AddSquadTrigger(path, 'TurnStart', 'onshieldend')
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

-- The shielded squad's turn begins: the shield is gone.
function onshieldend()
    SkillLib.RemoveEffect(ScriptCommonLib.GetString('affectsquadpath'), ScriptCommonLib.GetString('effectid'))
end
