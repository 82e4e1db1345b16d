-- Volley: every archer or crossbowman of the squad shoots at the target; its range is the secondary weapon's.
-- A squad without soldiers has nobody to shoot and keeps its action points.

function useskill()
    local caster = ScriptCommonLib.GetString('skillcaster')
    local target = ScriptCommonLib.GetString('skilltarget')
    if SkillLib.RangedAttack(caster, target) == 1 then
        ScriptCommonLib.SetInt('skillcast', 1)
    end
end
