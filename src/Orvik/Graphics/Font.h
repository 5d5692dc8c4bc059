// A font that owns its GDI handle, made again lazily after its description changes.
#pragma once

#include "Orvik/Core/Command.h"
#include "Orvik/Graphics/FontDescription.h"

namespace Orvik::Graphics {

class CFont : public CFontDescription, public IFont {
public:
    // The default GUI font's description; no handle yet.
    CFont();
    // The description only; the copy makes its own handle when asked.
    CFont(const CFont& other);
    explicit CFont(const IFontDescription& description);
    // Takes the handle over and reads its description back; the handle is not made again until
    // the description changes.
    explicit CFont(HFONT font);
    CFont& operator=(const CFont&) = delete;
    ~CFont() override;

    using CFontDescription::Assign;
    virtual void Assign(const CFont& source) { CFontDescription::Assign(&source); }
    virtual void Assign(CFont& source) { CFontDescription::Assign(&source); }
    // Deletes the current handle and takes `font` as its own, reading the description from it (the
    // defaults for null).
    virtual void AttachHandle(HFONT font);
    // The handle (made first when needed), forgotten without being deleted.
    virtual HFONT DetachHandle();

    IFont* CreateCopy() const override;
    HFONT GetHandle() override;
    HFONT GetHandle() const override;

private:
    void SetRenew() { m_renew = true; }
    void DeleteHandle() const;

    mutable HFONT m_handle = nullptr;
    mutable bool m_renew = true;
    Core::TCommand<CFont> m_renewListener{this, &CFont::SetRenew};
};

} // namespace Orvik::Graphics
