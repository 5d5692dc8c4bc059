// Tests of the skin window in a headless top-level window: the load during creation and what the
// root element sets, failed loads and the stored persistent values, the owner's opacity, the
// choice of tick source, the window params, the context command and the stored state document.
#include "Orvik/SkinEngine/SkinWindow.h"

#include "Orvik/Core/Command.h"
#include "Orvik/GUI/WidgetAdapter.h"
#include "Orvik/Graphics/ColorDrawer.h"
#include "Orvik/Runtime/DynamicObject.h"
#include "Orvik/Serialization/MemDataObject.h"
#include "Orvik/SkinEngine/SkinDynamicObjectsDictionary.h"

#include "Orvik/GUI/GUITestWindows.h"
#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

namespace {

using namespace Orvik;
using SkinEngine::CGUISkinWindow;

// Counts the notifications of an event.
struct SSkinWindowEvents {
    void Count() { ++count; }
    int count = 0;
    // The command is bound to this object's address, so a listener registered with it needs the
    // struct to stay where it is for as long as the event can fire.
    Core::TCommand<SSkinWindowEvents> command{this, &SSkinWindowEvents::Count};
};

// Each test gets a top-level window of its own, a temporary folder and a skin window. A test
// writes a skin file, loads it under the parent and then reads or changes the model through Param.
class SkinWindowTest : public GUITest::CGUIWindowTest {
protected:
    // The parent is made from the owner's handle, so the owner must be declared before it: members
    // are initialised in the order of their declaration.
    SkinWindowTest()
        : owner(TopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 400, 300})), parent(GUI::WidgetFromHandle(owner)) {
        window->SetShowReport(false);
    }

    // The attributes and the body go into the file verbatim. Calls with the same name overwrite
    // each other's file, so a test that switches between two skins gives them different names.
    std::string WriteSkin(const std::string& attributes, const std::string& body,
                          const std::string& name = "skin.xml") {
        const std::string path = folder.File(name);
        // The stream is a temporary: the file is written out and closed at the end of this
        // statement, before a caller can load it.
        std::ofstream(path) << "<SKIN " << attributes << ">" << body << "</SKIN>";
        return path;
    }
    // Pre-parses and loads, as the plug-in editor does.
    bool Load(const std::string& path) {
        // Destroying first lets a test call this repeatedly. It is also called on a window that
        // has loaded nothing yet.
        window->DestroyHandle();
        if (window->PreParseSkin(path.c_str()) == nullptr)
            return false;
        return window->LoadSkin(parent, path.c_str());
    }
    // The result is null both for an unknown id and for an object without the param interface. The
    // object belongs to the loaded model, so look it up again after a reload.
    SkinEngine::IParam* Param(const char* id) {
        Runtime::IDynamicObject* object = window->GetSkinData()->GetModel()->GetObjects()->GetObject(id);
        return object != nullptr ? SkinEngine::GetInterfaceOf<SkinEngine::IParam>(*object) : nullptr;
    }

    OrvikTest::CTemporaryFolder folder;
    HWND owner;
    GUI::IWidget* parent;
    // Listeners of the window's events, alive as long as the window.
    SSkinWindowEvents loaded;
    SSkinWindowEvents changed;
    SSkinWindowEvents context;
    // Declared last and so destroyed first, while the folder and the commands registered with its
    // events still exist.
    std::unique_ptr<CGUISkinWindow> window = std::make_unique<CGUISkinWindow>();
};

