/*
 * Each entry pairs a manager's address with its destroy action, and a release takes the entry out
 * of the list before running that action, so a destructor may itself release other entries.
 */
#include "core/ManagerStack.h"

#include <algorithm>
#include <utility>

void ManagerStack::join(const void* manager, std::function<void()> destroy)
{
    try
    {
        entries.push_back(Entry{manager, destroy});
    }
    catch (...)
    {
        // The manager never joined the list, so it is freed here and the error passes on.
        destroy();
        throw;
    }
}

void ManagerStack::releaseAddress(const void* manager)
{
    if (manager == nullptr)
        return;
    auto it = std::find_if(entries.begin(), entries.end(), [manager](const Entry& e) { return e.manager == manager; });
    if (it == entries.end())
        return;
    // Out of the list before its destructor runs, which may itself release others.
    std::function<void()> destroy = std::move(it->destroy);
    entries.erase(it);
    destroy();
}

void ManagerStack::releaseAll()
{
    while (!entries.empty())
    {
        std::function<void()> destroy = std::move(entries.back().destroy);
        entries.pop_back();
        destroy();
    }
}
