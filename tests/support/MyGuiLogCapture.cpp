#include "support/MyGuiLogCapture.h"

#include <MyGUI_ILogListener.h>
#include <MyGUI_LogManager.h>
#include <MyGUI_LogSource.h>

#include <memory>
#include <stdexcept>

namespace
{
    MyGuiLogCapture* activeCapture = nullptr;

    /// Forwards MyGUI's log lines to the capture that is active, if any.
    class Forwarder : public MyGUI::ILogListener
    {
    public:
        void log(const std::string& section, MyGUI::LogLevel level, const struct tm*, const std::string& message,
                 const char*, int) override
        {
            if (activeCapture == nullptr || level < MyGUI::LogLevel::Warning)
                return;
            activeCapture->record(level.print() + " | " + section + " | " + message);
        }
    };

    Forwarder forwarder;
    const MyGUI::LogManager* attachedTo = nullptr;
    // MyGUI's log keeps the sources it is given until it goes away and never frees them; this one is freed
    // once a newer log has one (the log it was given to is gone by then) or when the program ends.
    std::unique_ptr<MyGUI::LogSource> source;

    void attach()
    {
        MyGUI::LogManager* log = MyGUI::LogManager::getInstancePtr();
        if (log == nullptr)
            throw std::logic_error("MyGuiLogCapture needs the GUI (and so MyGUI's log) to exist");
        if (log == attachedTo)
            return;
        auto fresh = std::make_unique<MyGUI::LogSource>();
        fresh->addLogListener(&forwarder);
        log->addLogSource(fresh.get());
        source = std::move(fresh);
        attachedTo = log;
    }
}

MyGuiLogCapture::MyGuiLogCapture()
{
    attach();
    activeCapture = this;
}

MyGuiLogCapture::~MyGuiLogCapture()
{
    if (activeCapture == this)
        activeCapture = nullptr;
}

void MyGuiLogCapture::logReplaced()
{
    attachedTo = nullptr;
}