TEST_F(SkinWindowTest, ASkinWithoutAttributesLoadsWithTheDefaults) {
    // The listener is added before the load, so the notification of the load itself is counted.
    window->GetSkinLoadedEvent()->AddListener(loaded.command);
    ASSERT_TRUE(Load(WriteSkin("", "")));
    EXPECT_TRUE(window->IsSkinLoaded());
    EXPECT_EQ(loaded.count, 1);
    EXPECT_STREQ(window->GetEngineVersion(), "1.8");
    EXPECT_STREQ(window->GetSkinName(), "");
    EXPECT_TRUE(window->GetShowWarnings());
    EXPECT_FALSE(window->GetShowInfo());
    EXPECT_EQ(window->GetOpacity(), 1.0f);
    EXPECT_EQ(window->GetSkinData()->GetIntOption(), 0);
    // Nothing gave the window a size.
    EXPECT_EQ(window->GetSize(), Core::C2DSize(20, 20));
    // The root is window-less: the window draws nothing of its own.
    EXPECT_TRUE(window->GetLoader().IsLightRoot());
    EXPECT_EQ(window->GetGraphics(), nullptr);
    // The command invoker's period is a model object.
    EXPECT_NE(window->GetSkinData()->GetModel()->GetObjects()->GetObject("model_thread"), nullptr);
    window->DestroyHandle();
    EXPECT_FALSE(window->IsSkinLoaded());
    // The unload fires the same event as the load, so the count goes from 1 to 2. A listener has
    // to ask IsSkinLoaded to tell the two apart.
    EXPECT_EQ(loaded.count, 2);
}

TEST_F(SkinWindowTest, TheRootElementSetsTheTextsReportSettingsAndSize) {
    ASSERT_TRUE(Load(WriteSkin(R"(name="N" author="A" comment="C" language_version="1.1" show_info="true" )"
                               R"(show_warnings="false" width="120" height="80")",
                               "")));
    EXPECT_STREQ(window->GetSkinName(), "N");
    EXPECT_STREQ(window->GetSkinAuthor(), "A");
    EXPECT_STREQ(window->GetSkinComment(), "C");
    EXPECT_STREQ(window->GetSkinLanguageVersion(), "1.1");
    EXPECT_TRUE(window->GetShowInfo());
    EXPECT_FALSE(window->GetShowWarnings());
    EXPECT_EQ(window->GetSize(), Core::C2DSize(120, 80));
}

TEST_F(SkinWindowTest, TheRefreshPriorityTextsAndAnAbsentOneKeepsThePrevious) {
    struct SCase {
        const char* attributes;
        int expected;
    };
    // The rows depend on their order, as one window loads them in turn. The empty row expects 2
    // because the row before it set "high". "High" gives 0 since the match is case-sensitive, and
    // an unknown text such as "x" resets to 0 where an absent attribute would keep the old value.
    const SCase cases[] = {{R"(refresh_priority="normal")", 1},
                           {R"(refresh_priority="high")", 2},
                           {R"(refresh_priority="High")", 0},
                           {R"(refresh_priority="high")", 2},
                           {"", 2},
                           {R"(refresh_priority="x")", 0}};
    for (const SCase& c : cases) {
        ASSERT_TRUE(Load(WriteSkin(c.attributes, ""))) << c.attributes;
        EXPECT_EQ(window->GetSkinData()->GetIntOption(), c.expected) << c.attributes;
    }
}

TEST(SkinWindowOpacity, TheAttributeTextGivesALimitedFraction) {
    struct SCase {
        const char* text;
        float expected;
    };
    // A percent sign divides by 100, so "150%" becomes 1.5 and is limited to 1, just as "-1" is
    // limited to 0. Text that yields no finite number gives 1, fully opaque, and not 0.
    const SCase cases[] = {{"50%", 0.5f}, {"0.5", 0.5f}, {"150%", 1.0f}, {"2", 1.0f},
                           {"-1", 0.0f},  {"%", 1.0f},   {"abc", 1.0f},  {"nan", 1.0f}};
    for (const SCase& c : cases)
        EXPECT_FLOAT_EQ(SkinEngine::ParseWindowOpacity(c.text), c.expected) << c.text;
}

