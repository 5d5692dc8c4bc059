// How one child is placed inside its layout group: alignments across its slot, fixed positions,
// width and height as fractions of the group, and its share of a row's or column's free space.
// The group keeps its own copy per child and re-lays itself out whenever that copy changes.
#pragma once

#include "Orvik/Core/Align.h"
#include "Orvik/Core/EventProvider.h"

namespace Orvik::Layout {

class ILayoutOptions {
public:
    virtual void SetVerticalAlignment(Core::Align::EVAlign alignment) = 0;
    virtual void SetHorizontalAlignment(Core::Align::EHAlign alignment) = 0;
    // Fixed x, relative to the group's origin. The first call always marks the position as set.
    virtual void SetHorizontalPosition(int position) = 0;
    virtual void SetVerticalPosition(int position) = 0;
    // Below 0: the child keeps its natural width; 0 or more: this fraction of the group's inner
    // width. NaN counts as below 0.
    virtual void SetWidth(float fraction) = 0;
    virtual void SetHeight(float fraction) = 0;
    // Share of the free space of a row (width) or column (height).
    virtual void SetFlex(float flex) = 0;
    virtual Core::Align::EVAlign GetVerticalAlignment() const = 0;
    virtual Core::Align::EHAlign GetHorizontalAlignment() const = 0;
    virtual int GetHorizontalPosition() const = 0;
    virtual int GetVerticalPosition() const = 0;
    virtual float GetWidth() const = 0;
    virtual float GetHeight() const = 0;
    virtual float GetFlex() const = 0;
    // Raised by every setter that changes a value.
    virtual Core::IEventProvider& GetChangedEvent() = 0;
    virtual ~ILayoutOptions() = default;
};

// Starts centred, without fixed positions, at the natural size and without flex.
class CLayoutOptions : public virtual ILayoutOptions {
public:
    CLayoutOptions() = default;
    // Copies the values; the copy has an event of its own, without listeners.
    CLayoutOptions(const CLayoutOptions& other);
    CLayoutOptions& operator=(const CLayoutOptions&) = delete;

    void SetVerticalAlignment(Core::Align::EVAlign alignment) override;
    void SetHorizontalAlignment(Core::Align::EHAlign alignment) override;
    // An equal value is ignored only once the position is set.
    void SetHorizontalPosition(int position) override;
    void SetVerticalPosition(int position) override;
    void SetWidth(float fraction) override;
    void SetHeight(float fraction) override;
    void SetFlex(float flex) override;
    Core::Align::EVAlign GetVerticalAlignment() const override { return m_verticalAlignment; }
    Core::Align::EHAlign GetHorizontalAlignment() const override { return m_horizontalAlignment; }
    int GetHorizontalPosition() const override { return m_horizontalPosition; }
    int GetVerticalPosition() const override { return m_verticalPosition; }
    float GetWidth() const override { return m_width; }
    float GetHeight() const override { return m_height; }
    float GetFlex() const override { return m_flex; }
    Core::IEventProvider& GetChangedEvent() override { return m_changedEvent; }

    // Whether a fixed position was ever given; never cleared.
    bool IsHorizontalPositionSet() const { return m_horizontalPositionSet; }
    bool IsVerticalPositionSet() const { return m_verticalPositionSet; }
    // A fraction of the group's inner size is given (the value is 0 or more).
    bool HasWidthFraction() const { return m_width >= 0.0f; }
    bool HasHeightFraction() const { return m_height >= 0.0f; }

private:
    Core::Align::EHAlign m_horizontalAlignment = Core::Align::kHCentre;
    Core::Align::EVAlign m_verticalAlignment = Core::Align::kVCentre;
    int m_horizontalPosition = 0;
    int m_verticalPosition = 0;
    bool m_horizontalPositionSet = false;
    bool m_verticalPositionSet = false;
    float m_width = -1.0f;
    float m_height = -1.0f;
    float m_flex = 0.0f;
    Core::CEventProvider m_changedEvent;
};

} // namespace Orvik::Layout
