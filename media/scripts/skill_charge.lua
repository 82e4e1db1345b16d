-- Charge: riders or the captain's guard throw their weight into the first clash: for this fight they strike
-- harder and sooner than in an ordinary attack. The push is over when the fight is.

function useskill()
    local caster = ScriptCommonLib.GetString('skillcaster')
    local path = ScriptCommonLib.GetString('skillcasterpath')
    local target = ScriptCommonLib.GetString('skilltarget')
    -- Attack +3 and Initiative +2, added to whatever else the squad carries.
    local push = SkillLib.ApplyModifier(path, 0, 3, 0, 0, 0, 2, 0, 0, 0, 0, 0)
    local fought = SkillLib.MeleeCombat(caster, target)
    SkillLib.RemoveModifier(path, push)
    if fought == 1 then
        ScriptCommonLib.SetInt('skillcast', 1)
    end
end