TEST_F(SkinWindowTest, TheOwnerTakesTheAlphaOfTheOpacityAndTheDestroyRestoresItsStyle) {
    ASSERT_TRUE(Load(WriteSkin("", "")));
    struct SCase {
        float opacity;
        std::optional<BYTE> alpha;
    };
    // A value outside 0 .. 1 or not finite is limited for the alpha and stored as given.
    const SCase cases[] = {{0.0f, 35},  {0.5f, 145},          {1.0f, std::nullopt},
                           {-3.0f, 35}, {7.0f, std::nullopt}, {std::nanf(""), std::nullopt}};
    // The alphas fit 35 + 220 * opacity: 0.5 gives 35 + 110 = 145, and even opacity 0 leaves the
    // owner faintly visible. At 1 the owner has no layered alpha at all, and the order of the rows
    // checks that an alpha set earlier is taken away again.
    for (const SCase& c : cases) {
        window->SetOpacity(c.opacity);
        EXPECT_EQ(Platform::Desktop::GetLayeredAlpha(owner), c.alpha) << c.opacity;
    }
    // The loop ended on a NaN, which left the owner opaque and equals nothing in a comparison.
    // Setting -3 makes the owner layered again, so the getter can be compared and the destroy
    // below has a style to restore.
    window->SetOpacity(-3.0f);
    EXPECT_EQ(window->GetOpacity(), -3.0f);
    window->DestroyHandle();
    EXPECT_EQ(GetWindowLongA(owner, GWL_EXSTYLE) & WS_EX_LAYERED, 0);
}

TEST_F(SkinWindowTest, TheSkinsOpacityIsAppliedAndAnOpaqueOwnerAnswersOne) {
    ASSERT_TRUE(Load(WriteSkin(R"(window.opacity="50%")", "")));
    EXPECT_EQ(Platform::Desktop::GetLayeredAlpha(owner), std::optional<BYTE>(145));
    EXPECT_FLOAT_EQ(window->GetOpacity(), 0.5f);
    // The style is removed directly, without telling the skin window. The getter must therefore
    // look at the owner and answer 1, not the 0.5 it still stores.
    SetWindowLongA(owner, GWL_EXSTYLE, GetWindowLongA(owner, GWL_EXSTYLE) & ~WS_EX_LAYERED);
    EXPECT_EQ(window->GetOpacity(), 1.0f);
}

TEST_F(SkinWindowTest, WithoutAnOwnerTheOpacityIsStoredAndNothingFires) {
    window->GetOpacityChangedEvent().AddListener(changed.command);
    // No skin has been loaded, so there is no owner to change. The value is kept, but listeners
    // are not told.
    window->SetOpacity(0.25f);
    EXPECT_EQ(window->GetOpacity(), 0.25f);
    EXPECT_EQ(changed.count, 0);
}

TEST_F(SkinWindowTest, ASkinThatLogsAnErrorDoesNotLoad) {
    window->GetSkinLoadedEvent()->AddListener(loaded.command);
    // A font element without its file logs an error and the skin reads on.
    const std::string path = WriteSkin("", "<LOAD_FONT/>");
    // LoadSkin is called here without a pre-parse. One logged error is enough for it to return
    // false, although the reading goes on past the faulty element.
    EXPECT_FALSE(window->LoadSkin(parent, path.c_str()));
    EXPECT_FALSE(window->IsSkinLoaded());
    EXPECT_EQ(loaded.count, 0);
    EXPECT_EQ(window->GetSize(), Core::C2DSize(20, 20));
    // The next good skin loads.
    EXPECT_TRUE(Load(WriteSkin("", "", "good.xml")));
}

