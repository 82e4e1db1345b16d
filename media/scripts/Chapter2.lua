-- 第二章　烽火
-- One statement per cut at each semicolon, no semicolon inside texts or comments. The battle of the second
-- chapter starts from here later: its statements follow the last line below.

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
GUI.ShowText('「所有人，上城墙！」', 1)
