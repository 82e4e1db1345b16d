-- 第三章　援军
-- One statement per cut at each semicolon, no semicolon inside texts or comments.
-- The battle on the beacon hill has ended with "GameData/StoryData/Chapter2/BattleResult": "held" (the hill
-- held until the relief was near) or "routed" (the vanguard beaten). The chapter goes on from its last line
-- later.

GUI.ShowImage('bg_black.jpg', 4, 0);
TitleLook(540);
GUI.SetDialogVisible(1);
GUI.ShowText('第三章　援军', 0);
GUI.Music('story_calm.mp3', 2000);
GUI.Wait(2000);
GUI.ClearText();
GUI.SetDialogVisible(0);
StoryLook();
GUI.ShowImage('bg_battlefield.jpg', 4, 1500);
DataLib.SetData('GameData/StoryData/Chapter3/Scene', 'I', 1);
GUI.SetDialogVisible(1);
Speaker('');
if DataLib.GetData('GameData/StoryData/Chapter2/BattleResult', 'S') == 'routed' then
    GUI.ShowText('铁狼先锋的最后一面战旗倒在烽火台下。残兵丢下盾牌，顺着山口的大路向北溃逃。', 1)
else
    GUI.ShowText('第八个黄昏，南面的山脊上亮起了一排火把。烽火台的火焰冲天而起，铁狼先锋退回了山口。', 1)
end;
GUI.ClearText();
GUI.ShowImage('char_captain.png', 2, 800);
Speaker('格伦队长');
GUI.ShowText('「烽火点起来了。王都的人看得见，援军也会看得见。」', 1);
GUI.ClearText();
GUI.ShowImage('char_knight.png', 1, 600);
Speaker('艾伦');
GUI.ShowText('「我们守住了。可是，这只是先锋吧？」', 1);
GUI.ClearText();
GUI.ShowImage('char_mage.png', 3, 600);
Speaker('莉娅');
GUI.ShowText('「八千人的军团，还在山口的另一边。」', 1);
GUI.ClearText();
Speaker('格伦队长');
GUI.ShowText('「所以今晚谁也别睡。天亮之前，把烽火台变成一座堡垒。」', 1)