// What a skin author reads: the messages of a skin that failed stay with those of the next one
// that loads, after the window emptied its own log; the load after that starts again.
TEST_F(SkinWindowTest, TheLoadRecordKeepsEveryLoadSinceTheLastThatSucceeded) {
    const std::string bad = WriteSkin("", "<LOAD_FONT/>", "bad.xml");
    const std::string good = WriteSkin("", "", "good.xml");
    // This is a reference to the live record, so its counts change with each load below. The tests
    // copy the numbers they need before loading again.
    const CoreUtilities::CMemMessageLog& record = window->GetLoadMessages();
    EXPECT_FALSE(Load(bad));
    const int badMessages = record.CountAllMessages();
    const int badErrors = record.CountMessages(Core::IMessageLog::kError);
    ASSERT_GT(badErrors, 0);
    EXPECT_TRUE(Load(good));
    EXPECT_EQ(window->GetMessageLog().CountAllMessages(), 0);
    EXPECT_STREQ(window->GetFirstTriedSkin(), bad.c_str());
    EXPECT_STREQ(window->GetSkinPath(), good.c_str());
    // The good load added no error of its own, and those of the failed skin are still there.
    EXPECT_EQ(record.CountMessages(Core::IMessageLog::kError), badErrors);
    const int goodMessages = record.CountAllMessages() - badMessages;
    EXPECT_GT(goodMessages, 0);
    EXPECT_TRUE(Load(good));
    EXPECT_STREQ(window->GetFirstTriedSkin(), good.c_str());
    EXPECT_EQ(record.CountMessages(Core::IMessageLog::kError), 0);
    // The previous load succeeded, so this one began a new record: the total is that of one good
    // load, without the messages of the bad skin.
    EXPECT_EQ(record.CountAllMessages(), goodMessages);
}

TEST_F(SkinWindowTest, AFailedLoadDoesNotReplaceTheStoredValues) {
    const std::string good = WriteSkin("", R"(<PARAM id="p" max="10" persistent="true"/>)", "a.xml");
    const std::string bad = WriteSkin("", R"(<PARAM id="p" max="10" persistent="true"/><LOAD_FONT/>)", "b.xml");
    ASSERT_TRUE(Load(good));
    ASSERT_NE(Param("p"), nullptr);
    Param("p")->SetValue(7.0f);
    // The destroy captures the 7 as the stored value of "p". The two steps that follow must leave
    // it alone.
    window->DestroyHandle();
    // The bad skin pre-parses and is built half way with its own "p" at the default.
    ASSERT_NE(window->PreParseSkin(bad.c_str()), nullptr);
    EXPECT_FALSE(window->LoadSkin(parent, bad.c_str()));
    // This unload comes after a failed load. If it captured values as a normal unload does, the
    // default of the bad skin's "p" would overwrite the 7.
    window->DestroyHandle();
    ASSERT_TRUE(Load(good));
    EXPECT_EQ(Param("p")->GetValue(), 7.0f);
}

TEST_F(SkinWindowTest, ARefusedRootCellFailsTheLoad) {
    const std::string path = WriteSkin(R"(id="w")", "");
    SkinEngine::ISkinModelExposure* exposure = window->PreParseSkin(path.c_str());
    ASSERT_NE(exposure, nullptr);
    // Names are exposed between the pre-parse and the load. The root's id "w" gives its visibility
    // the name "w.visible", which the load will then try to add to the model.
    exposure->Expose("w.visible");
    // The host took the name first.
    auto* taken = new Runtime::CDynamicObject();
    ASSERT_TRUE(
        window->GetSkinData()->GetModel()->GetObjects()->AddObject("w.visible", taken, SkinEngine::ISkinModel::kOwned));
    // The root cannot add its object under a name already in use, and that makes the whole load
    // fail.
    EXPECT_FALSE(window->LoadSkin(parent, path.c_str()));
    EXPECT_FALSE(window->IsSkinLoaded());
    window->DestroyHandle();
    EXPECT_TRUE(Load(WriteSkin("", "", "good.xml")));
}

