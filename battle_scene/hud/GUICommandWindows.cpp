/*
 * A selected squad becomes up to nine buttons with a parallel array of command strings. Move
 * always takes slot 0, then come the formations the squad is not in (only for data Type 0), then
 * its active skills; unused slots are hidden and disabled. A click maps the button back to its
 * slot, and onCommand sends that slot's string to the player's turn. Costs and cooldowns are read
 * only when setSquad fills the buttons.
 */
#include "battle_scene/hud/GUICommandWindows.h"

#include "battle/PlayerCommands.h"
#include "battle/squads/Squad.h"
#include "battle_scene/hud/HudData.h"
#include "battle_scene/hud/HudText.h"
#include "core/DataLib.h"
#include "states/GameStateChangeGuard.h"

#include <MyGUI_Button.h>
#include <MyGUI_TextBox.h>
#include <MyGUI_Window.h>

#include <algorithm>

namespace
{
    // The command string that onCommand dispatches, the formation number compared with the squad's
    // current one, and the text key of the caption.
    struct FormationButton
    {
        const char* command;
        int formation;
        const char* captionKey;
    };

    const FormationButton formationButtons[] = {{"line", 0, "FormationLineButton"},
                                                {"circular", 1, "FormationCircButton"},
                                                {"loose", 2, "FormationLoosButton"}};
}

GUICommandWindows::GUICommandWindows(MyGUI::Window* window, int width, int height)
    : GUISubWindows(window, width, height), apLabel(nullptr), playerState(nullptr), squad(nullptr)
{
    for (int k = 0; k < ButtonCount; ++k)
    {
        // Layout widgets Skill1 to Skill9 fill slots 0 to 8.
        getWidget(skillButtons[k], "Skill" + std::to_string(k + 1));
        skillButtons[k]->eventMouseButtonClick += MyGUI::newDelegate(this, &GUICommandWindows::onButtonClick);
    }
    getWidget(apLabel, "APLabel");
    // Starts cleared and hidden, as with no squad selected.
    setSquad(nullptr);
    playerState = nullptr;
    // Places the panel 5 pixels above the screen's bottom: a 120-pixel window on a 768-pixel
    // screen gets top 643.
    window->setPosition(window->getLeft(), height - window->getHeight() - 5);
}

void GUICommandWindows::setSquad(Squad* selected)
{
    squad = selected;
    if (squad == nullptr)
    {
        for (int k = 0; k < ButtonCount; ++k)
        {
            skillButtons[k]->setVisible(false);
            skillButtons[k]->setImageResource("");
            // Every slot loses its command, so nothing is dispatched until a squad is filled in
            // again.
            commands[k] = "none";
        }
        hide();
        return;
    }
    show("");
    for (MyGUI::Button* button : skillButtons)
        button->setImageResource("");
    fill(*squad);
}

void GUICommandWindows::fill(const Squad& selected)
{
    const float ap = selected.getActionPoint();
    // The AP left is shown truncated to an integer.
    apLabel->setCaption(HudText::format(HudData::text("APLabel"), static_cast<int>(ap)));

    MyGUI::Button* move = skillButtons[0];
    move->setVisible(true);
    move->setCaption(HudData::text("Move"));
    move->setImageResource("Move");
    move->setEnabled(true);
    commands[0] = "move";

    int k = 1;
    if (HudData::readInt(selected.getDataPath() + "/Type") == 0)
        k = addFormationButtons(selected, ap, k);
    k = addSkillButtons(selected, ap, k);
    for (; k < ButtonCount; ++k)
    {
        skillButtons[k]->setVisible(false);
        skillButtons[k]->setEnabled(false);
    }
}

