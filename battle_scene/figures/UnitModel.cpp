/*
 * One figure of a squad: its entity on a scene node it owns, a skeletal animator, up to three
 * weapons that attach to hand bones, a node animation that walks it along a path, a fade-out of
 * its materials, and named particle systems on a child node. update drives all of these each
 * frame: it advances the animator and fades back to the base animation when a one-shot ends, steps
 * the walk and ends it after its last key, keeps the figure on the terrain while walking, and
 * takes one fade step every 100 ms. The walk animation, particle node and particle systems are
 * named after the figure's node, so each figure's node name must be unique.
 */
#include "battle_scene/figures/UnitModel.h"

#include "battle_scene/figures/MaterialFade.h"
#include "battle_scene/figures/NodeAnimation.h"
#include "battle_scene/figures/UnitAnimator.h"
#include "battle_scene/figures/WeaponModel.h"
#include "battle_scene/terrain/Terrain.h"
#include "core/Core.h"
#include "core/SoundSystem.h"
#include "platform/ParticleSystem.h"

#include <OgreAnimation.h>
#include <OgreAnimationState.h>
#include <OgreAnimationTrack.h>
#include <OgreEntity.h>
#include <OgreKeyFrame.h>
#include <OgreParticleSystem.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

// The skeleton's hand bones that weapons attach to.
const char* const UnitModel::LeftHandBone = "Bip01 L Hand";
const char* const UnitModel::RightHandBone = "Bip01 R Hand";

namespace
{
    Ogre::SceneManager* scene() { return Core::getSingleton().sceneManager; }

    // Seconds per path step, before a walk's stepScale.
    constexpr float StepSeconds = 1.5f;
    constexpr float BackToBaseSeconds = 0.2f;
    // One fade step every 100 ms or more, ten steps in all, so a fade lasts about a second.
    constexpr unsigned int FadeStepMs = 100;
    // Single precision on purpose: 1 - 10 × 0.1f reaches 0 on the tenth step.
    constexpr float FadeStep = 0.1f;
}

// The node handed in becomes the figure's and is destroyed with it. A material of "none" keeps the
// mesh's own. The animation names start as the one-handed group until setAnimationGroup changes
// them, and the ready animation becomes the base.
UnitModel::UnitModel(const std::string& mesh, const std::string& material, Ogre::SceneNode* node)
    : node(node), leftHandBone(LeftHandBone), rightHandBone(RightHandBone), runAnimation("Run1H"),
      attackAnimation("Attack1H1"), deathAnimation("Death"), readyAnimation("Ready1H")
{
    entity = scene()->createEntity(mesh);
    if (material != "none")
        entity->setMaterialName(material, Ogre::ResourceGroupManager::AUTODETECT_RESOURCE_GROUP_NAME);
    node->attachObject(entity);
    animator = new UnitAnimator(entity);
    animator->init(readyAnimation);
    // Named after the figure's node, so that the particle systems hanging here (named after this node)
    // never clash with another figure's.
    particleNode = node->createChildSceneNode(node->getName() + "_Particle", Ogre::Vector3(0.0f, 3.0f, 0.0f));
}

// The order matters: the fade copies end while the weapons still exist, weapons leave the bones
// before they are deleted, particle systems go before their node, and the entity is detached
// before the node and the entity are destroyed.
UnitModel::~UnitModel()
{
    // A figure gone in the middle of its fade takes its see-through copies with it.
    if (isFading())
    {
        MaterialFade::end(entity);
        for (WeaponModel* weapon : {primaryWeapon, secondaryWeapon, shield})
            if (weapon != nullptr)
                MaterialFade::end(weapon->entity);
    }
    entity->detachAllObjectsFromBone();
    for (WeaponModel* weapon : {primaryWeapon, secondaryWeapon, shield})
        delete weapon;
    for (auto& entry : particles)
        Core::getSingleton().destroyParticleSystem(entry.second);
    particles.clear();
    NodeAnimation::destroy(scene(), walkName());
    scene()->destroySceneNode(particleNode);
    node->detachAllObjects();
    scene()->destroySceneNode(node);
    scene()->destroyEntity(entity);
    delete animator;
}

std::string UnitModel::walkName() const { return node->getName() + "_Ani"; }

// Slot 1 is the primary weapon, 2 the secondary, 3 the shield; any other slot has none.
WeaponModel* UnitModel::weaponInSlot(int slot) const
{
    switch (slot)
    {
    case 1: return primaryWeapon;
    case 2: return secondaryWeapon;
    case 3: return shield;
    default: return nullptr;
    }
}

