// Tests of the product definition as the host binding sees it: the class ids, the output refresh
// rate, the product description shared by every instance, and the core and editor creators.
#include "PluginsFilters/ProductDefinition.h"

#include "Orvik/Audio/Plugin/PluginEditor.h"
#include "Orvik/Audio/Plugin/PluginGUI.h"
#include "Orvik/DataModel/Objects/ProductInfo.h"
#include "OrvikExt/DXPlugin/PluginProduct.h"
#include "PluginsFilters/SondrelMulti.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

std::u16string TextOf(const GUID& id) {
    char16_t text[64] = {};
    const int length = StringFromGUID2(id, text, 64);
    return length > 0 ? std::u16string(text) : std::u16string();
}

std::string Text(const char* text) { return text != nullptr ? text : ""; }

const OrvikExt::DXPlugin::IPluginProduct& Product() { return OrvikExt::DXPlugin::GetPluginProduct(); }

} // namespace

TEST(ProductDefinition, ClassIdsAreTheRegisteredOnes) {
    for (int call = 0; call < 2; ++call) {
        SCOPED_TRACE(call);
        EXPECT_EQ(TextOf(Product().GetFilterClassId()), u"{FADF709B-8D70-4709-A3DA-A2ECBF88BF03}");
        EXPECT_EQ(TextOf(Product().GetPropertyPageClassId()), u"{6B19336F-6818-4EC0-A565-0854F0F255E0}");
    }
}

TEST(ProductDefinition, PublishesOutputsFiftyTimesASecond) { EXPECT_EQ(Product().GetOutputRefreshRate(), 50.0); }

TEST(ProductDefinition, DescribesTheProductForThePlugInFramework) {
    const auto& product = Product().GetProductInfo();
    EXPECT_EQ(Text(product.GetName()), "Quendra's Sondrel Dodod");
    EXPECT_EQ(Text(product.GetVersion()), "1.91");
    // The notice reads after the word "Copyright"; the comment is the maker's web address, to
    // which the editor appends its pages' paths.
    EXPECT_EQ(Text(product.GetCopyright()), "(C) 2026 Quendra Audio. All rights reserved.");
    EXPECT_EQ(Text(product.GetComment()), "https://quendra-audio.example");
    EXPECT_EQ(&Product().GetProductInfo(), &product);
}

TEST(ProductDefinition, CreatesAnAnalyzerCorePerInstance) {
    std::unique_ptr<Orvik::Audio::DSP::IFilter> first(Product().CreateCore());
    std::unique_ptr<Orvik::Audio::DSP::IFilter> second(Product().CreateCore());
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first.get(), second.get());
    EXPECT_NE(dynamic_cast<PluginsFilters::CSondrelMulti*>(first.get()), nullptr);
    EXPECT_EQ(Text(first->GetProductInfo().GetName()), "Sondrel Dodod");
    EXPECT_EQ(first->GetProcessInfo().GetInputsInfo().GetCount(), 2);
    EXPECT_EQ(first->GetOutputCurves().GetCount(), 12);
    // Both instances share the one product description.
    EXPECT_EQ(&Product().GetProductInfo(), &Product().GetProductInfo());
}

TEST(ProductDefinition, CreatesASkinnedEditorPerInstanceWithoutAWindow) {
    std::unique_ptr<Orvik::Audio::Plugin::IPluginGUI> first(Product().CreateEditor());
    std::unique_ptr<Orvik::Audio::Plugin::IPluginGUI> second(Product().CreateEditor());
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first.get(), second.get());
    EXPECT_NE(dynamic_cast<Orvik::Audio::Plugin::CAudioPluginSkinGUI*>(first.get()), nullptr);
    EXPECT_EQ(first->GetWindowHandle(), nullptr);
    EXPECT_STREQ(first->GetTitle(), "");
}