TEST_F(SkinWindowTest, TheWindowParamsExistOnlyWhenTheSkinRefersToThem) {
    const std::string path = WriteSkin(R"(window.opacity="0.5")", "");
    ASSERT_TRUE(Load(path));
    EXPECT_EQ(Param("window.opacity"), nullptr);
    window->DestroyHandle();

    // The first load applied the opacity without making a param for it. A new pre-parse is needed
    // to expose the names before the skin is built again.
    SkinEngine::ISkinModelExposure* exposure = window->PreParseSkin(path.c_str());
    ASSERT_NE(exposure, nullptr);
    exposure->Expose("window.opacity");
    exposure->Expose("window.loaded");
    ASSERT_TRUE(window->LoadSkin(parent, path.c_str()));
    SkinEngine::IParam* opacity = Param("window.opacity");
    ASSERT_NE(opacity, nullptr);
    EXPECT_FLOAT_EQ(opacity->GetValue(), 0.5f);
    // Writing the param reaches the owner window: 0 becomes the lowest alpha, 35.
    opacity->SetValue(0.0f);
    EXPECT_EQ(Platform::Desktop::GetLayeredAlpha(owner), std::optional<BYTE>(35));
    Runtime::IDynamicObject* loaded = window->GetSkinData()->GetModel()->GetObjects()->GetObject("window.loaded");
    ASSERT_NE(loaded, nullptr);
    auto* loadedParam = SkinEngine::GetInterfaceOf<SkinEngine::IConstParam>(*loaded);
    ASSERT_NE(loadedParam, nullptr);
    EXPECT_EQ(loadedParam->GetValue(), 1.0f);
}

TEST_F(SkinWindowTest, AContextClickRunsTheContextCommand) {
    ASSERT_TRUE(Load(WriteSkin(R"(width="100" height="100")", "")));
    // Without a command nothing happens.
    GUITest::MoveMouseAndPump(window->GetHandle(), {50, 50});
    // This click must neither fail nor be remembered: the count below is 1, from the click made
    // after the command was set.
    GUITest::PressAndPump(Platform::Desktop::EButton::Right);
    GUITest::ReleaseAndPump(Platform::Desktop::EButton::Right);
    window->SetContextCommand(&context.command);
    GUITest::PressAndPump(Platform::Desktop::EButton::Right);
    GUITest::ReleaseAndPump(Platform::Desktop::EButton::Right);
    EXPECT_EQ(context.count, 1);
    // A plain left click is no context click.
    GUITest::PressAndPump();
    GUITest::ReleaseAndPump();
    EXPECT_EQ(context.count, 1);
}

TEST_F(SkinWindowTest, TheStoredStateRoundTripsAndAnOlderDocumentIsReadFromTheTop) {
    const std::string path = WriteSkin("", R"(<PARAM id="p" max="10" persistent="true"/>)");
    ASSERT_TRUE(Load(path));
    Param("p")->SetValue(4.0f);
    Serialization::CMemDataObject document;
    ASSERT_TRUE(window->Serialize(document));
    int version = 0;
    EXPECT_TRUE(document.ReadInt("version", version));
    EXPECT_EQ(version, 2);

    // Changing the value first proves that the 4 comes back from the document.
    Param("p")->SetValue(1.0f);
    EXPECT_TRUE(window->DeSerialize(document));
    EXPECT_EQ(Param("p")->GetValue(), 4.0f); // applied at once

    // The older form: the state's items stand at the top of the document.
    Serialization::CMemDataObject older;
    SkinEngine::CSkinModel::CState state;
    Param("p")->SetValue(6.0f);
    // The state is taken from the model directly, because the window's own Serialize writes the
    // newer form. The cast to a reference throws if the model is of another class, which fails the
    // test.
    dynamic_cast<SkinEngine::CSkinModel&>(*window->GetSkinData()->GetModel()).CaptureState(state);
    state.Serialize(older);
    // The version is written beside the state's items and tells the reader which form it has.
    older.WriteInt("version", 1);
    Param("p")->SetValue(0.0f);
    EXPECT_TRUE(window->DeSerialize(older));
    EXPECT_EQ(Param("p")->GetValue(), 6.0f);
}

