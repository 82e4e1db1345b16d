-- Attack: the squad closes with an enemy next to it and fights it hand to hand; the enemy strikes back. The AI
-- orders it by this id on the weakest enemy beside one of its squads.

function useskill()
    local caster = ScriptCommonLib.GetString('skillcaster')
    local target = ScriptCommonLib.GetString('skilltarget')
    if SkillLib.MeleeCombat(caster, target) == 1 then
        ScriptCommonLib.SetInt('skillcast', 1)
    end
end
