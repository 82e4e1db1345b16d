-- 第一章　灰岩堡的黎明
-- The chapter runs one statement per frame, cut at every semicolon: one statement per cut, and never a
-- semicolon inside a text or a comment (texts use the full-width "；").
-- Speaker, StoryLook and TitleLook come from AVGInit.lua.
-- Pages: ShowText mode 1 types the text and goes on, ClearText then waits for the click that clears it.
-- Mode 2 waits for a click with the page cursor and keeps the text, for a speaker who goes on talking.

-- Title card on black: no box picture, the title centred in large letters, shown at once.
GUI.Music('story_calm.mp3', 3000);
GUI.ShowImage('bg_black.jpg', 4, 0);
GUI.SetTextBgImage('');
GUI.SetTextBgRect(0, 250, 1280, 220);
GUI.SetRoleNameRect(0, 0, 0, 0);
GUI.SetFont('Font.Title', 'Font.Large');
GUI.SetUITextColor(0.97, 0.85, 0.56);
GUI.SetText('Font.Title', 450, 80, 700, 80, false);
GUI.ShowText('第一章　灰岩堡的黎明', 0);
GUI.Wait(2500);
GUI.ClearText();

-- Back to the dialog box of the story.
GUI.SetDialogVisible(0);
StoryLook();
GUI.SetDialogVisible(1);
DataLib.SetData('GameData/StoryData/Chapter1/Scene', 'I', 1);

GUI.ShowText('凯斯特里昂王国的最北端，群山像一道灰色的城墙，横亘在天边。', 2);
GUI.ShowText('\n翻过霜牙山口，便是瓦尔德帝国的冻土。', 1);
GUI.ClearText();
GUI.ShowText('二十年前，两国在山口血战三月，最终签下了停战的盟约。从那以后，扼守山口南路的灰岩堡，再也没有点燃过烽火。', 1);
GUI.ClearText();
GUI.ShowText('直到那个秋天的早晨。', 1);
GUI.Wait(1200);
GUI.ClearText();

-- 橡溪村，清晨
GUI.ShowImage('bg_village_dawn.jpg', 4, 2000);
DataLib.SetData('GameData/StoryData/Chapter1/Scene', 'I', 2);
GUI.ShowImage('char_knight.png', 1, 800);
Speaker('艾伦');
GUI.ShowText('「……又是一个什么都不会发生的早晨。」', 1);
GUI.ClearText();
Speaker('');
GUI.ShowText('艾伦·维斯特，灰岩堡守备队最年轻的骑士。十九岁，剑术在队里数一数二，巡逻却总被排在最无聊的清晨。', 1);
GUI.ClearText();
Speaker('艾伦');
GUI.ShowText('「橡溪村的炊烟，山口的积雪，还有永远在打瞌睡的哨兵。骑士的荣耀，难道就是每天早上数一遍烟囱吗？」', 1);
GUI.ClearText();

GUI.SE('magic.mp3');
GUI.ShowImage('char_mage.png', 3, 600);
Speaker('莉娅');
GUI.ShowText('「数烟囱至少不会冻掉手指。早啊，我们的大英雄。」', 1);
GUI.ClearText();
Speaker('艾伦');
GUI.ShowText('「莉娅？你不是说过，法师在太阳晒到屁股之前绝不出门吗？」', 1);
GUI.ClearText();
Speaker('莉娅');
GUI.ShowText('「本来是。」她抬手指向北方的天空，「可是你看那些鸟。」', 1);
GUI.ClearText();
Speaker('');
GUI.ShowText('成群的灰雁正越过山口向南飞去。叫声凄厉，队形散乱，像是被什么东西追赶着。', 1);
GUI.ClearText();
Speaker('莉娅');
GUI.ShowText('「才九月，风里就有雪的味道了。昨夜我的占星盘转了整整一夜，指针一直对着北方。」', 1);
GUI.ClearText();
Speaker('艾伦');
GUI.ShowText('「占星盘也会出错吧？」', 1);
GUI.ClearText();
Speaker('莉娅');
GUI.ShowText('「会啊。所以我才来找你。陪我去堡里见格伦队长——要是我错了，你就当陪我散了个步。」', 2);
GUI.ShowText('\n「要是我没错……那我们就没有时间散步了。」', 1);
GUI.ClearText();

