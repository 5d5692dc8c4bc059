// The default skin's show/hide choices are persistent: hidden in one instance's editor, a curve
// stays hidden in the instance that the host restores from its saved state.
#include "DefaultSkin/DefaultSkinTestSupport.h"

#include "Orvik/DataModel/GUIWidgets/InvisibleParamButton.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using DefaultSkinTest::CEditedFilter;

// The filter's state as the host saves it in its project.
std::vector<BYTE> SaveState(CEditedFilter& edited) {
    IPersistStream* persist = nullptr;
    if (FAILED(edited.Filter().NonDelegatingQueryInterface(IID_IPersistStream, reinterpret_cast<void**>(&persist))))
        return {};
    IStream* stream = SHCreateMemStream(nullptr, 0);
    std::vector<BYTE> bytes;
    if (SUCCEEDED(persist->Save(stream, TRUE))) {
        STATSTG statistics{};
        stream->Stat(&statistics, STATFLAG_NONAME);
        bytes.resize(static_cast<std::size_t>(statistics.cbSize.QuadPart));
        LARGE_INTEGER start{};
        stream->Seek(start, STREAM_SEEK_SET, nullptr);
        ULONG read = 0;
        stream->Read(bytes.data(), static_cast<ULONG>(bytes.size()), &read);
    }
    stream->Release();
    persist->Release();
    return bytes;
}

HRESULT LoadState(CEditedFilter& edited, const std::vector<BYTE>& bytes) {
    IPersistStream* persist = nullptr;
    if (FAILED(edited.Filter().NonDelegatingQueryInterface(IID_IPersistStream, reinterpret_cast<void**>(&persist))))
        return E_NOINTERFACE;
    IStream* stream = SHCreateMemStream(bytes.data(), static_cast<UINT>(bytes.size()));
    const HRESULT result = persist->Load(stream);
    stream->Release();
    persist->Release();
    return result;
}

TEST(DefaultSkinStateTest, AHiddenCurveStaysHiddenInTheRestoredInstance) {
    std::vector<BYTE> state;
    {
        CEditedFilter saved;
        ASSERT_TRUE(saved.IsOpen());
        auto* button = saved.ControlOf<Orvik::DataModel::GUIWidgets::CGUIInvisibleParamButton>("c5.visible");
        ASSERT_NE(nullptr, button);
        CEditedFilter::Click(*button);
        CEditedFilter::Settle(60);
        ASSERT_EQ(0.0f, saved.SkinObjects().FindParam("c5.visible")->GetValue());
        state = SaveState(saved);
        ASSERT_FALSE(state.empty());
    }
    CEditedFilter restored;
    ASSERT_TRUE(restored.IsOpen());
    ASSERT_EQ(1.0f, restored.SkinObjects().FindParam("c5.visible")->GetValue());
    ASSERT_EQ(S_OK, LoadState(restored, state));
    CEditedFilter::Settle(60);
    EXPECT_EQ(0.0f, restored.SkinObjects().FindParam("c5.visible")->GetValue());
    EXPECT_EQ(1.0f, restored.SkinObjects().FindParam("c4.visible")->GetValue());
}

} // namespace
