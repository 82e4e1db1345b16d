#pragma once

#include "battle_scene/hud/GUISubWindows.h"

#include <string>
#include <vector>

class DeployCommands;

namespace MyGUI
{
    class Button;
    class MultiListBox;
    class Widget;
}

/// The deployment panel "DeployWindow": the player's squads still to place (name and where each was put)
/// and the button that ends deployment. Deployment binds itself to it, fills it and enables the button when
/// nothing is left to place. Hidden from construction: only deployment shows it.
class GUIDeployWindows : public GUISubWindows
{
public:
    GUIDeployWindows(MyGUI::Window* window, int width, int height);

    bool onCellHover(int, int) override { return false; }
    std::string getName() const override { return "DeployWindow"; }

    /// A row per name, its status "NotDeploy"; rows already there stay.
    void fillSquadList(const std::vector<std::string>& names);
    /// Column 1 of row becomes text; a row outside the list is ignored.
    void setRowStatus(unsigned int row, const std::string& text);

    /// The row the player picked goes to deployment.
    void onListSelect(MyGUI::MultiListBox* list, size_t row);
    /// Deployment ends.
    void onConfirm(MyGUI::Widget* sender);

    void setDeployState(DeployCommands* state) { deployState = state; }
    DeployCommands* getDeployState() const { return deployState; }
    MyGUI::MultiListBox* getDeployList() const { return deployList; }
    MyGUI::Button* getConfirmButton() const { return confirmButton; }

private:
    MyGUI::MultiListBox* deployList;
    MyGUI::Button* confirmButton;
    DeployCommands* deployState;
};
