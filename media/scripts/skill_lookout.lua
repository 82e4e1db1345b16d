-- Lookout: the archers show the ground they watch from where they stand, the cells one to six steps away.
-- The order only shows cells: the player looks and clicks to go on. No skill is used and nothing is spent,
-- so the battle never calls this "useskill"; the skill table names a script for every skill all the same.

function useskill()
end