int GUICommandWindows::addFormationButtons(const Squad& selected, float ap, int k)
{
    // Every formation costs the same: the surcharge of type 0 plus 2, so a surcharge of 1 gives 3
    // AP.
    const float cost = selected.getApSurcharge(0) + 2.0f;
    const int current = HudData::readInt(selected.getDataPath() + "/Formation");
    for (const FormationButton& formation : formationButtons)
    {
        // Skipping the current formation leaves two of the three; once k reaches ButtonCount no
        // more are added.
        if (formation.formation == current || k >= ButtonCount)
            continue;
        MyGUI::Button* button = skillButtons[k];
        button->setVisible(true);
        button->setImageResource("Defence");
        button->setCaption(HudText::format(HudData::text(formation.captionKey), cost));
        button->setEnabled(cost <= ap);
        commands[k] = formation.command;
        ++k;
    }
    return k;
}

int GUICommandWindows::addSkillButtons(const Squad& selected, float ap, int k)
{
    const std::string tablePath = selected.getDataPath() + "/SkillTable";
    for (const std::string& id : DataLib::getSingleton().childNames(tablePath))
    {
        if (k >= ButtonCount)
            break;
        const std::string skillPath = "StaticData/SkillData/" + id;
        // Passive skills act through their modifiers and give no order.
        if (HudData::readInt(skillPath + "/Type") == 0)
            continue;
        MyGUI::Button* button = skillButtons[k];
        button->setVisible(true);
        const std::string name = HudData::readString(skillPath + "/Name");
        const int cooldown = HudData::readInt(tablePath + "/" + id + "/CoolDown");
        const std::string icon = HudData::readString(skillPath + "/Icon");
        button->setImageResource(icon == "none" ? std::string("None") : icon);
        // A button that cannot be used carries no order, not the one an earlier squad left on it.
        commands[k] = "none";
        // A skill still cooling down is disabled and shows its cooldown in brackets under its
        // name.
        if (cooldown > 0)
        {
            button->setEnabled(false);
            button->setCaption(HudText::format("%1%\n(%2%)", name, cooldown));
        }
        else
        {
            const int apType = HudData::readInt(skillPath + "/APType");
            const float apCost = HudData::readFloat(skillPath + "/APCost");
            float cost = 0.0f;
            // APType 2 costs at least all the AP left: with 5 AP and an APCost of 3 the cost is 5,
            // shown as AP:5(3), and the button is enabled; with 2 AP the cost is 3 and it stays
            // disabled.
            if (apType == 2)
            {
                cost = std::max(ap, apCost);
                button->setCaption(HudText::format("%1%\nAP:%2%(%3%)", name, cost, apCost));
            }
            else
            {
                // Other AP types add the squad's surcharge for that type to the skill's cost.
                cost = selected.getApSurcharge(apType) + apCost;
                button->setCaption(HudText::format("%1%\nAP:%2%", name, cost));
            }
            const bool affordable = cost <= ap;
            button->setEnabled(affordable);
            // Only an affordable skill gets its id as the slot's command.
            if (affordable)
                commands[k] = id;
        }
        ++k;
    }
    return k;
}

void GUICommandWindows::onButtonClick(MyGUI::Widget* sender)
{
    // The slot is the sender's position in the array: the third button gives k = 2.
    const auto found = std::find(skillButtons.begin(), skillButtons.end(), sender);
    if (found == skillButtons.end())
        return;
    // The order may run a skill script that ends the battle: the battle stays until the order has returned.
    GameStateChangeGuard guard;
    onCommand(static_cast<int>(found - skillButtons.begin()));
}

void GUICommandWindows::onCommand(int k)
{
    if (playerState == nullptr || k < 0 || k >= ButtonCount)
        return;
    const std::string command = commands[k];
    // Formation strings map back to 0, 1 and 2 as in formationButtons; any other string but "none"
    // or empty is taken as a skill id.
    if (command == "move")
        playerState->onMoveCommand();
    else if (command == "line")
        playerState->onFormationCommand(0);
    else if (command == "circular")
        playerState->onFormationCommand(1);
    else if (command == "loose")
        playerState->onFormationCommand(2);
    else if (command != "none" && !command.empty())
        playerState->onSkillCommand(command);
}