-- 灰岩堡，大厅
GUI.ShowImage('', 5, 800);
GUI.ShowImage('bg_castle_hall.jpg', 4, 1500);
DataLib.SetData('GameData/StoryData/Chapter1/Scene', 'I', 3);
Speaker('');
GUI.ShowText('灰岩堡的大厅空旷而寒冷。壁炉里的火烧了一整夜，只剩下暗红的余烬。', 1);
GUI.ClearText();
GUI.ShowImage('char_captain.png', 2, 800);
Speaker('格伦队长');
GUI.ShowText('「一大早就来吵醒老头子，最好是有什么要紧的事。」', 1);
GUI.ClearText();
Speaker('');
GUI.ShowText('格伦·霍克，灰岩堡的守备队长。二十年前的山口之战，他是活着回来的少数人之一。', 1);
GUI.ClearText();
GUI.ShowImage('char_knight.png', 1, 500);
Speaker('艾伦');
GUI.ShowText('「队长，莉娅说北边的天象不对，鸟群也在往南逃。」', 1);
GUI.ClearText();
GUI.ShowImage('char_mage.png', 3, 500);
Speaker('莉娅');
GUI.ShowText('「不只是天象。山口那边吹来的风里有魔力的残渣——很多人，很多火，正在朝这边移动。」', 1);
GUI.ClearText();
Speaker('格伦队长');
GUI.ShowText('「瓦尔德人守了二十年的盟约，会为了什么突然撕毁它？」', 2);
-- The door bursts open on the captain's last word: the line is typed whole, and the door slams at once.
GUI.ShowText('\n「北边的瞭望塔昨夜还按时点了平安火。在我亲眼看到烽烟之前——」', 1);
GUI.SE('door.mp3');
GUI.Wait(600);
GUI.CM(800);
GUI.ClearText();

GUI.Music('story_tension.mp3', 1000);
GUI.ShowImage('char_messenger.png', 0, 300);
Speaker('信使');
GUI.ShowText('「急、急报！北方第三瞭望塔……失守了！」', 1);
GUI.ClearText();
Speaker('格伦队长');
GUI.ShowText('「什么？！」', 1);
GUI.ClearText();
Speaker('信使');
GUI.ShowText('「昨夜的平安火……是假的！瓦尔德的铁狼军团杀了我们的人，大军正朝霜牙山口压过来！」', 1);
GUI.ClearText();
GUI.ShowText('「这是塔长临死前写的军报……他让我无论如何，都要亲手交给您。」', 1);
GUI.ClearText();

-- The dispatch is read in the ink of a field report, under a heading of its own.
GUI.SE('page.mp3');
GUI.SetUITextColor(0.86, 0.78, 0.62);
GUI.SetTextRect(90, 56, 1020, 128);
GUI.SetRoleNameRect(500, 14, 300, 36);
GUI.SetRoleNameColor(0.90, 0.32, 0.26);
GUI.SetDialogAttribute();
GUI.ShowRoleName('——北境军报——');
GUI.ShowText('敌军前锋约八千，骑兵在前，攻城器械随后。铁狼旗，黑底银纹。本塔已不可守。\n愿灰岩堡的城墙，比我们的更坚固。', 1);
GUI.ClearText();
StoryLook();
Speaker('格伦队长');
GUI.ShowText('「八千……」', 2);
GUI.ShowText('\n「整个北境的守军加起来，还不到两千。」', 1);
GUI.ClearText();
GUI.ShowText('「军报上的数字，我不能全信，也不能不信。必须有人去山口，亲眼看一看。」', 1);
GUI.ClearText();
GUI.ShowImage('char_knight.png', 1, 400);
Speaker('艾伦');
GUI.ShowText('「我去。我的马最快，天黑前能赶到黑松林，明天一早就能看到山口。」', 1);
GUI.ClearText();
Speaker('莉娅');
GUI.ShowText('「我也去。夜里的森林，没有法师的光可不行。」', 1);
GUI.ClearText();
Speaker('格伦队长');
GUI.ShowText('「……好。只看，不打。看清他们有多少人、带了什么，马上回来告诉我。」', 2);
GUI.ShowText('\n「其余的人，疏散橡溪村，关城门，点烽火！」', 1);
GUI.ClearText();
GUI.SE('march.mp3');
Speaker('');
GUI.ShowText('城堡里响起了急促的号角。二十年来第一次，灰岩堡的烽火台燃起了火焰。', 1);
GUI.ClearText();

