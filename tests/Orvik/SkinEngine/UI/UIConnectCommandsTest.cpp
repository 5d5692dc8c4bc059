// Tests of the skin UI reader's widget bindings: each kind's deferred connect command against a real
// skin model's dictionary (the object named, another kind, nothing, no id), its fallback command, the
// param-info binding of a viewer configuration and the command's own copy of the id.
#include "Orvik/SkinEngine/UIConnectCommands.h"

#include "Orvik/CoreUtilities/MemMessageLog.h"
#include "Orvik/DataModel/Controls/CurveViewer.h"
#include "Orvik/DataModel/Controls/ParamControl.h"
#include "Orvik/DataModel/Controls/StringViewer.h"
#include "Orvik/DataModel/Controls/SurfaceViewer.h"
#include "Orvik/DataModel/EventCounter.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace Orvik;
using namespace Orvik::SkinEngine;
using DataModel::IConstObjectInfo;
using DataModel::Objects::CAction;
using DataModel::Objects::CCaptureCurve;
using DataModel::Objects::CCaptureParam;
using DataModel::Objects::CCaptureString;
using DataModel::Objects::CCaptureSurface;
using DataModel::Objects::IConstAction;

// The part of an action button that takes its action; the toolkit has no such widget of its own.
class CUIActionHolder : public Core::TIConnect<IConstAction> {
public:
    explicit CUIActionHolder(IConstAction& placeholder) : action(&placeholder) {}
    void Connect(IConstAction* source) override { action = source; }
    IConstAction* action;
};

// One kind of binding: its target, the ids of an object of its kind and of another kind, and what
// the target holds, seen through the description of the object it holds.
struct SUIBindingRow {
    const char* kindWord;
    const char* foundId;
    const char* wrongId;
    const IConstObjectInfo* found; // the description of the object under foundId
    const char* placeholderComment;
    std::function<SUIBindingCommands(const char* id)> create;
    std::function<const IConstObjectInfo*()> held;
};

// A model holding one object of each kind, registered as the skin model registers them, and one
// target per kind built on the model's placeholders as the reader builds its widgets.
class UIBindingCommandsTest : public testing::Test {
protected:
    UIBindingCommandsTest() {
        param.GetWritableInfo().SetMin(20.0f);
        param.GetWritableInfo().SetMax(20000.0f);
        EXPECT_TRUE(model.AddParam("gain", &param, kExposeObject | kExposeInfo, 0));
        EXPECT_TRUE(model.AddConstParam("level", &constParam, kExposeObject, 0));
        EXPECT_TRUE(model.AddConstCurve("spectrum", &curve, kExposeObject, 0));
        EXPECT_TRUE(model.AddString("title", &text, kExposeObject, 0));
        EXPECT_TRUE(model.AddConstString("caption", &constText, kExposeObject, 0));
        EXPECT_TRUE(model.AddConstSurface("map", &surface, kExposeObject, 0));
        EXPECT_TRUE(model.AddAction("reset", &action, 0));
    }

    template <class Binding> SUIBindingCommands Create(typename Binding::Target& target, const char* id) {
        return CreateUIBindingCommands<Binding>(model.GetObjects(), model, &target, id);
    }

    template <class Binding, class Target>
    SUIBindingRow Row(const char* kindWord, Target& target, std::function<const IConstObjectInfo*()> held,
                      const char* foundId, const char* wrongId, const IConstObjectInfo& found,
                      const char* placeholderComment) {
        return {kindWord,
                foundId,
                wrongId,
                &found,
                placeholderComment,
                [this, &target](const char* id) { return Create<Binding>(target, id); },
                std::move(held)};
    }

    std::vector<SUIBindingRow> Rows() {
        return {
            Row<SUIParamBinding>(
                "parameter", paramControl, [&] { return &paramControl.GetParam()->GetInfo(); }, "gain", "spectrum",
                param.GetInfo(), "Parameter not found"),
            Row<SUIConstParamBinding>(
                "read only parameter", paramViewer, [&] { return &paramViewer.GetParam()->GetInfo(); }, "level",
                "title", constParam.GetInfo(), "Parameter not found"),
            Row<SUIConstCurveBinding>(
                "read only curve", curveViewer, [&] { return &curveViewer.GetCurve()->GetInfo(); }, "spectrum", "gain",
                curve.GetInfo(), "Curve not found"),
            Row<SUIConstStringBinding>(
                "read only string", stringViewer, [&] { return &stringViewer.GetInfo(); }, "caption", "map",
                constText.GetInfo(), "String not found"),
            Row<SUIStringBinding>(
                "string", stringControl, [&] { return &stringControl.GetInfo(); }, "title", "caption", text.GetInfo(),
                "String not found"),
            Row<SUIConstSurfaceBinding>(
                "read only surface", surfaceViewer, [&] { return &surfaceViewer.GetSurface()->GetInfo(); }, "map",
                "spectrum", surface.GetInfo(), "Surface not found"),
            Row<SUIParamInfoBinding>(
                "parameter info", config, [&] { return &config.GetParamInfo(); }, "gain.info", "gain", param.GetInfo(),
                "Parameter not found"),
            Row<SUIActionBinding>(
                "action", actionHolder, [&] { return &actionHolder.action->GetInfo(); }, "reset", "gain",
                action.GetInfo(), "Action not found"),
        };
    }

    std::vector<std::string> TakeMessages() {
        std::vector<std::string> texts;
        for (const auto& message : log.GetMessages()) {
            EXPECT_EQ(message.type, Core::IMessageLog::kError);
            EXPECT_EQ(message.level, 0u);
            texts.emplace_back(message.text.GetText());
        }
        log.ClearAllMessages();
        return texts;
    }

