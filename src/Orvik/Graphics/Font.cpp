// A font that owns its GDI handle.
#include "Orvik/Graphics/Font.h"

#include "Orvik/Graphics/FontManager.h"

namespace Orvik::Graphics {

// The description is the master and the handle follows it: a change sets m_renew through the
// listener, and the next GetHandle deletes the old handle and creates another. A handle obtained
// earlier must therefore not be used after a change.
CFont::CFont() : CFontDescription(*GetDefaultFont()) { GetChangedEvent().AddListener(m_renewListener); }

CFont::CFont(const CFont& other) : CFontDescription(other), IFont() { GetChangedEvent().AddListener(m_renewListener); }

CFont::CFont(const IFontDescription& description) : CFontDescription(description) {
    GetChangedEvent().AddListener(m_renewListener);
}

CFont::CFont(HFONT font) {
    m_renew = false;
    AttachHandle(font);
    GetChangedEvent().AddListener(m_renewListener);
}

CFont::~CFont() {
    DeleteHandle();
    GetChangedEvent().RemoveListener(&m_renewListener);
}

void CFont::DeleteHandle() const {
    if (m_handle != nullptr)
        DeleteObject(m_handle);
    m_handle = nullptr;
}

void CFont::AttachHandle(HFONT font) {
    DeleteHandle();
    m_handle = font;
    if (font != nullptr)
        ReadFontDescription(font, *this);
    else
        ResetToDefaults();
    // Reading the description can notify the listener and set m_renew; without this reset the
    // adopted handle would be deleted and made again.
    m_renew = false;
}

HFONT CFont::DetachHandle() {
    HFONT font = GetHandle();
    // m_renew stays false, so GetHandle returns null until the description changes.
    m_handle = nullptr;
    return font;
}

IFont* CFont::CreateCopy() const { return new CFont(*this); }

HFONT CFont::GetHandle() { return static_cast<const CFont*>(this)->GetHandle(); }

HFONT CFont::GetHandle() const {
    if (m_renew) {
        DeleteHandle();
        m_handle = CreateFontHandle(*this);
        m_renew = false;
    }
    return m_handle;
}

} // namespace Orvik::Graphics
