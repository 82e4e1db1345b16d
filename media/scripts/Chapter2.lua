-- 第二章　烽火
-- One statement per cut at each semicolon, no semicolon inside texts or comments. The chapter ends in the battle
-- on the beacon hill (BeaconHill.map, whose script decides how it ends). The click that clears the last page
-- starts the battle, so that a player skipping the story with held Ctrl who lets go on that page is not carried
-- into the battle unawares.

GUI.ShowImage('bg_black.jpg', 4, 0);
TitleLook(540);
GUI.SetDialogVisible(1);
GUI.ShowText('第二章　烽火', 0);
GUI.Music('story_tension.mp3', 2000);
GUI.Wait(2000);
GUI.ClearText();
GUI.SetDialogVisible(0);
StoryLook();
GUI.ShowImage('bg_castle_hall.jpg', 4, 1500);
DataLib.SetData('GameData/StoryData/Chapter2/Scene', 'I', 1);
GUI.SetDialogVisible(1);
GUI.ShowImage('char_captain.png', 2, 800);
Speaker('格伦队长');
GUI.ShowText('「四百人，对一整支军队。二十年前，我们守住这条山路，靠的是六千人和一整个冬天。」', 1);
GUI.ClearText();
GUI.ShowImage('char_knight.png', 1, 600);
Speaker('艾伦');
GUI.ShowText('「王都的援军呢？」', 1);
GUI.ClearText();
Speaker('格伦队长');
GUI.ShowText('「信鸽前天就放出去了。快马加鞭，援军也还要七天。」', 2);
GUI.ShowText('\n「七天。我们得在这道城墙后面，撑过七天。」', 1);
GUI.ClearText();
GUI.SE('march.mp3');
GUI.ShowText('「所有人，上城墙！」', 1);
GUI.ClearText();

-- 城墙上，入夜
GUI.ShowImage('', 5, 800);
Speaker('');
GUI.ShowText('入夜以后，霜牙山口的方向亮起了一条火把的长龙。火龙没有朝城门来，而是拐向了北面的山冈。', 1);
GUI.ClearText();
GUI.ShowImage('char_mage.png', 3, 600);
Speaker('莉娅');
GUI.ShowText('「他们要去北冈的烽火台。」', 1);
GUI.ClearText();
GUI.ShowImage('char_captain.png', 2, 600);
Speaker('格伦队长');
GUI.ShowText('「北冈的烽火台，是整条烽火线的第一座。那里的火不亮，南边的烽台就看不见，王都也就不知道北境真的开战了。」', 2);
GUI.ShowText('\n「信鸽未必飞得到。援军要看到烽火，才会日夜兼程。」', 1);
GUI.ClearText();
GUI.ShowImage('char_knight.png', 1, 600);
Speaker('艾伦');
GUI.ShowText('「那就别让他们拿到它。我的骑士队随时可以出发。」', 1);
GUI.ClearText();
Speaker('格伦队长');
GUI.ShowText('「我带长枪兵先上山，把山顶清干净。艾伦的骑士，莉娅，还有罗德的弓手，天亮前跟上来。」', 1);
GUI.ClearText();
Speaker('莉娅');
GUI.ShowText('「橡溪村的布兰说，他的民兵也会来。池塘边的那片林子，他们闭着眼睛都走得出去。」', 1);
GUI.ClearText();

-- 北冈，黎明
GUI.ShowImage('', 5, 800);
GUI.ShowImage('bg_battlefield.jpg', 4, 1500);
DataLib.SetData('GameData/StoryData/Chapter2/Scene', 'I', 2);
Speaker('');
GUI.ShowText('格伦的长枪兵在山顶上和瓦尔德的斥候厮杀了一整夜。天亮时，烽火台还在灰岩堡的手里。', 1);
GUI.ClearText();
GUI.ShowText('北冈四面都是陡崖，只有西坡和南坡各有一条上山的路。', 1);
GUI.ClearText();
GUI.ShowImage('char_knight.png', 1, 600);
Speaker('艾伦');
GUI.ShowText('「只要守住两个坡口，他们人再多，也只能一队一队地爬上来。」', 1);
GUI.ClearText();
GUI.ShowImage('char_mage.png', 3, 600);
Speaker('莉娅');
GUI.ShowText('「东边的树丛里还有人。昨夜的斥候，没有全退下去。」', 1);
GUI.ClearText();
GUI.ShowImage('char_captain.png', 2, 600);
Speaker('格伦队长');
GUI.ShowText('「援军的骑兵看到烽火，八天就能赶到山下。守住这座山，守到第八个黄昏。」', 1);
GUI.ClearText();
GUI.SE('march.mp3');
Speaker('');
GUI.ShowText('山下传来了铁狼军团的战鼓。', 1);
GUI.ClearText();

-- The battle on the beacon hill: the player's faction and the three squads that go up with the garrison, then
-- the last page, whose click starts the battle.
AVGLib.SetPlayerFaction('Kestrion');
AVGLib.AddSquad('Allen', 'GreyrockKnight');
AVGLib.AddSquad('Lia', 'LiaMage');
AVGLib.AddSquad('GreyrockArchers', 'GarrisonArcher');
Speaker('格伦队长');
GUI.ShowText('「列阵！」', 1);
GUI.ClearText();
StateLib.BattleState('BeaconHill.map')
