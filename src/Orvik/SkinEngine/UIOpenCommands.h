// The open commands of the skin UI reader: one per widget or tooltip window of the skin, queued when
// its element opens and run after the link phase, so that native windows are created parents first
// and stacked in document order. A command owns nothing; deleting one that never ran creates nothing.
#pragma once

#include "Orvik/Core/Command.h"
#include "Orvik/GUI/LightWidgetInterfaces.h"
#include "Orvik/GUI/ObjectInterfaces.h"

#include <type_traits>

namespace Orvik::SkinEngine {

// The two kinds of container a skin element opens in: a native widget, whose window becomes the
// parent window, or a window-less widget, whose host window does and whose place the new window
// takes. Whether the window could be created is the created object's business: nothing reports it.
inline void CreateInContainer(GUI::IChildCreate& child, GUI::IWidget& parent) { child.Create(parent); }
inline void CreateInContainer(GUI::IChildCreate& child, GUI::ILightWidget& parent) {
    child.CreateInLightWidget(parent);
}

template <class Parent>
inline constexpr bool kIsSkinContainer =
    std::is_same_v<Parent, GUI::IWidget> || std::is_same_v<Parent, GUI::ILightWidget>;

// An open command that remembers another widget of the skin. That widget's own command leaves the
// list when the widget is about to go (a collection item removed before the list runs): every
// command left is then told, and forgets it.
class ISkinOpenCommandPlacement {
public:
    virtual void ForgetWidget(const GUI::IChildCreate* key) = 0;
    virtual ~ISkinOpenCommandPlacement() = default;
};

// Creates a native widget in its container, then stacks its window just above the native widget
// that the reader completed last (without moving, sizing or activating it), so that siblings
// overlap in document order whatever the platform does with a new window. A null previous widget
// leaves the window where creation put it.
template <class Parent>
class TOpenWidgetCommand : public virtual Core::ICommand, public virtual ISkinOpenCommandPlacement {
    static_assert(kIsSkinContainer<Parent>, "a widget opens in a native or a window-less container");

public:
    // None of the three is owned; previous may be null.
    TOpenWidgetCommand(GUI::ICreatableWidget* widget, Parent* parent, GUI::IWidget* previous)
        : m_widget(widget), m_parent(parent), m_previous(previous),
          m_previousKey(dynamic_cast<GUI::IChildCreate*>(previous)) {}

    void Execute() override {
        CreateInContainer(*m_widget, *m_parent);
        m_widget->PlaceAbove(m_previous);
    }

    // The previous widget is going: the command then only creates.
    void ForgetWidget(const GUI::IChildCreate* key) override {
        if (key != nullptr && key == m_previousKey) {
            m_previous = nullptr;
            m_previousKey = nullptr;
        }
    }

private:
    GUI::ICreatableWidget* m_widget;
    Parent* m_parent;
    GUI::IWidget* m_previous;
    const GUI::IChildCreate* m_previousKey; // the previous widget as the list knows it
};

// Creates a window (a tooltip) owned by its container's window, and nothing else.
template <class Parent> class TOpenWindowCommand : public virtual Core::ICommand {
    static_assert(kIsSkinContainer<Parent>, "a window opens in a native or a window-less container");

public:
    // Neither is owned.
    TOpenWindowCommand(GUI::IChildCreate* window, Parent* parent) : m_window(window), m_parent(parent) {}

    void Execute() override { CreateInContainer(*m_window, *m_parent); }

private:
    GUI::IChildCreate* m_window;
    Parent* m_parent;
};

} // namespace Orvik::SkinEngine
