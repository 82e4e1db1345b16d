-- Defence: the squad spends the rest of its turn braced behind its shields until its own next turn begins
-- (the effect "Guarded", see effect_stance.lua). The AI orders it by this id on a squad with nothing better
-- to do.

function useskill()
    SkillLib.ApplyEffect(ScriptCommonLib.GetString('skillcasterpath'), 'Guarded')
    SkillLib.SquadParticle(ScriptCommonLib.GetString('skillcaster'), 3, 'Squad/Aura', 'none', 1000)
    ScriptCommonLib.SetInt('skillcast', 1)
end
