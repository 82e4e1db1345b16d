-- War cry: the squad's leader raises the old cry of the Greyrock garrison and the squad takes heart: until its
-- own next turn begins it strikes harder and sooner (the effect "Inspired", see effect_stance.lua). The cry
-- is given on the squad itself.

function useskill()
    local squad = ScriptCommonLib.GetString('skillcaster')
    SkillLib.Action(squad, 1, 'none', 'Attack', 'horn.mp3')
    SkillLib.SquadParticle(squad, 3, 'Effect/Flare', 'none', 1000)
    SkillLib.ApplyEffect(ScriptCommonLib.GetString('skillcasterpath'), 'Inspired')
    ScriptCommonLib.SetInt('skillcast', 1)
end
