// The iterator over the child windows of a native widget, in z-order from the top, each seen as a
// widget (foreign windows through their adapters). It reads the live windows at every step.
#pragma once

#include "Orvik/GUI/ObjectInterfaces.h"

namespace Orvik::GUI {

class CWidgetIterator : public virtual Containers::IIterator<IWidget> {
public:
    // The parent must outlive the iterator.
    explicit CWidgetIterator(IWidget& parent) : m_parent(&parent) {}

    bool IsDone() const override { return m_current == nullptr; }
    void MoveToEnd() override { m_current = nullptr; }
    // The topmost child window.
    void First() override;
    // The child below the current one.
    void Next() override;
    const IWidget* GetCurrent() const override { return m_current; }
    IWidget* GetCurrent() override { return m_current; }

    // The bottom child window; returns it.
    IWidget* Last();
    // The child above the current one.
    void Previous();

private:
    void Step(UINT direction);

    IWidget* m_parent;            // not owned
    IWidget* m_current = nullptr; // null when done
};

} // namespace Orvik::GUI
