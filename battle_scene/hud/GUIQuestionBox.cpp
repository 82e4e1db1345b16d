/*
 * Puts the battle's yes/no questions into the game's message box scene. ask creates and shows the
 * box. isAnswered and answer look the scene up again on each call and read its answered and result
 * flags, and close destroys it. ask returns false when there is no GUI system or the created scene
 * is not a message box.
 */
#include "battle_scene/hud/GUIQuestionBox.h"

#include "gui/GUIMessageBox.h"
#include "gui/GUISystem.h"

namespace
{
    GUIMessageBox* openBox()
    {
        if (!GUISystem::exists())
            return nullptr;
        return dynamic_cast<GUIMessageBox*>(GUISystem::getSingleton().findScene(GUIMessageBox::SceneType));
    }
}

GUIQuestionBox::GUIQuestionBox() { setCurrent(this); }

GUIQuestionBox::~GUIQuestionBox()
{
    if (getCurrent() == this)
        setCurrent(nullptr);
}

bool GUIQuestionBox::ask(const std::string& text)
{
    if (!GUISystem::exists())
        return false;
    auto* box = dynamic_cast<GUIMessageBox*>(GUISystem::getSingleton().createScene(GUIMessageBox::SceneType));
    if (box == nullptr)
        return false;
    box->show(text);
    return true;
}

bool GUIQuestionBox::isAnswered()
{
    // A box closed by someone else counts as answered: its No stops the move instead of waiting for ever.
    GUIMessageBox* box = openBox();
    return box == nullptr || box->answered;
}

bool GUIQuestionBox::answer()
{
    GUIMessageBox* box = openBox();
    // A box that is gone answers No.
    return box != nullptr && box->result;
}

void GUIQuestionBox::close()
{
    if (GUISystem::exists())
        GUISystem::getSingleton().destroyScene(GUIMessageBox::SceneType);
}