-- 黑松林，夜
GUI.ShowImage('', 5, 1000);
GUI.CM(1500);
GUI.ShowImage('bg_forest_night.jpg', 4, 2000);
DataLib.SetData('GameData/StoryData/Chapter1/Scene', 'I', 4);
GUI.Music('story_calm.mp3', 3000);
GUI.ShowText('黑松林里没有风。月光从树梢间漏下来，照亮了林间的薄雾。两匹马在雾里走得很慢。', 1);
GUI.ClearText();
GUI.ShowImage('char_knight.png', 1, 600);
Speaker('艾伦');
GUI.ShowText('「太安静了。连虫子都不叫。」', 1);
GUI.ClearText();
GUI.ShowImage('char_mage.png', 3, 600);
Speaker('莉娅');
GUI.ShowText('「嘘——我来点一盏灯。」', 1);
GUI.ClearText();
GUI.SE('magic.mp3');
Speaker('');
GUI.ShowText('莉娅的指尖亮起一团淡蓝色的光。光芒所及之处，每一棵树的树干上，都刻着新鲜的刀痕。', 1);
GUI.ClearText();
Speaker('莉娅');
GUI.ShowText('「有人在给大军开路。这些记号……是瓦尔德斥候留下的。」', 1);
GUI.ClearText();
GUI.SE('Ranged.mp3');
GUI.CM(300);
Speaker('');
GUI.ShowText('破空声响起。一支黑羽箭擦过艾伦的耳边，深深钉进了身旁的树干。', 1);
GUI.ClearText();
GUI.Music('story_tension.mp3', 500);
GUI.SE('sword.mp3');
Speaker('艾伦');
GUI.ShowText('「三个……不，四个！莉娅，退到我身后！」', 1);
GUI.ClearText();
GUI.SE('attack.mp3');
GUI.Wait(500);
Speaker('莉娅');
GUI.ShowText('「别小看法师！」', 1);
GUI.SE('magic.mp3');
GUI.Wait(400);
GUI.ClearText();
Speaker('');
GUI.ShowText('一道雷光划破夜色，林间顿时亮如白昼。等光芒散去，敌人已经倒下了两个，剩下的消失在了树林深处。', 1);
GUI.ClearText();
Speaker('艾伦');
GUI.ShowText('「……你什么时候学会这一招的？」', 1);
GUI.ClearText();
Speaker('莉娅');
GUI.ShowText('「上个月。本来是打算拿来吓唬你的。」', 2);
GUI.ShowText('\n「走吧。他们逃回去报信了，我们得赶在天亮之前看到山口。」', 1);
GUI.ClearText();

-- 霜牙山口，边境
GUI.ShowImage('', 5, 1000);
GUI.CM(2000);
GUI.SetDialogVisible(0);
GUI.ShowImage('bg_battlefield.jpg', 4, 2500);
DataLib.SetData('GameData/StoryData/Chapter1/Scene', 'I', 5);
GUI.Music('battle.mp3', 3000);
GUI.Wait(2500);
Speaker('');
GUI.SetDialogVisible(1);
GUI.ShowText('翻过最后一道山脊时，天边正烧着血一样的霞光——不，那不是霞光。', 1);
GUI.ClearText();
GUI.ShowText('山口北面的河谷里，火光连成了一片。黑色的烟柱一根接一根升起，烟柱之间，是望不到尽头的营火和铁狼战旗。', 1);
GUI.ClearText();
-- The two of them stand closer together on the ridge.
GUI.ShowImageSetting(180, 80, 430, 80, 680, 80);
GUI.ShowImage('char_knight.png', 1, 800);
Speaker('艾伦');
GUI.ShowText('「这不是八千人……」', 2);
GUI.ShowText('\n「这是一整支军队。」', 1);
GUI.ClearText();
GUI.ShowImage('char_mage.png', 3, 800);
Speaker('莉娅');
GUI.ShowText('「艾伦，我们得马上回去。灰岩堡只有四百名守兵。」', 1);
GUI.ClearText();
Speaker('艾伦');
GUI.ShowText('「我知道。」', 2);
GUI.ShowText('\n「可只要灰岩堡还在，他们就别想踏进王国一步。」', 1);
GUI.ClearText();
Speaker('');
GUI.ShowText('那一天，凯斯特里昂二十年的和平，在霜牙山口的火光中结束了。', 1);
GUI.ClearText();

-- End card, then the next chapter.
GUI.SetDialogVisible(0);
GUI.ShowImage('', 5, 1200);
GUI.CM(3000);
GUI.ShowImage('bg_black.jpg', 4, 2000);
GUI.ShowImageSetting(30, 80, 430, 80, 830, 80);
TitleLook(570);
GUI.SetDialogVisible(1);
GUI.ShowText('第一章　完', 0);
GUI.Wait(2000);
GUI.ClearText();
GUI.SetDialogVisible(0);
StoryLook();
GUI.NextScene('Chapter2.lua')
