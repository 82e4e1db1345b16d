#include "support/MyGuiLogCapture.h"

#include <MyGUI_ILogListener.h>
#include <MyGUI_LogManager.h>
#include <MyGUI_LogSource.h>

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

    void attach()
    {
        MyGUI::LogManager* log = MyGUI::LogManager::getInstancePtr();
        if (log == nullptr)
            throw std::logic_error("MyGuiLogCapture needs the GUI (and so MyGUI's log) to exist");
        if (log == attachedTo)
            return;
        // MyGUI's log keeps its sources until it goes away and never frees ones it did not make; one small
        // source per log (a new GUISystem makes a new log) is left behind on purpose.
        auto* source = new MyGUI::LogSource();
        source->addLogListener(&forwarder);
        log->addLogSource(source);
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
