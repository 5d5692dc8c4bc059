// The push button that Return presses in a window: the manager follows the keyboard focus among the
// buttons it knows, giving the default look to the one whose focus changed last.
#pragma once

#include "Orvik/Core/Command.h"
#include "Orvik/Core/EventProvider.h"

#include <list>

namespace Orvik::GUI {

class IButton;

class CDefaultButtonManager {
public:
    // Makes its button the default one whenever the button's focus changes.
    class CButtonFocusCommand : public Core::ICommand {
    public:
        CButtonFocusCommand(CDefaultButtonManager& manager, IButton& button) : m_manager(&manager), m_button(&button) {}
        void Execute() override;

    private:
        CDefaultButtonManager* m_manager; // not owned
        IButton* m_button;                // not owned
    };

    CDefaultButtonManager() = default;
    CDefaultButtonManager(const CDefaultButtonManager&) = delete;
    CDefaultButtonManager& operator=(const CDefaultButtonManager&) = delete;
    virtual ~CDefaultButtonManager();

    // May be null.
    IButton* GetCurrentButton() const { return m_current; }
    // Null forgets the current button and changes no look. Otherwise the button is registered
    // when it is new; the current button (even the same one) loses the default look and the given
    // one gets it and becomes current.
    void SetDefaultButton(IButton* button);
    // Registers the button: its focus changes make it the default one. A framework button that is
    // deleted leaves the list and stops being the current button.
    void AddButton(IButton* button);
    // Forgets every registered button and deletes their commands; the current button stays.
    void Clear();

private:
    class CButtonDeletedCommand;
    struct SEntry {
        IButton* button;                    // not owned
        Core::IEventProvider* focusEvent;   // the button's, read at registration
        Core::ICommand* focusCommand;       // owned
        Core::IEventProvider* deletedEvent; // the button's widget root's; null for another kind
        Core::ICommand* deletedCommand;     // owned; null without a deleted event
    };

    void ForgetButton(IButton* button);
    static void ReleaseEntry(SEntry& entry);

    IButton* m_current = nullptr; // not owned
    std::list<SEntry> m_buttons;
};

} // namespace Orvik::GUI
