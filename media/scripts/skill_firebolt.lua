-- Firebolt: Lia throws a bolt of fire that bursts over the target's cell. The bolt's strength is her own, not
-- her soldiers': each of its sparks meets the target's defence against missiles.

local Sparks = 10
local Power = 12

function useskill()
    local caster = ScriptCommonLib.GetString('skillcaster')
    local target = ScriptCommonLib.GetString('skilltarget')
    local x, y = ScriptCommonLib.GetSquadCoord(target)
    if x < 0 then
        return
    end
    -- The leader casts; the bolt flies as a particle and bursts where it lands.
    SkillLib.Missile(caster, x, y, 1, 'none', 'Attack', 'magic.mp3', 1, 'Missile/Fireball', 'Impact/Fire', 'none')
    if SkillLib.MagicAttack(caster, target, Sparks, Power) == 1 then
        ScriptCommonLib.SetInt('skillcast', 1)
    end
end
