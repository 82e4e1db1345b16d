-- 第二章　烽火（北冈失守）
-- One statement per cut at each semicolon, no semicolon inside texts or comments.
-- The battle on the beacon hill was lost ("GameData/StoryData/Chapter2/BattleResult" is "lost"): the survivors
-- fall back to the keep, take the hill again in the night, and at dawn the same battle begins anew. Like the
-- second chapter, the last page waits for a click before the battle.

GUI.ShowImage('bg_black.jpg', 4, 0);
TitleLook(566);
GUI.SetDialogVisible(1);
GUI.ShowText('北冈失守', 0);
GUI.Music('story_tension.mp3', 2000);
GUI.Wait(2000);
GUI.ClearText();
GUI.SetDialogVisible(0);
StoryLook();
GUI.ShowImage('bg_castle_hall.jpg', 4, 1500);
DataLib.SetData('GameData/StoryData/Chapter2/Scene', 'I', 3);
GUI.SetDialogVisible(1);
Speaker('');
GUI.ShowText('烽火台上的灰岩堡战旗倒下了。残兵趁着夜色退下山冈，铁狼的战鼓一直追到了城墙下。', 1);
GUI.ClearText();
GUI.ShowImage('char_captain.png', 2, 800);
Speaker('格伦队长');
GUI.ShowText('「他们还没来得及在山顶扎营。烽火台上现在只有一支打累了的先锋。」', 1);
GUI.ClearText();
GUI.ShowImage('char_knight.png', 1, 600);
Speaker('艾伦');
GUI.ShowText('「那就再上去一次。」', 1);
GUI.ClearText();
GUI.ShowImage('char_mage.png', 3, 600);
Speaker('莉娅');
GUI.ShowText('「这一次，先守住两个坡口。别让他们一拥而上。」', 1);
GUI.ClearText();
GUI.ShowImage('', 5, 800);
GUI.ShowImage('bg_battlefield.jpg', 4, 1500);
Speaker('');
GUI.ShowText('后半夜，格伦带着长枪兵从陡崖下的小路摸上山顶，又把烽火台夺了回来。天亮时，铁狼的先锋重新在山下列阵。', 1);
GUI.ClearText();
Speaker('格伦队长');
GUI.ShowText('「还是那句话。守住这座山，守到第八个黄昏。」', 1);
GUI.ClearText();
StateLib.BattleState('BeaconHill.map')
