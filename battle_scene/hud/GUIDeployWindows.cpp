/*
 * The deployment panel lists squad names with a status column, reports the row the player picks to
 * the deploy commands and ends deployment on confirm. Both handlers do nothing until a deploy
 * state is bound. Each runs under a GameStateChangeGuard, so a change of state it causes waits
 * until the handler has returned.
 */
#include "battle_scene/hud/GUIDeployWindows.h"

#include "battle/DeployCommands.h"
#include "core/StringTable.h"
#include "states/GameStateChangeGuard.h"

#include <MyGUI_Button.h>
#include <MyGUI_MultiListBox.h>
#include <MyGUI_Window.h>

GUIDeployWindows::GUIDeployWindows(MyGUI::Window* window, int width, int height)
    : GUISubWindows(window, width, height), deployList(nullptr), confirmButton(nullptr), deployState(nullptr)
{
    getWidget(deployList, "DeployList");
    getWidget(confirmButton, "DeployConfirm");
    confirmButton->setEnabled(false);
    const int columnWidths[] = {200, 90};
    // Only the first two columns get fixed widths of 200 and 90 pixels, and fewer of them when the
    // layout has fewer columns.
    for (size_t column = 0; column < 2 && column < deployList->getColumnCount(); ++column)
    {
        deployList->setColumnResizingPolicyAt(column, MyGUI::ResizingPolicy::Fixed);
        deployList->setColumnWidthAt(column, columnWidths[column]);
    }
    StringTable& strings = StringTable::getSingleton();
    window->setCaption(strings.getString("DeployWindow"));
    confirmButton->setCaption(strings.getString("DeployConfirm"));
    deployList->eventListChangePosition += MyGUI::newDelegate(this, &GUIDeployWindows::onListSelect);
    confirmButton->eventMouseButtonClick += MyGUI::newDelegate(this, &GUIDeployWindows::onConfirm);
    // Out of sight until deployment shows it: a continued battle has none, and the layout shows every window.
    hide();
}

void GUIDeployWindows::fillSquadList(const std::vector<std::string>& names)
{
    // Rows are appended, each with the not-deployed text in column 1, so a second call adds to the
    // list instead of replacing it.
    const std::string status = StringTable::getSingleton().getString("NotDeploy");
    for (const std::string& name : names)
    {
        deployList->addItem(name);
        deployList->setSubItemNameAt(1, deployList->getItemCount() - 1, status);
    }
}

void GUIDeployWindows::setRowStatus(unsigned int row, const std::string& text)
{
    // A row past the end of the list is ignored.
    if (row >= deployList->getItemCount())
        return;
    deployList->setSubItemNameAt(1, row, text);
}

void GUIDeployWindows::onListSelect(MyGUI::MultiListBox*, size_t row)
{
    // Clearing the selection reports no row.
    if (deployState == nullptr || row == MyGUI::ITEM_NONE)
        return;
    GameStateChangeGuard guard;
    // The list row index goes on unchanged as the squad's number, so row order must match the
    // order the deploy state uses.
    deployState->selectSquad(static_cast<unsigned int>(row));
}

void GUIDeployWindows::onConfirm(MyGUI::Widget*)
{
    if (deployState == nullptr)
        return;
    // Ending deployment replaces the battle's top sub-state, whose code may be on the stack.
    GameStateChangeGuard guard;
    deployState->finishDeploy();
}
