// The font manager, shared fonts and the default GUI font.
#include "Orvik/Graphics/FontManager.h"

#include "Orvik/CoreUtilities/CharHash.h"

namespace Orvik::Graphics {

// Lends GDI fonts so that equal descriptions share one handle, counted per entry in the manager's
// map. A shared font borrows on the first GetHandle and only marks itself stale when its
// description changes; the next GetHandle gives the old reference back and borrows again. Entries
// are found by value, so a reference must be returned under the description it was taken with,
// which is why the font keeps a private copy of it. The default font is one such shared font,
// built from the stock GUI font.
std::uint32_t HashName(const char* name) { return CoreUtilities::HashText(name); }

CFontManager::~CFontManager() {
    CFontMap fonts;
    fonts.swap(m_fonts);
    // The count is read once, before the loop, because the record no longer exists after its last
    // release; a count of 3 means three releases.
    for (auto& entry : fonts)
        for (int count = entry.second->GetReferenceCount(); count > 0; --count)
            entry.second->Release(); // the last release deletes the font and the record
}

CFontManager& CFontManager::GetInstance() {
    static CFontManager manager;
    return manager;
}

CFontManager::CFontMap::const_iterator CFontManager::Find(const IFontDescription& description) const {
    // The key type is the concrete description; a copy compares and hashes the same.
    return m_fonts.find(CFontDescription(description));
}

HFONT CFontManager::GetFont(const IFontDescription& description) {
    if (const auto found = Find(description); found != m_fonts.end()) {
        found->second->AddReference();
        return static_cast<HFONT>(found->second->GetData());
    }
    HFONT font = CreateFontHandle(description);
    m_fonts.emplace(CFontDescription(description), CSharedDataRecord::CreateRecord(font));
    return font;
}

void CFontManager::ReleaseFont(const IFontDescription& description) {
    const auto found = Find(description);
    if (found == m_fonts.end())
        return;
    CSharedDataRecord* record = found->second;
    // The entry goes before the last release, which deletes the record; otherwise the map would
    // keep a dangling pointer. The record pointer is copied out first because erasing invalidates
    // the iterator.
    if (record->GetReferenceCount() == 1)
        m_fonts.erase(found);
    record->Release();
}

int CFontManager::GetReferenceCount(const IFontDescription& description) const {
    const auto found = Find(description);
    return found != m_fonts.end() ? found->second->GetReferenceCount() : 0;
}

// Neither the handle nor the held description is copied, so the copy takes a reference of its own
// at its first GetHandle.
CSharedFont::CSharedFont(const CSharedFont& other) : CFontDescription(other), IFont(), m_manager(other.m_manager) {
    GetChangedEvent().AddListener(m_renewListener);
}

CSharedFont::CSharedFont(CFontManager* manager, const IFontDescription& description)
    : CFontDescription(description), m_manager(manager) {
    GetChangedEvent().AddListener(m_renewListener);
}

CSharedFont::CSharedFont(CFontManager* manager) : m_manager(manager) { GetChangedEvent().AddListener(m_renewListener); }

CSharedFont::~CSharedFont() {
    ReleaseHeld();
    // The listener is a member of this class and dies before the base's event, so it has to be
    // unregistered here.
    GetChangedEvent().RemoveListener(&m_renewListener);
}

void CSharedFont::ReleaseHeld() const {
    if (m_heldDescription != nullptr && m_manager != nullptr)
        m_manager->ReleaseFont(*m_heldDescription);
    m_heldDescription.reset();
    m_handle = nullptr;
}

IFont* CSharedFont::CreateCopy() const { return new CSharedFont(*this); }

// The cast picks the const overload; without it this method would call itself.
HFONT CSharedFont::GetHandle() { return static_cast<const CSharedFont*>(this)->GetHandle(); }

HFONT CSharedFont::GetHandle() const {
    if (!m_renew)
        return m_handle;
    // Releasing comes first, so a sole holder whose height went 12, 14, 12 has its font deleted
    // and made anew: handles from earlier calls must not be kept across a change.
    ReleaseHeld();
    if (m_manager != nullptr) {
        m_handle = m_manager->GetFont(*this);
        m_heldDescription = std::make_unique<CFontDescription>(*this);
    }
    m_renew = false;
    return m_handle;
}

namespace {

CFontDescription ReadStockGuiFont() {
    CFontDescription description;
    ReadFontDescription(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)), description);
    return description;
}

CSharedFont& GetDefaultSharedFont() {
    // The manager first, so that it is destroyed after the font.
    static CFontManager& manager = CFontManager::GetInstance();
    static CSharedFont font(&manager, ReadStockGuiFont());
    // Borrowing at once, and only once, puts a reference on the default entry before any caller
    // copies the font.
    static const HFONT handle = font.GetHandle();
    (void)handle;
    return font;
}

} // namespace

IFont* GetDefaultFont() { return &GetDefaultSharedFont(); }

IFontDescription* GetDefaultFontDescription() { return &GetDefaultSharedFont(); }

} // namespace Orvik::Graphics