// A mesh of "none", an unknown slot or a slot already filled leaves things as they are, so the
// first weapon given to a slot stays. The weapon is made but hangs in no hand until attachWeapon.
void UnitModel::setWeapon(const std::string& mesh, const std::string& material, int slot)
{
    if (mesh == "none")
        return;
    WeaponModel** filled = slot == 1 ? &primaryWeapon : slot == 2 ? &secondaryWeapon : slot == 3 ? &shield : nullptr;
    if (filled == nullptr || *filled != nullptr)
        return;
    *filled = new WeaponModel(mesh, material);
}

// Hand 0 is the left; any other value is the right. Every weapon whose bone is that hand's comes
// off.
void UnitModel::emptyHand(int hand)
{
    const std::string& bone = hand == 0 ? leftHandBone : rightHandBone;
    for (WeaponModel* weapon : {primaryWeapon, secondaryWeapon, shield})
        if (weapon != nullptr && weapon->bone == bone)
            weapon->detachFrom(entity);
}

void UnitModel::attachWeapon(int slot, int hand)
{
    const std::string bone = hand == 0 ? leftHandBone : rightHandBone;
    // The hand is emptied even when the slot is empty, so arming from an empty slot leaves the
    // hand bare.
    emptyHand(hand);
    WeaponModel* weapon = weaponInSlot(slot);
    if (weapon == nullptr)
        return;
    weapon->attachTo(entity, bone);
    // The secondary weapon replaces the primary one in the right hand.
    if (slot == 2 && primaryWeapon != nullptr && primaryWeapon->bone == rightHandBone)
        primaryWeapon->detachFrom(entity);
}

// An unknown group keeps the names as they were. Every call restarts from the ready animation,
// stopping whatever played. For example "bow" keeps the one-handed run and ready but attacks with
// AttackBow.
void UnitModel::setAnimationGroup(const std::string& group)
{
    if (group == "1H2")
    {
        runAnimation = "Run1H";
        attackAnimation = "Attack1H2";
        readyAnimation = "Ready1H";
    }
    else if (group == "2HL2")
    {
        runAnimation = "Run2HL";
        attackAnimation = "Attack2HL2";
        readyAnimation = "Ready2HL";
    }
    else if (group == "bow")
    {
        runAnimation = "Run1H";
        attackAnimation = "AttackBow";
        readyAnimation = "Ready1H";
    }
    animator->init(readyAnimation);
}

// "Idle", "Attack" and "Walk" map to the current group's names; any other name plays as given.
// animationDone is cleared so that update reports the end of this animation.
void UnitModel::playAnimation(const std::string& name, bool loop, bool backToBase)
{
    std::string animation = name;
    if (name == "Idle")
        animation = readyAnimation;
    else if (name == "Attack")
        animation = attackAnimation;
    else if (name == "Walk")
        animation = runAnimation;
    animator->play(animation, loop);
    returnToBase = backToBase;
    animationDone = false;
}

void UnitModel::walkPath(const std::map<int, Ogre::Vector3>& positions,
                         const std::map<int, Ogre::Quaternion>& orientations, float stepScale)
{
    // One walk at a time: the animation is named after the node.
    if (walkAnimation != nullptr)
        endWalk();
    // Keys go at step intervals in the map's key order after a first key at the node's current
    // place. For example three positions with stepScale 1 give a 4.5 s animation with keys at 0,
    // 1.5, 3 and 4.5 s. A rotation is set only on keys that have one in orientations.
    Ogre::SceneManager* sm = scene();
    const float step = StepSeconds * stepScale;
    walkAnimation = NodeAnimation::create(sm, walkName(), positions.size() * step);
    Ogre::NodeAnimationTrack* track = walkAnimation->createNodeTrack(1, node);
    Ogre::TransformKeyFrame* start = track->createNodeKeyFrame(0.0f);
    start->setTranslate(node->getPosition());
    start->setRotation(node->getOrientation());
    float time = 0.0f;
    for (const auto& entry : positions)
    {
        time += step;
        Ogre::TransformKeyFrame* key = track->createNodeKeyFrame(time);
        key->setTranslate(entry.second);
        const auto turn = orientations.find(entry.first);
        if (turn != orientations.end())
            key->setRotation(turn->second);
    }
    walkState = sm->createAnimationState(walkName());
    walkState->setLoop(false);
    // Disabled so that the scene manager does not apply it as well; update advances and applies it
    // itself.
    walkState->setEnabled(false);
    walking = true;
    playAnimation(runAnimation, true, false);
    // Set after playAnimation, which clears it, so that the walk's end fades back to the base
    // animation.
    returnToBase = true;
}

