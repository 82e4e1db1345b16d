#pragma once

#include <cstddef>
#include <functional>
#include <vector>

/// The managers an owner made, freed newest first, so a manager goes before those it was built on.
///
/// A manager may join with the pointer through which its owner reaches it: the pointer is set when it joins
/// and cleared just before it is deleted (code that still runs during its destructor finds it gone). The owner
/// may also destroy one out of turn where its teardown fixes an order of its own.
class ManagerStack
{
public:
    ManagerStack() = default;
    ~ManagerStack() { releaseAll(); }

    ManagerStack(const ManagerStack&) = delete;
    ManagerStack& operator=(const ManagerStack&) = delete;

    /// `manager` joins on top and `slot` points to it until it is freed. If joining fails, it is freed at once.
    template <class T>
    T* push(T*& slot, T* manager)
    {
        slot = manager;
        T** where = &slot;
        join(manager, [where] {
            T* going = *where;
            *where = nullptr;
            delete going;
        });
        return manager;
    }

    /// A manager reached through its singleton accessor alone.
    template <class T>
    T* push(T* manager)
    {
        join(manager, [manager] { delete manager; });
        return manager;
    }

    /// Frees `manager` now when it is here; does nothing for null or a manager that is not.
    template <class T>
    void release(T* manager)
    {
        releaseAddress(static_cast<const void*>(manager));
    }

    /// Frees every manager, newest first.
    void releaseAll();

    std::size_t size() const { return entries.size(); }
    bool empty() const { return entries.empty(); }

private:
    struct Entry
    {
        const void* manager;
        std::function<void()> destroy;
    };

    void join(const void* manager, std::function<void()> destroy);
    void releaseAddress(const void* manager);

    std::vector<Entry> entries;
};
