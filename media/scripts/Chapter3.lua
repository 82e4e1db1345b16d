-- 第三章　援军
-- One statement per cut at each semicolon, no semicolon inside texts or comments.
-- The battle on the beacon hill has ended with "GameData/StoryData/Chapter2/BattleResult": "held" (the hill
-- held until the relief was near) or "routed" (the vanguard beaten). The chronicle of the campaign remembers the
-- knights' vow (skill_knight_vow.lua), which Allen keeps on the hill. The story ends here: after its last card
-- and a click the game goes back to the main menu.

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
GUI.ShowText('「所以今晚谁也别睡。天亮之前，把烽火台变成一座堡垒。」', 1);
GUI.ClearText();

-- 北冈，夜
GUI.ShowImage('', 5, 800);
DataLib.SetData('GameData/StoryData/Chapter3/Scene', 'I', 2);
GUI.SE('march.mp3');
Speaker('');
GUI.ShowText('午夜时分，南面的山路上响起了马蹄声。一队打着王都旗号的轻骑冲上了北冈。', 1);
GUI.ClearText();
GUI.ShowImage('char_messenger.png', 2, 500);
Speaker('信使');
GUI.ShowText('「灰岩堡的弟兄们！王都看到烽火了！陛下亲率大军北上，三天之内，必到霜牙山口！」', 1);
GUI.ClearText();
GUI.ShowImage('char_captain.png', 2, 800);
Speaker('格伦队长');
GUI.ShowText('「三天……」', 2);
GUI.ShowText('\n「二十年前，我等了一整个冬天，也没等来一个援兵。」', 1);
GUI.ClearText();
Speaker('');
GUI.ShowText('老队长转过身去，望着烽火台上的火焰，很久没有说话。', 1);
GUI.ClearText();

-- 烽火台旁
GUI.ShowImage('', 5, 800);
GUI.ShowImage('char_knight.png', 1, 600);
GUI.ShowImage('char_mage.png', 3, 600);
Speaker('莉娅');
GUI.ShowText('「手还在抖？」', 1);
GUI.ClearText();
Speaker('艾伦');
if DataLib.GetData('GameData/StoryData/Chronicle/KnightVow', 'I') == 1 then
    GUI.ShowText('「骑士立誓的时候，要说“旗在哪里，人就在哪里”。我说过很多次……今天才第一次明白它有多重。」', 1)
else
    GUI.ShowText('「我以为守住一座山，会像故事里那样痛快。原来只是咬着牙，一个时辰一个时辰地熬。」', 1)
end;
GUI.ClearText();
Speaker('莉娅');
GUI.ShowText('「我的占星盘还是指着北方。铁狼军团的主力，还在山口那边。」', 2);
GUI.ShowText('\n「可是今晚，它转得慢了一点。」', 1);
GUI.ClearText();
Speaker('艾伦');
GUI.ShowText('「那就够了。」', 1);
GUI.ClearText();

-- 橡溪村，清晨
GUI.ShowImage('', 5, 1000);
GUI.CM(2000);
GUI.ShowImage('bg_village_dawn.jpg', 4, 2000);
DataLib.SetData('GameData/StoryData/Chapter3/Scene', 'I', 3);
GUI.Music('story_calm.mp3', 3000);
Speaker('');
GUI.ShowText('三天后的清晨，王都的大军开进了霜牙山口。逃进城堡的村民，一家一家地回到了橡溪村。', 1);
GUI.ClearText();
GUI.ShowImage('char_knight.png', 1, 800);
Speaker('艾伦');
GUI.ShowText('「……又是一个什么都不会发生的早晨。」', 1);
GUI.ClearText();
GUI.ShowImage('char_mage.png', 3, 600);
Speaker('莉娅');
GUI.ShowText('「这一次，你不会再嫌它无聊了吧？」', 1);
GUI.ClearText();
Speaker('艾伦');
GUI.ShowText('「不会了。」', 1);
GUI.ClearText();
Speaker('');
GUI.ShowText('山口的另一边，战火还远没有熄灭。可是这一天的早晨，橡溪村的炊烟，又一缕一缕地升了起来。', 1);
GUI.ClearText();

-- End cards, then back to the main menu.
GUI.SetDialogVisible(0);
GUI.ShowImage('', 5, 1200);
GUI.CM(3000);
GUI.ShowImage('bg_black.jpg', 4, 2000);
TitleLook(570);
GUI.SetDialogVisible(1);
GUI.ShowText('第三章　完', 0);
GUI.Wait(2000);
GUI.ClearText();
TitleLook(566);
GUI.ShowText('未完待续', 0);
GUI.Wait(2000);
GUI.ClearText();
GUI.SetDialogVisible(0);
StoryLook();
StateLib.MenuState('')