// Also callable with no walk under way; the figure is put on the ground only when a walk ran. The
// effect player is stopped only if this figure's walk sound was marked as playing.
void UnitModel::endWalk()
{
    const bool wasWalking = walkAnimation != nullptr;
    NodeAnimation::destroy(scene(), walkName());
    walkAnimation = nullptr;
    walkState = nullptr;
    walking = false;
    // Where the walk left it, on the ground.
    if (wasWalking)
        snapToGround();
    if (returnToBase)
    {
        animator->blend(animator->baseName, BackToBaseSeconds);
        returnToBase = false;
    }
    if (walkSound)
    {
        walkSound = false;
        if (SoundSystem::exists() && SoundSystem::getSingleton().effectPlayer() != nullptr)
            SoundSystem::getSingleton().effectPlayer()->stop();
    }
}

void UnitModel::snapToGround()
{
    Ogre::Vector3 position = node->getPosition();
    position.y = Terrain::getSingleton().getHeight(position.x, position.z);
    node->setPosition(position);
}

// Offsets are kept relative to the node, so only the difference is applied. For example an offset
// of (2, 0) followed by (-1, 3) moves the node by (-3, 3).
void UnitModel::setOffset(float x, float z)
{
    node->translate(x - offsetX, 0.0f, z - offsetZ);
    snapToGround();
    offsetX = x;
    offsetZ = z;
}

void UnitModel::beginFadeOut()
{
    // A second call while a fade runs changes nothing.
    if (isFading())
        return;
    MaterialFade::begin(entity);
    for (WeaponModel* weapon : {primaryWeapon, secondaryWeapon, shield})
        if (weapon != nullptr)
            weapon->beginFade();
    fadeAlpha = 1.0f;
    fadeClock = 0;
}

// Each step lowers alpha by 0.1 and applies it to the entity and every weapon. At zero or below,
// the see-through copies are dropped, the entity is hidden and the weapons end their fades.
void UnitModel::fadeStep()
{
    fadeAlpha -= FadeStep;
    if (fadeAlpha > 0.0f)
    {
        MaterialFade::setAlpha(entity, fadeAlpha);
        for (WeaponModel* weapon : {primaryWeapon, secondaryWeapon, shield})
            if (weapon != nullptr)
                weapon->setAlpha(fadeAlpha);
        return;
    }
    MaterialFade::end(entity);
    entity->setVisible(false);
    for (WeaponModel* weapon : {primaryWeapon, secondaryWeapon, shield})
        if (weapon != nullptr)
            weapon->endFade(false);
    fadeAlpha = -1.0f;
}

void UnitModel::update(unsigned int elapsedMs)
{
    const float seconds = elapsedMs / 1000.0f;
    animator->update(seconds);
    // animationDone latches, so the fade back to base happens once for each playAnimation, on the
    // first update after the animation ran to its end.
    if (!animationDone && animator->complete)
    {
        animationDone = true;
        if (returnToBase)
        {
            animator->blend(animator->baseName, BackToBaseSeconds);
            returnToBase = false;
        }
    }
    if (walkState != nullptr)
    {
        // The end is checked before time is added, so the frame that reaches the length still
        // applies the last key, and the walk ends on the next frame.
        if (walkState->getTimePosition() >= walkState->getLength())
        {
            endWalk();
        }
        else
        {
            walkState->addTime(seconds);
            NodeAnimation::apply(walkAnimation, walkState);
        }
    }
    if (walking)
        snapToGround();
    if (isFading())
    {
        fadeClock += elapsedMs;
        if (fadeClock >= FadeStepMs)
        {
            // The clock restarts at zero, so any time past 100 ms is dropped and the fade can only
            // take longer.
            fadeClock = 0;
            fadeStep();
        }
    }
}

// A name already in use returns false and changes nothing. The system is named after the particle
// node plus the name, and it is prepared but not started until startParticle.
bool UnitModel::addParticle(const std::string& name, const std::string& templateName)
{
    if (particles.count(name) != 0)
        return false;
    platform::ParticleSystem* system =
        Core::getSingleton().createParticleSystem(particleNode->getName() + name, templateName);
    system->attachTo(particleNode);
    system->prepare();
    // Hiding the figure hid what hung on it then; what comes later would show over an empty cell.
    system->getMovableObject()->setVisible(visible);
    particles[name] = system;
    return true;
}

void UnitModel::setVisible(bool show)
{
    // Hiding cascades to the child nodes, and so to the particle node and what hangs on it.
    node->setVisible(show, true);
    visible = show;
}

void UnitModel::startParticle(const std::string& name)
{
    const auto found = particles.find(name);
    if (found != particles.end())
        found->second->start();
}

void UnitModel::stopParticle(const std::string& name)
{
    const auto found = particles.find(name);
    if (found != particles.end())
        found->second->stop();
}

// An unknown name does nothing.
void UnitModel::removeParticle(const std::string& name)
{
    const auto found = particles.find(name);
    if (found == particles.end())
        return;
    Core::getSingleton().destroyParticleSystem(found->second);
    particles.erase(found);
}
