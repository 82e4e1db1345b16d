-- Ward: Lia lays a shield of light over a squad of her own side (herself included) until that squad's next
-- turn begins (the effect "Ward", see effect_stance.lua).

function useskill()
    SkillLib.Action(ScriptCommonLib.GetString('skillcaster'), 1, 'none', 'Attack', 'magic.mp3')
    SkillLib.ApplyEffect(ScriptCommonLib.GetString('skilltargetpath'), 'Ward')
    SkillLib.SquadParticle(ScriptCommonLib.GetString('skilltarget'), 3, 'Impact/Fire', 'none', 1200)
    ScriptCommonLib.SetInt('skillcast', 1)
end