    // The objects outlive the model, which borrows them, and the targets, which hold them.
    CCaptureParam param;
    CCaptureParam constParam;
    CCaptureCurve curve;
    CCaptureString text;
    CCaptureString constText;
    CCaptureSurface surface;
    CAction action{nullptr, false};
    CoreUtilities::CMemMessageLog log;
    CSkinModel model{nullptr, nullptr, &log};

    DataModel::Controls::CParamControl paramControl{*model.GetNotFoundParam()};
    DataModel::Controls::CParamViewer paramViewer{*model.GetNotFoundParam()};
    DataModel::Controls::CCurveViewer curveViewer{*model.GetNotFoundCurve()};
    DataModel::Controls::CStringViewer stringViewer{*model.GetNotFoundString()};
    DataModel::Controls::CStringControl stringControl{*model.GetNotFoundString()};
    DataModel::Controls::CSurfaceViewer surfaceViewer{*model.GetNotFoundSurface()};
    DataModel::Controls::CParamViewerConfig config{model.GetNotFoundParam()->GetInfo()};
    CUIActionHolder actionHolder{*model.GetNotFoundAction()};
};

TEST_F(UIBindingCommandsTest, EachKindConnectsOnlyAnObjectOfItsKindAndFallsBackToItsPlaceholder) {
    for (const SUIBindingRow& row : Rows()) {
        SCOPED_TRACE(row.kindWord);
        const IConstObjectInfo* placeholder = row.held();
        ASSERT_STREQ(placeholder->GetComment(), row.placeholderComment);

        struct SMiss {
            const char* id;
            std::string message;
        };
        const SMiss misses[] = {
            {row.wrongId, std::string(row.wrongId) + ": Unknown " + row.kindWord + " identifier (wrong object type)."},
            {"nothing", "nothing: Unknown identifier (object does not exist)."},
            {nullptr, ": Unknown identifier (object does not exist)."},
        };
        for (const SMiss& miss : misses) {
            SCOPED_TRACE(miss.message);
            SUIBindingCommands commands = row.create(miss.id);
            EXPECT_FALSE(commands.connect->Execute());
            EXPECT_EQ(TakeMessages(), std::vector<std::string>{miss.message});
            EXPECT_EQ(row.held(), placeholder);
        }

        SUIBindingCommands commands = row.create(row.foundId);
        EXPECT_TRUE(commands.connect->Execute());
        EXPECT_EQ(row.held(), row.found);
        EXPECT_TRUE(TakeMessages().empty());

        commands.fallback->Execute();
        EXPECT_EQ(row.held(), placeholder);
        EXPECT_TRUE(TakeMessages().empty());
    }
}

// A writable object answers the read-only interface too, so a widget that only shows it binds to it.
TEST_F(UIBindingCommandsTest, AWritableObjectServesAReadOnlyBinding) {
    EXPECT_TRUE(Create<SUIConstParamBinding>(paramViewer, "gain").connect->Execute());
    EXPECT_EQ(&paramViewer.GetParam()->GetInfo(), &param.GetInfo());
    EXPECT_TRUE(Create<SUIConstStringBinding>(stringViewer, "title").connect->Execute());
    EXPECT_EQ(&stringViewer.GetInfo(), &text.GetInfo());
    EXPECT_TRUE(TakeMessages().empty());
}

// The configuration takes the description registered beside the param and maps with its range at
// once, announcing the new mapping before the new description; the fallback maps with the
// placeholder's empty range again.
TEST_F(UIBindingCommandsTest, AParamInfoBindingRemapsTheViewerConfiguration) {
    OrvikTest::CEventCounter configChanged(config.GetConfigChangedEvent());
    int configChangesBeforeInfo = -1;
    OrvikTest::CEventCounter infoChanged(config.GetInfoChangedEvent(),
                                         [&] { configChangesBeforeInfo = configChanged.count; });
    SUIBindingCommands commands = Create<SUIParamInfoBinding>(config, "gain.info");

    ASSERT_TRUE(commands.connect->Execute());
    EXPECT_EQ(config.GetParamInfo().GetMax(), 20000.0f);
    EXPECT_FLOAT_EQ(config.ValueToPosition(10010.0f, false), 0.5f);
    EXPECT_EQ(infoChanged.count, 1);
    EXPECT_EQ(configChangesBeforeInfo, 1);

    commands.fallback->Execute();
    EXPECT_STREQ(config.GetParamInfo().GetComment(), "Parameter not found");
    const DataModel::Controls::CParamViewerConfig onPlaceholder(model.GetNotFoundParam()->GetInfo());
    EXPECT_EQ(config.ValueToPosition(10010.0f, false), onPlaceholder.ValueToPosition(10010.0f, false));
    EXPECT_EQ(infoChanged.count, 2);
}

// The reader's attribute text goes when the element is done: the command reads its own copy. A
// command that never runs frees that copy (the leak check sees it) and touches nothing.
TEST_F(UIBindingCommandsTest, TheConnectCommandLooksUpItsOwnCopyOfTheId) {
    std::string id = "gain";
    SUIBindingCommands commands = Create<SUIParamBinding>(paramControl, id.c_str());
    id.assign("level");
    EXPECT_TRUE(commands.connect->Execute());
    EXPECT_EQ(paramControl.GetParam(), static_cast<IParam*>(&param));

    SUIBindingCommands neverRun = Create<SUIConstParamBinding>(paramViewer, id.c_str());
    neverRun = {};
    EXPECT_STREQ(paramViewer.GetParam()->GetInfo().GetComment(), "Parameter not found");
    EXPECT_TRUE(TakeMessages().empty());
}

} // namespace
