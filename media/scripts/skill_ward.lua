-- Ward: Lia lays a shield of light over a squad of her own side (herself included): its defence rises until
-- that squad's next turn begins, and a glow about its soldiers shows the ward while it lasts. What the ward
-- laid on the squad is kept here, in the skill's context, so the squad's turn trigger can take it off again.

function useskill()
    local path = ScriptCommonLib.GetString('skilltargetpath')
    local target = ScriptCommonLib.GetString('skilltarget')
    local caster = ScriptCommonLib.GetString('skillcaster')

    SkillLib.Action(caster, 1, 'none', 'Attack', 'magic.mp3')
    ScriptCommonLib.SetString('wardpath', path)
    ScriptCommonLib.SetString('wardeffect', SkillLib.ApplyEffect(path, 'Ward'))
    -- Defence +3 in pool one: a second shield of the same kind does not add to it.
    ScriptCommonLib.SetString('wardmodifier', SkillLib.ApplyModifier(path, 1, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0))
    ScriptCommonLib.SetString('wardparticle', SkillLib.ApplyParticle(path, 3, 'Effect/Buff'))
    SkillLib.SquadParticle(target, 3, 'Effect/MagicHit', 'none', 1200)

    local trigger = TriggerLib.AddSquadTrigger(path, 'TurnStart', 'onwardend')
    TriggerLib.ActiveSquadTrigger(path, trigger)
    ScriptCommonLib.SetString('wardtrigger', trigger)
    ScriptCommonLib.SetInt('skillcast', 1)
end

-- The warded squad's turn begins: the ward fades.
function onwardend()
    local path = ScriptCommonLib.GetString('wardpath')
    SkillLib.RemoveEffect(path, ScriptCommonLib.GetString('wardeffect'))
    SkillLib.RemoveModifier(path, ScriptCommonLib.GetString('wardmodifier'))
    SkillLib.RemoveParticle(path, ScriptCommonLib.GetString('wardparticle'))
    TriggerLib.RemoveSquadTrigger(path, ScriptCommonLib.GetString('wardtrigger'))
end
