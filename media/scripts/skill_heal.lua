-- Heal: Lia goes to a squad of her own side and tends its wounded: up to Mended of them are fit to fight
-- again. She can reach only a squad next to her, so the order first walks her there. A squad without
-- wounded needs no healer, and the order costs nothing.

local Mended = 6

function useskill()
    local caster = ScriptCommonLib.GetString('skillcaster')
    local target = ScriptCommonLib.GetString('skilltarget')
    local wounded = SkillLib.GetWoundNum(target)
    if wounded <= 0 then
        return
    end
    SkillLib.Action(caster, 1, 'none', 'Attack', 'magic.mp3')
    SkillLib.SetWoundNum(target, wounded - math.min(wounded, Mended))
    SkillLib.SquadParticle(target, 3, 'Squad/Holy', 'none', 1200)
    ScriptCommonLib.SetInt('skillcast', 1)
end
