/*
 * Holds the battle's squad models in a list it owns, makes each one from its record and finds it
 * by model id for the scene calls that show or arrange it. On construction it makes the billboard
 * manager and becomes the current squad scene. Each update advances every model before the
 * billboard manager's own update. The destructor gives up the current scene only if it still holds
 * it, and deletes the models only while both the scene manager and the GUI exist.
 */
#include "battle_scene/figures/SquadModelManager.h"

#include "battle_scene/figures/GUIBillBoardManager.h"
#include "battle_scene/figures/SquadModel.h"
#include "core/Core.h"

#include <MyGUI_Gui.h>

SquadModelManager::SquadModelManager() : billboardManager(new GUIBillBoardManager(Core::getSingleton().camera))
{
    SquadScene::setCurrent(this);
}

SquadModelManager::~SquadModelManager()
{
    // Another manager may have become current since; clearing the pointer then would unset that
    // one.
    if (SquadScene::getCurrent() == this)
        SquadScene::setCurrent(nullptr);
    const bool sceneRuns = Core::exists() && Core::getSingleton().sceneManager != nullptr;
    const bool guiRuns = MyGUI::Gui::getInstancePtr() != nullptr;
    // Model destructors destroy scene nodes and hand billboards back, so they can run only while
    // the engine and the GUI still exist.
    if (sceneRuns && guiRuns)
        destroyAll();
    delete billboardManager;
}

SquadModel* SquadModelManager::createModel(const std::string& squadId, const std::string& recordPath, int modelId,
                                           int x, int y, int direction, int formation, int soldierCount)
{
    auto* model = new SquadModel(squadId, recordPath, static_cast<float>(x), static_cast<float>(y), direction,
                                 formation, modelId, soldierCount);
    // The list owns the model from here; destroyAll or the destructor deletes it.
    models.push_back(model);
    return model;
}

SquadModel* SquadModelManager::findModel(int modelId)
{
    // A linear search, so with a repeated id the model created first is found.
    for (SquadModel* model : models)
        if (model->modelId == modelId)
            return model;
    return nullptr;
}

void SquadModelManager::update(unsigned int elapsedMs)
{
    for (SquadModel* model : models)
        model->update(elapsedMs);
    billboardManager->update(static_cast<int>(elapsedMs));
}

void SquadModelManager::destroyAll()
{
    for (SquadModel* model : models)
        delete model;
    models.clear();
}

void SquadModelManager::addSquadModel(const std::string& squadId, const std::string& recordPath, int modelId, int x,
                                      int y, int direction, int formation, int soldierCount)
{
    createModel(squadId, recordPath, modelId, x, y, direction, formation, soldierCount);
}

void SquadModelManager::showSquadModel(int modelId, bool visible)
{
    if (SquadModel* model = findModel(modelId))
        model->setVisible(visible);
}

void SquadModelManager::arrangeSquadModel(int modelId, int formation, int direction)
{
    if (SquadModel* model = findModel(modelId))
    {
        // Unanimated, so the figures stand in their new places at once; an unknown id changes
        // nothing.
        model->setFormation(formation, false);
        model->setDirection(direction);
    }
}
