/*
 * Tests the singleton base. The accessors and a second constructor throw VxException, each with
 * its own message. Registration ends with the instance, and a class whose singleton base is not
 * its first base still registers the complete object's address. Every test ends with no Plain
 * alive, so the tests do not depend on their order.
 */
#include "core/VxSingleton.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
    class Plain : public velkai::VxSingleton<Plain>
    {
    };

    // Polymorphic and holding a field, so in the usual layouts it sits at the start of SecondBase
    // and the singleton base lands at a later offset.
    struct Listener
    {
        virtual ~Listener() = default;
        virtual void onEvent() {}
        int payload = 7;
    };

    // The singleton base is not the first base, as with Terrain: the registered pointer must still be the
    // complete object's address.
    class SecondBase : public Listener, public velkai::VxSingleton<SecondBase>
    {
    public:
        int own = 3;
    };

    // Runs call and returns the message of the VxException it throws, or "no exception" when none
    // is thrown; other exceptions pass through. Captureless lambdas convert to this pointer type.
    std::string messageOf(void (*call)())
    {
        try
        {
            call();
        }
        catch (const velkai::VxException& e)
        {
            return e.getMessage();
        }
        return "no exception";
    }
}

TEST(VxSingleton, accessorsThrowTheirOwnMessageWhenNoInstanceExists)
{
    EXPECT_EQ(messageOf([] { Plain::getSingleton(); }), "VxSingleton error : getSingleton");
    EXPECT_EQ(messageOf([] { Plain::getSingletonPtr(); }), "VxSingleton error : getSingletonPtr");
}

TEST(VxSingleton, secondInstanceThrowsAndLeavesFirstRegistered)
{
    auto first = std::make_unique<Plain>();
    // The throwing constructor must not unregister or replace the instance already held.
    EXPECT_EQ(messageOf([] { Plain second; }), "VxSingleton error : constructor");
    EXPECT_EQ(Plain::getSingletonPtr(), first.get());
    first.reset();
    EXPECT_FALSE(Plain::exists());
}

TEST(VxSingleton, classCanRegisterAgainAfterItsInstanceWasDestroyed)
{
    {
        Plain one;
        EXPECT_EQ(&Plain::getSingleton(), &one);
    }
    Plain two;
    EXPECT_EQ(Plain::getSingletonPtr(), &two);
}

TEST(VxSingleton, registersCompleteObjectWhenBaseIsNotFirst)
{
    SecondBase object;
    EXPECT_EQ(SecondBase::getSingletonPtr(), &object);
    EXPECT_EQ(SecondBase::getSingleton().own, 3);
    EXPECT_EQ(SecondBase::getSingleton().payload, 7);
}