TEST_F(SkinWindowTest, SerializeWithoutAWindowWritesTheLastCapturedState) {
    ASSERT_TRUE(Load(WriteSkin("", R"(<PARAM id="p" max="10" persistent="true"/>)")));
    Param("p")->SetValue(3.0f);
    // The unload captures the 3, and from here on that captured state is what gets written.
    window->DestroyHandle();
    Serialization::CMemDataObject first;
    Serialization::CMemDataObject second;
    ASSERT_TRUE(window->Serialize(first));
    // Writing twice shows that the first call does not use up the captured state; the second
    // document is the one read back.
    ASSERT_TRUE(window->Serialize(second));
    CGUISkinWindow other;
    other.SetShowReport(false);
    // The other window has no skin yet, so it must hold the state until its load creates "p".
    EXPECT_TRUE(other.DeSerialize(second));
    const std::string path = folder.File("skin.xml");
    ASSERT_NE(other.PreParseSkin(path.c_str()), nullptr);
    ASSERT_TRUE(other.LoadSkin(parent, path.c_str()));
    // Param looks in the fixture's window, so the lookup is spelled out for this one.
    Runtime::IDynamicObject* object = other.GetSkinData()->GetModel()->GetObjects()->GetObject("p");
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(SkinEngine::GetInterfaceOf<SkinEngine::IParam>(*object)->GetValue(), 3.0f);
}

TEST_F(SkinWindowTest, UnloadWithNothingLoadedFiresNothing) {
    window->GetSkinLoadedEvent()->AddListener(loaded.command);
    window->UnloadSkin();
    EXPECT_EQ(loaded.count, 0);
}

TEST_F(SkinWindowTest, SetRootGraphicsGivesTheNewGraphicsTheWindowsSize) {
    ASSERT_TRUE(Load(WriteSkin(R"(width="64" height="32")", "")));
    auto* graphics = new Graphics::CColorDrawer(Graphics::CColor(1, 2, 3), true);
    // The window takes over the raw pointer; the test goes on reading through it but does not
    // delete it.
    window->SetRootGraphics(graphics);
    EXPECT_EQ(window->GetGraphics(), graphics);
    EXPECT_EQ(graphics->GetSize(), Core::C2DSize(64, 32));
}

} // namespace

namespace {

TEST_F(SkinWindowTest, BadSkinsFailOrLoadWithDefaultsAndAGoodSkinLoadsAfterEach) {
    struct SCase {
        const char* name;
        const char* content;
        bool loads;
    };
    // The first four fail in different ways: no content, a wrong root, elements left open, and an
    // error logged after part of the tree was built. The last three hold odd attribute values,
    // which are limited or replaced by defaults and do not stop the load.
    const SCase cases[] = {
        {"empty", "", false},
        {"wrong root", "<MODEL/>", false},
        {"truncated", "<SKIN><ROW><COLUMN>", false},
        {"half way", R"(<SKIN><ROW id="r"><COLUMN/></ROW><LOAD_FONT/><CELL/></SKIN>)", false},
        {"huge size", R"(<SKIN width="2000000000" height="2000000000"/>)", true},
        {"opacity nan", R"(<SKIN window.opacity="nan"/>)", true},
        {"any priority", R"(<SKIN refresh_priority="&#xE9; 7 HIGH"/>)", true},
    };
    for (const SCase& c : cases) {
        const std::string path = folder.File("bad.xml");
        // The content is written as it stands, without WriteSkin, because the root element itself
        // is part of what varies.
        std::ofstream(path) << c.content;
        window->DestroyHandle();
        const bool loaded = window->PreParseSkin(path.c_str()) != nullptr && window->LoadSkin(parent, path.c_str());
        EXPECT_EQ(loaded, c.loads) << c.name;
        EXPECT_EQ(window->IsSkinLoaded(), c.loads) << c.name;
        // Loading a good skin after each case shows that nothing left from the bad one, half built
        // or complete, blocks the next load.
        ASSERT_TRUE(Load(WriteSkin("", "<ROW/>", "good.xml"))) << c.name;
    }
    // The NaN opacity of an earlier case was read as 1, and the skins after it set none.
    EXPECT_EQ(window->GetOpacity(), 1.0f);
}

} // namespace
