// The default-button manager of a window.
#include "Orvik/GUI/DefaultButtonManager.h"

#include "Orvik/GUI/ObjectInterfaces.h"
#include "Orvik/GUI/WidgetRoot.h"

#include <algorithm>

namespace Orvik::GUI {

// Takes a deleted button off the list while its events are still alive, so that neither Clear
// nor Return reaches it afterwards.
class CDefaultButtonManager::CButtonDeletedCommand : public Core::ICommand {
public:
    CButtonDeletedCommand(CDefaultButtonManager& manager, IButton& button) : m_manager(&manager), m_button(&button) {}
    void Execute() override { m_manager->ForgetButton(m_button); }

private:
    CDefaultButtonManager* m_manager; // not owned
    IButton* m_button;                // not owned
};

// A focus event of a listed button moves the default state to that button.
void CDefaultButtonManager::CButtonFocusCommand::Execute() { m_manager->SetDefaultButton(m_button); }

// The commands point back to this manager, so they must leave the buttons' events before it goes.
CDefaultButtonManager::~CDefaultButtonManager() { Clear(); }

void CDefaultButtonManager::SetDefaultButton(IButton* button) {
    if (button == nullptr) {
        m_current = nullptr;
        return;
    }
    // A button already listed is not added again, which would subscribe a second pair of commands
    // to its events.
    const bool known = std::any_of(m_buttons.begin(), m_buttons.end(),
                                   [button](const SEntry& entry) { return entry.button == button; });
    if (!known)
        AddButton(button);
    // The old button is cleared before the new one is set, so passing the current button again
    // still leaves it as the default.
    if (m_current != nullptr)
        m_current->SetDefault(false);
    button->SetDefault(true);
    m_current = button;
}

void CDefaultButtonManager::AddButton(IButton* button) {
    if (button == nullptr)
        return;
    SEntry entry{button, &button->GetFocusChangedEvent(), new CButtonFocusCommand(*this, *button), nullptr, nullptr};
    entry.focusEvent->AddListener(entry.focusCommand);
    // Only a CWidgetRoot offers a deleted event here. For other buttons both deletion fields stay
    // null and ReleaseEntry skips them.
    if (auto* root = dynamic_cast<CWidgetRoot*>(button)) {
        entry.deletedEvent = &root->GetDeletedEvent();
        entry.deletedCommand = entry.deletedEvent->AddListener(new CButtonDeletedCommand(*this, *button));
    }
    m_buttons.push_back(entry);
}

void CDefaultButtonManager::ReleaseEntry(SEntry& entry) {
    entry.focusEvent->ReleaseListener(entry.focusCommand, true);
    if (entry.deletedEvent != nullptr)
        entry.deletedEvent->ReleaseListener(entry.deletedCommand, true);
}

void CDefaultButtonManager::ForgetButton(IButton* button) {
    // Cleared first, so that a later SetDefaultButton does not call SetDefault(false) on a deleted
    // button.
    if (m_current == button)
        m_current = nullptr;
    // AddButton does not check for duplicates, so the loop runs to the end and removes every entry
    // of the button. erase returns the next entry, which is why the iterator advances only when
    // nothing was removed.
    for (auto entry = m_buttons.begin(); entry != m_buttons.end();) {
        if (entry->button != button) {
            ++entry;
            continue;
        }
        ReleaseEntry(*entry);
        entry = m_buttons.erase(entry);
    }
}

void CDefaultButtonManager::Clear() {
    for (SEntry& entry : m_buttons)
        ReleaseEntry(entry);
    m_buttons.clear();
}

} // namespace Orvik::GUI
