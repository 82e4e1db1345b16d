-- The script of the lasting effects that only count (burning): the skill that lays such an effect changes the
-- squad's values itself; the effect keeps the battle's count of effects laid on squads (initmap starts it at
-- 0), which the map's triggers read to judge how hard the fight has been.

local Count = 'GameData/BattleData/EffectCount'

function onaffect()
    DataLib.SetData(Count, 'I', DataLib.GetData(Count, 'I') + 1)
end

function onremove()
    DataLib.SetData(Count, 'I', math.max(DataLib.GetData(Count, 'I') - 1, 0))
end
