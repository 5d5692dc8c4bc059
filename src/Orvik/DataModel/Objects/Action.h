// Actions: commands that the user triggers from a widget or a menu, with a description and an
// enabled state. A disabled action ignores every request.
#pragma once

#include "Orvik/Core/Command.h"
#include "Orvik/Core/Enable.h"
#include "Orvik/Core/Ownership.h"
#include "Orvik/DataModel/Objects/ActionInfo.h"

namespace Orvik::DataModel::Objects {

class IConstAction : public virtual Core::IConstEnable, public virtual Core::ICommand {
public:
    static constexpr const char* InterfaceId = "{4C631B07-8FDD-4987-9124-736B79C0F3E0}";

    virtual const IConstActionInfo& GetInfo() const = 0;
};

class IAction : public virtual IConstAction, public virtual Core::IEnable {};

class CAction : public virtual IAction {
public:
    // The command may be null (the action then executes to nothing). Enabled, unnamed, no picture.
    CAction(Core::ICommand* command, bool takeOwnership);
    CAction(const CAction&) = delete;
    CAction& operator=(const CAction&) = delete;
    ~CAction() override = default; // the event, then an owned command, then the description

    // The creator names the action and gives it a picture through this.
    IActionInfo& GetWritableInfo() { return m_info; }

    const IConstActionInfo& GetInfo() const override { return m_info; }
    bool IsEnabled() const override { return m_enabled; }
    Core::IEventProvider& GetEnabledChangedEvent() override { return m_enabledChangedEvent; }
    // Fires only on a change.
    void SetEnabled(bool enabled) override;
    // Runs the command synchronously when enabled.
    void Execute() override;

private:
    CActionInfo m_info;
    Core::TOwnership<Core::ICommand> m_command;
    Core::CEventProvider m_enabledChangedEvent;
    bool m_enabled = true;
};

} // namespace Orvik::DataModel::Objects
