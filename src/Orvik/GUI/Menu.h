// Menus of the toolkit over Win32 menus: the editor's pop-up menu, the skin's drop-down buttons and
// the submenus attached to them. Items are texts, separators, submenus or actions of the data model,
// which run when chosen and grey their item while they are disabled.
//
// Items are only appended (at position = item count, identifier = item count + 1) and only removed
// all together, so an item's position never changes while it exists; every operation addresses items
// by position, and a chosen item is reported by its position within the menu that holds it.
// Everything runs on the user-interface thread, usually within the one handler that opens the menu.
#pragma once

#include "Orvik/Core/2DGeometry.h"
#include "Orvik/Core/CharString.h"
#include "Orvik/Core/Command.h"
#include "Orvik/Core/Ownership.h"
#include "Orvik/DataModel/Objects/Action.h"
#include "Platform/Win32.h"

#include <cstdint>

namespace Orvik::GUI {

class IWidget;

class IMenu {
public:
    // "" for a menu without title.
    virtual const char* GetTitle() const = 0;
    // A null text gives an item without text. The add operations answer whether the item is in the
    // menu; callers may ignore it.
    virtual bool AddTextItem(const char* text) = 0;
    // Named after the action's description; greyed while the action is disabled. With owned, the
    // menu deletes the action with the item (also when the item could not be added); otherwise the
    // action must outlive the item.
    virtual bool AddActionItem(DataModel::Objects::IConstAction* action, bool owned) = 0;
    virtual bool AddSeparator() = 0;
    // Named after the submenu's title. Ownership as for actions: a submenu that is not owned must
    // outlive the item, and keeps its own items when the item goes.
    virtual bool AddSubMenu(IMenu* submenu, bool owned) = 0;
    // Last to first; with clearSubmenus, each submenu is emptied (recursively) before its item goes.
    virtual void RemoveAllItems(bool clearSubmenus) = 0;
    virtual bool SetItemChecked(int position, bool checked) = 0;
    virtual HMENU GetHandle() const = 0;
    virtual ~IMenu() = default;
};

// The menu behind both kinds: the handle, the title and the records of action and submenu items.
class CMenuBase : public virtual IMenu {
public:
    CMenuBase(const CMenuBase&) = delete;
    CMenuBase& operator=(const CMenuBase&) = delete;
    // Removes every item last to first (deleting owned actions and submenus, not emptying the
    // submenus that survive), then destroys the menu.
    ~CMenuBase() override;

    const char* GetTitle() const override { return m_title.GetText(); }
    bool AddTextItem(const char* text) override;
    bool AddActionItem(DataModel::Objects::IConstAction* action, bool owned) override;
    bool AddSeparator() override;
    bool AddSubMenu(IMenu* submenu, bool owned) override;
    void RemoveAllItems(bool clearSubmenus) override;
    bool SetItemChecked(int position, bool checked) override;
    HMENU GetHandle() const override { return m_menu; }

    // Greys (and disables) or restores the item at the position.
    bool SetItemEnabled(int position, bool enabled);

    // The record kept as the item data of every action and submenu item. It follows its action's
    // enabled state for as long as it exists and deletes what it owns when it goes.
    class CItemData {
    public:
        // 'ItmD' read as a little-endian integer: marks the records of this kind among item data.
        static constexpr std::uint32_t kTag = 0x49746D44;

        CItemData(DataModel::Objects::IConstAction* action, IMenu* submenu, bool owned, int index, CMenuBase& menu);
        CItemData(const CItemData&) = delete;
        CItemData& operator=(const CItemData&) = delete;
        // Stops following the action, then deletes the action and the submenu when owned.
        ~CItemData();

        std::uint32_t GetTag() const { return m_tag; }
        DataModel::Objects::IConstAction* GetAction() const { return m_action.GetObject(); }
        IMenu* GetSubMenu() const { return m_submenu.GetObject(); }
        int GetIndex() const { return m_index; }

    private:
        void OnActionEnabledChanged();

        std::uint32_t m_tag = kTag;
        Core::TOwnership<DataModel::Objects::IConstAction> m_action;
        Core::TOwnership<IMenu> m_submenu;
        Core::TCommand<CItemData> m_enableListener;
        int m_index;
        CMenuBase& m_menu;
    };

protected:
    // Takes over the made menu and gives it the style that reports a choice by position.
    CMenuBase(HMENU menu, const char* title);

    // The record of the item at the position of `menu`, which must be this menu or a menu reached
    // through the submenu items of this one; null for an item without record and for any other menu,
    // whose item data are never read as records.
    CItemData* FindItemData(HMENU menu, int position) const;

private:
    bool InsertItem(MENUITEMINFOA& item);
    // Appends an action or submenu item with its record; the record goes again when the item
    // could not be added.
    bool InsertItemWithData(MENUITEMINFOA& item, CItemData* data);
    CItemData* ReadItemData(int position) const;
    CItemData* FindItemDataBelow(HMENU menu, int position, int depth) const;
    bool ChangeItemState(int position, UINT bits, bool set);
    void RemoveItems(bool clearSubmenus);

    HMENU m_menu;
    Core::CCharString m_title;
};

// A menu made with CreateMenu, titled "Factory Presets": the plug-in's factory-preset submenu.
class CMenu : public CMenuBase {
public:
    CMenu();
};

// A pop-up menu shown at a screen point for a widget.
class CPopupMenu : public CMenuBase {
public:
    CPopupMenu();

    // Shows the menu for the owner's window until it closes. A chosen action item runs its action
    // once and answers the item's position (within the menu that holds it, a submenu when the item
    // is in one). A dismissed menu answers -1 and sends nothing; any other choice (a text item) is
    // handed to the owner's window procedure as WM_MENUCOMMAND and answers -1.
    virtual int TrackPopup(IWidget& owner, const Core::C2DPoint& screenPoint);
};

} // namespace Orvik::GUI
