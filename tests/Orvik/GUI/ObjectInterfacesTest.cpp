// Compile-time checks of the GUI interfaces: every one can delete its object, and an object that
// implements several of them carries each shared base once.
#include "Orvik/GUI/ObjectInterfaces.h"
#include "Orvik/GUI/EventTargets.h"

#include <gtest/gtest.h>

#include <type_traits>

using namespace Orvik::GUI;

namespace {

template <class... Interfaces>
constexpr bool kAllDeleteThroughThemselves = (std::has_virtual_destructor_v<Interfaces> && ...);

static_assert(kAllDeleteThroughThemselves<IObject, IWidgetBase, ISystemObject, IWidget, IChildCreate, ICreatableWidget,
                                          IWindowProc, IWindow, ICreatableWindow, IObjectAdapter, IButton>);
static_assert(kAllDeleteThroughThemselves<IEvent, INativeEvent, IPositionEvent, ISizeEvent, IEnableEvent, IKeyEvent,
                                          IMouseEvent, IMouseWheelEvent, IHotKeyEvent, IWindowCreateEvent>);
static_assert(kAllDeleteThroughThemselves<IWidgetBaseEventsTarget, IWidgetEventsTarget, IMouseTarget, IKeyboardTarget>);

// A push button that can create its window, beside a window: a conversion to a base reached along
// several paths compiles only when that base is inherited virtually everywhere.
class CEveryInterface : public virtual ICreatableWidget,
                        public virtual IButton,
                        public virtual ICreatableWindow,
                        public virtual IWindowProc,
                        public virtual IObjectAdapter {};

template <class Base> constexpr bool kIsOneBase = std::is_convertible_v<CEveryInterface*, Base*>;

static_assert(kIsOneBase<Orvik::Core::IConstEnable> && kIsOneBase<Orvik::Core::IEnable>);
static_assert(kIsOneBase<Orvik::Graphics::IConst2DSize> && kIsOneBase<Orvik::Graphics::I2DSize>);
static_assert(kIsOneBase<IObject> && kIsOneBase<IWidgetBase> && kIsOneBase<ISystemObject>);
static_assert(kIsOneBase<IWidget> && kIsOneBase<IChildCreate>);

class CEveryEvent : public virtual IMouseEvent,
                    public virtual IKeyEvent,
                    public virtual IMouseWheelEvent,
                    public virtual INativeEvent,
                    public virtual ISizeEvent {};
static_assert(std::is_convertible_v<CEveryEvent*, IEvent*> && std::is_convertible_v<CEveryEvent*, IPositionEvent*>);

class CEveryTarget : public virtual IWidgetEventsTarget, public virtual IWidgetBaseEventsTarget {};
static_assert(std::is_convertible_v<CEveryTarget*, IWidgetBaseEventsTarget*>);

TEST(ObjectInterfaces, ShareTheirBasesAndDeleteThroughAnyOfThem) { SUCCEED() << "checked when this file compiles"; }

} // namespace
