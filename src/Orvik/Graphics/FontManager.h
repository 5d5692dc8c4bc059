// Fonts that borrow their GDI handle from the process-wide font manager, so that equal
// descriptions share one GDI font, and the default GUI font.
#pragma once

#include "Orvik/Core/Command.h"
#include "Orvik/Graphics/FontDescription.h"
#include "Orvik/Graphics/SharedGdiHandle.h"

#include <cstdint>
#include <memory>
#include <unordered_map>

namespace Orvik::Graphics {

// The hash of a face name: h = 5 x h + c over its signed bytes, unsigned 32-bit.
std::uint32_t HashName(const char* name);

// A map from descriptions to reference-counted GDI fonts. An entry exists exactly while some
// shared font holds a reference to it. User-interface thread only.
class CFontManager {
public:
    CFontManager() = default;
    CFontManager(const CFontManager&) = delete;
    CFontManager& operator=(const CFontManager&) = delete;
    // Deletes the fonts of the entries still held.
    virtual ~CFontManager();

    // The process-wide manager, made on first use and destroyed at process exit.
    static CFontManager& GetInstance();

    // One reference to the font of an equal description, made when there is none.
    virtual HFONT GetFont(const IFontDescription& description);
    // Gives back one reference; the font is deleted with the last. Nothing for an unknown
    // description.
    virtual void ReleaseFont(const IFontDescription& description);

    int GetEntryCount() const { return static_cast<int>(m_fonts.size()); }
    // The references held to the entry of the description, 0 when there is none.
    int GetReferenceCount(const IFontDescription& description) const;

private:
    struct CHash {
        std::size_t operator()(const CFontDescription& description) const { return HashName(description.GetName()); }
    };
    struct CEquals {
        bool operator()(const CFontDescription& a, const CFontDescription& b) const { return IsSameDescription(a, b); }
    };
    using CFontMap = std::unordered_map<CFontDescription, CSharedDataRecord*, CHash, CEquals>;

    CFontMap::const_iterator Find(const IFontDescription& description) const;

    CFontMap m_fonts;
};

// A font whose handle is the manager's entry for its description, renewed lazily after a change.
class CSharedFont : public CFontDescription, public IFont {
public:
    // The description and manager; no handle yet.
    CSharedFont(const CSharedFont& other);
    CSharedFont(CFontManager* manager, const IFontDescription& description);
    // The default description.
    explicit CSharedFont(CFontManager* manager);
    CSharedFont& operator=(const CSharedFont&) = delete;
    // Gives back the reference it holds.
    ~CSharedFont() override;

    using CFontDescription::Assign;
    virtual void Assign(const CSharedFont& source) { CFontDescription::Assign(&source); }

    IFont* CreateCopy() const override;
    // The first call after a change gives back the reference taken for the earlier description
    // and borrows the entry of the current one.
    HFONT GetHandle() override;
    HFONT GetHandle() const override;

private:
    void SetRenew() { m_renew = true; }
    void ReleaseHeld() const;

    CFontManager* m_manager;
    mutable HFONT m_handle = nullptr;
    mutable bool m_renew = true;
    // The description in force when the handle was borrowed: the reference to give back.
    mutable std::unique_ptr<CFontDescription> m_heldDescription;
    Core::TCommand<CSharedFont> m_renewListener{this, &CSharedFont::SetRenew};
};

// The default font of every text: the stock DEFAULT_GUI_FONT's description, shared through the
// manager (made first, so it outlives the font). Callers copy it rather than change it.
IFont* GetDefaultFont();
// The same font as a description.
IFontDescription* GetDefaultFontDescription();

} // namespace Orvik::Graphics
