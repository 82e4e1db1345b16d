-- Defence: the squad spends the rest of its turn braced behind its shields: Defence +3 until its own next turn
-- begins, shown by a glow about its soldiers. The AI orders it by this id on a squad with nothing better to do.

function useskill()
    local squad = ScriptCommonLib.GetString('skillcaster')
    local path = ScriptCommonLib.GetString('skillcasterpath')

    ScriptCommonLib.SetString('guardeffect', SkillLib.ApplyEffect(path, 'Guarded'))
    -- Pool two: it adds to a ward, but not to a second stance of its own kind.
    ScriptCommonLib.SetString('guardmodifier', SkillLib.ApplyModifier(path, 2, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0))
    ScriptCommonLib.SetString('guardparticle', SkillLib.ApplyParticle(path, 3, 'Effect/Buff'))
    SkillLib.SquadParticle(squad, 3, 'Effect/Buff', 'none', 1000)

    local trigger = TriggerLib.AddSquadTrigger(path, 'TurnStart', 'onguardend')
    TriggerLib.ActiveSquadTrigger(path, trigger)
    ScriptCommonLib.SetString('guardtrigger', trigger)
    ScriptCommonLib.SetInt('skillcast', 1)
end

-- The squad's turn begins: it stands at ease again.
function onguardend()
    local path = ScriptCommonLib.GetString('skillcasterpath')
    SkillLib.RemoveEffect(path, ScriptCommonLib.GetString('guardeffect'))
    SkillLib.RemoveModifier(path, ScriptCommonLib.GetString('guardmodifier'))
    SkillLib.RemoveParticle(path, ScriptCommonLib.GetString('guardparticle'))
    TriggerLib.RemoveSquadTrigger(path, ScriptCommonLib.GetString('guardtrigger'))
end
