-- Rest: the squad spends the rest of its turn binding its wounds: half of its wounded (at least one) are fit
-- to fight again. The AI orders it by this id on a badly hurt squad.

function useskill()
    local squad = ScriptCommonLib.GetString('skillcaster')
    local wounded = SkillLib.GetWoundNum(squad)
    if wounded > 0 then
        SkillLib.SetWoundNum(squad, wounded - math.max(1, math.ceil(wounded / 2)))
    end
    SkillLib.SquadParticle(squad, 2, 'Squad/Aura', 'none', 800)
    ScriptCommonLib.SetInt('skillcast', 1)
end
