// The one way the toolkit dispatches window messages: a table of handlers, one per message and named
// after it, as a SAX content handler is a table of callbacks, instead of a switch on the message.
#pragma once

#include "Orvik/GUI/Events.h"

#include <cstddef>
#include <functional>
#include <utility>

namespace Orvik::GUI {

// One row of a handler table: the message and what handles it, a member function of the widget or
// window (or a plain function for a free-standing step). Tables are constexpr arrays, written inside
// the member function that dispatches so that they may name private handlers:
//
//   static constexpr TMessageHandler<void (CWidget::*)(INativeEvent&)> kHandlers[] = {
//       {WM_SIZE, &CWidget::OnWmSize},
//       {WM_PAINT, &CWidget::OnWmPaint},
//   };
//   if (!CallMessageHandler(kHandlers, event, *this, event))
//       OnOtherMessage(event);
//
// A pre-processing step asks its table instead, for an answer (AskMessageHandler).
//
// Messages that take exactly the same handling may share a row's handler (WM_CTLCOLOREDIT and
// WM_CTLCOLORSTATIC); the table then says so row by row.
template <class Handler> struct TMessageHandler {
    UINT message;
    Handler handle;
};

// The handler the table has for the message, or null; a message listed twice takes its first row.
template <class Handler, std::size_t Count>
constexpr const Handler* FindMessageHandler(const TMessageHandler<Handler> (&table)[Count], UINT message) {
    for (const TMessageHandler<Handler>& row : table) {
        if (row.message == message)
            return &row.handle;
    }
    return nullptr;
}

// Calls the table's handler of the event's message with the arguments (the object first for a
// member function); false when the table has none, and nothing was called.
template <class Handler, std::size_t Count, class... Arguments>
bool CallMessageHandler(const TMessageHandler<Handler> (&table)[Count], const INativeEvent& event,
                        Arguments&&... arguments) {
    const Handler* handle = FindMessageHandler(table, event.GetMessage());
    if (handle == nullptr)
        return false;
    std::invoke(*handle, std::forward<Arguments>(arguments)...);
    return true;
}

// The answer of the table's handler of the event's message, called with the arguments; `unlisted`
// when the table has none.
template <class Handler, std::size_t Count, class Answer, class... Arguments>
Answer AskMessageHandler(const TMessageHandler<Handler> (&table)[Count], const INativeEvent& event, Answer unlisted,
                         Arguments&&... arguments) {
    const Handler* handle = FindMessageHandler(table, event.GetMessage());
    if (handle == nullptr)
        return unlisted;
    return std::invoke(*handle, std::forward<Arguments>(arguments)...);
}

} // namespace Orvik::GUI
