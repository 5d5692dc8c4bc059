// Moving objects between models: export names, filters, proxies on a real source thread, the
// removal of a sub-model's objects, model files read on their own parser, and a shared model
// read from a file and used by an instance model through export.
#include "Orvik/SkinEngine/ModelExport.h"
#include "Orvik/DataModel/Objects/Action.h"
#include "Orvik/SkinEngine/Model/ModelFactoryTestSupport.h"
#include "Orvik/SkinEngine/ModelFiles.h"
#include "Orvik/System/MessageLoop.h"

#include <algorithm>
#include <memory>
#include <string>

using Orvik::SkinEngine::CSkinModel;
using Orvik::SkinEngine::CSkinModelExposure;
using Orvik::SkinEngine::ExportModelObjects;
using Orvik::SkinEngine::ExportModelObjectsThroughProxies;
using Orvik::SkinEngine::GetInterfaceOf;
using Orvik::SkinEngine::ReadModelFile;
using Orvik::SkinEngine::RemoveModelObjects;

namespace {

// Every id of a dictionary, sorted.
std::vector<std::string> ExportIds(const Orvik::SkinEngine::ISkinDynamicObjectsDictionary& dictionary) {
    std::unique_ptr<Orvik::Containers::IConstValueIterator<const char*>> ids(dictionary.CreateIdsIterator());
    std::vector<std::string> sorted;
    for (ids->First(); !ids->IsDone(); ids->Next())
        sorted.emplace_back(ids->GetCurrent());
    // Callers compare the result with literal vectors, so the order in which the dictionary
    // happens to iterate must not matter.
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

int ExportErrorCount(const Orvik::CoreUtilities::CMemMessageLog& log) {
    const auto& messages = log.GetMessages();
    return static_cast<int>(std::count_if(messages.begin(), messages.end(), [](const auto& message) {
        return message.type == Orvik::Core::IMessageLog::kError;
    }));
}

// Five exposed objects of five kinds, plus one that is persistent but not exposed and must stay
// behind. With gain at its default of 2, the formula of "twice" gives 4, a value the unfiltered
// proxy test relies on.
const char* const kExportSharedBody = "<PARAM id=\"gain\" max=\"10\" default=\"2\" exposed=\"true\"/>"
                                      "<CURVE id=\"shape\" y_default=\"3\" exposed=\"true\"/>"
                                      "<STRING id=\"title\" default=\"t\" exposed=\"true\"/>"
                                      "<FORMULA_PARAM id=\"twice\" formula=\"2*gain\" exposed=\"true\"/>"
                                      "<FORMULA_SURFACE id=\"plane\" formula=\"x+y\" exposed=\"true\"/>"
                                      "<PARAM id=\"hidden\" persistent=\"true\"/>";

// A shared model read from a file on a source thread of its own, and an instance (or skin) model
// on a destination side that the test drives by hand. The target goes first: its proxies
// disconnect on the source thread.
struct SExportModels {
    // The attributes are pasted straight after "<MODEL", so a non-empty string must begin with a
    // space; an empty one yields a model without an id. The members already exist when this body
    // runs, and the loop is started before the file is read into the model that was given that
    // loop.
    explicit SExportModels(const std::string& sharedAttributes = " id=\"shared\"") {
        EXPECT_TRUE(sourceLoop.Start());
        const std::string path = folder.File("shared.model");
        // The stream is a temporary, destroyed at the end of this statement, so the text is
        // flushed and the file closed before ReadModelFile opens it.
        std::ofstream(path) << "<MODEL" + sharedAttributes + ">" + kExportSharedBody + "</MODEL>";
        EXPECT_TRUE(ReadModelFile(path.c_str(), source, &log));
        EXPECT_EQ(ExportErrorCount(log), 0);
    }

    OrvikTest::CTemporaryFolder folder;
    // Declared before the models that receive its address, so it is destroyed after them. The
    // models also take pointers to the timers, the log and the destination queue; moving one of
    // these below the models would leave them with a dangling pointer during destruction.
    Orvik::System::CMessageLoop sourceLoop;
    // Holds commands until the test calls RunAll, so the test decides when the destination side
    // receives a change.
    OrvikTest::CQueueInvoker destination;
    OrvikTest::CManualTimerProvider timers;
    Orvik::CoreUtilities::CMemMessageLog log;
    CSkinModel source{&timers, &sourceLoop, &log};
    CSkinModel target{&timers, &destination, &log};
};

} // namespace

TEST(ModelExport, ExportNamesCarryTheSourceIdWhenItHasOne) {
    // One case has a model id and exports "gain" as "shared.gain"; the other has none, and the
    // name stays "gain" with no leading dot.
    for (const auto& [attributes, name] : {std::pair<std::string, std::string>{" id=\"shared\"", "shared.gain"},
                                           std::pair<std::string, std::string>{"", "gain"}}) {
        SExportModels models(attributes);
        // A null filter exports the exposed objects without regard to who refers to them.
        EXPECT_TRUE(ExportModelObjects(models.target, models.source, nullptr));
        Orvik::Runtime::IDynamicObject* exported = models.target.GetObjects()->GetObject(name.c_str());
        ASSERT_NE(exported, nullptr) << name;
        EXPECT_EQ(exported, models.source.GetObjects()->GetObject("gain")); // the object itself
        EXPECT_EQ(models.target.GetObjects()->GetObject((name + "x").c_str()), nullptr);
        EXPECT_EQ(models.target.GetObjects()->GetObject("shared.hidden"), nullptr); // not exposed
    }
}

// A direct export tests names with the curve query whatever the object's kind. A reference to
// "shared.shape.x_info" therefore brings in the base object "shared.shape", while
// "shared.gain.default" brings in nothing, because that query does not map a param's derived name
// back to "shared.gain".
TEST(ModelExport, FiltersExportOnlyReferencedNamesDirectlyByTheCurveQuery) {
    SExportModels models;
    CSkinModelExposure filter;
    filter.Expose("shared.gain.default");
    filter.Expose("shared.shape.x_info");
    EXPECT_TRUE(ExportModelObjects(models.target, models.source, &filter));
    EXPECT_EQ(ExportIds(*models.target.GetObjects()), std::vector<std::string>{"shared.shape"});

    // An empty filter differs from a null one: nothing is referenced, so nothing is exported, and
    // this still counts as success.
    SExportModels nothing;
    CSkinModelExposure empty;
    EXPECT_TRUE(ExportModelObjects(nothing.target, nothing.source, &empty));
    EXPECT_TRUE(ExportIds(*nothing.target.GetObjects()).empty());
}

// Through proxies the param's derived name is honoured: "shared.gain.default" gets an object of
// its own, without "shared.gain" itself being created. "shared.shape" is absent since the filter
// does not mention it.
TEST(ModelExport, ProxiesFollowTheFilterOfTheirKindAndWritableObjectsGetWritableProxies) {
    SExportModels models;
    CSkinModelExposure filter;
    filter.Expose("shared.gain.default"); // the param query reports the derived name
    filter.Expose("shared.title");
    EXPECT_TRUE(ExportModelObjectsThroughProxies(models.target, models.source, &filter));
    EXPECT_EQ(ExportIds(*models.target.GetObjects()),
              (std::vector<std::string>{"shared.gain.default", "shared.title"}));

    // A second destination is used because the target already holds two of these names and would
    // refuse them. Being declared after models, it is destroyed first, while the source loop its
    // proxies disconnect through still exists.
    CSkinModel skin{&models.timers, &models.destination, &models.log};
    filter.Expose("shared.gain");
    EXPECT_TRUE(ExportModelObjectsThroughProxies(skin, models.source, &filter));
    Orvik::Runtime::IDynamicObject* gain = skin.GetObjects()->GetObject("shared.gain");
    ASSERT_NE(gain, nullptr);
    Orvik::SkinEngine::IParam* writable = GetInterfaceOf<Orvik::SkinEngine::IParam>(*gain);
    ASSERT_NE(writable, nullptr);
    EXPECT_NE(gain, models.source.GetObjects()->GetObject("gain")); // a proxy, not the object
    EXPECT_EQ(writable->GetValue(), 2.0f);

    writable->SetValue(7.0f); // crosses to the source thread
    float sourceValue = 0.0f;
    // The source object belongs to the loop's thread, so it is read there. InvokeSync waits for
    // the command to finish, which keeps the captured local alive and makes sourceValue readable
    // right after the call.
    ASSERT_TRUE(models.sourceLoop.InvokeSync(new OrvikTest::CFunctionCommand([&] {
                                                 sourceValue = GetInterfaceOf<Orvik::SkinEngine::IConstParam>(
                                                                   *models.source.GetObjects()->GetObject("gain"))
                                                                   ->GetValue();
                                             }),
                                             true));
    EXPECT_EQ(sourceValue, 7.0f);

    // Now the change starts at the source. It is made on the source thread, and the notification
    // for the proxy waits in the destination queue instead of being delivered from that thread.
    ASSERT_TRUE(models.sourceLoop.InvokeSync(
        new OrvikTest::CFunctionCommand([&] {
            GetInterfaceOf<Orvik::SkinEngine::IParam>(*models.source.GetObjects()->GetObject("gain"))->SetValue(3.0f);
        }),
        true));
    models.destination.RunAll(); // the destination side's turn delivers the source's change
    EXPECT_EQ(writable->GetValue(), 3.0f);
}

TEST(ModelExport, WithoutAFilterEveryExposedValueObjectGetsAProxyWithItsDerivedObjects) {
    SExportModels models;
    // The shared body has no action, so one is added by hand. Ownership passes to the source
    // model, and the separate Expose call is needed because AddAction is given no exposure flag.
    ASSERT_TRUE(
        models.source.AddAction("open", new Orvik::DataModel::Objects::CAction(nullptr, false), CSkinModel::kOwned));
    ASSERT_TRUE(models.source.Expose("open"));
    EXPECT_TRUE(ExportModelObjectsThroughProxies(models.target, models.source, nullptr));
    const std::vector<std::string> ids = ExportIds(*models.target.GetObjects());
    // Derived names appear beside their base: "info" and "default" for params, "x_info" for the
    // curve, "z_info" for the surface. The list is searched for members, not compared as a whole,
    // so further derived ids would not break the test.
    for (const char* id :
         {"shared.gain", "shared.gain.info", "shared.gain.default", "shared.shape", "shared.shape.x_info",
          "shared.title", "shared.twice", "shared.twice.default", "shared.plane", "shared.plane.z_info"})
        EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << id;
    EXPECT_EQ(std::find(ids.begin(), ids.end(), "shared.open"), ids.end()); // actions: never through proxies
    EXPECT_EQ(std::find(ids.begin(), ids.end(), "shared.gain.min"), ids.end());
    Orvik::Runtime::IDynamicObject* twice = models.target.GetObjects()->GetObject("shared.twice");
    // The proxy of a formula param must not offer a write interface. Its value is 2*gain = 2*2 =
    // 4.
    EXPECT_EQ(GetInterfaceOf<Orvik::SkinEngine::IParam>(*twice), nullptr); // read-only stays read-only
    EXPECT_EQ(GetInterfaceOf<Orvik::SkinEngine::IConstParam>(*twice)->GetValue(), 4.0f);

    CSkinModel direct{&models.timers, &models.destination, &models.log};
    EXPECT_TRUE(ExportModelObjects(direct, models.source, nullptr));
    EXPECT_NE(direct.GetObjects()->GetObject("shared.open"), nullptr);
    EXPECT_EQ(direct.GetObjects()->GetObject("shared.gain.default"), nullptr); // no derived objects
}

TEST(ModelExport, DuplicateNamesAreLoggedAndTheExportGoesOn) {
    SExportModels models;
    auto* own = new Orvik::DataModel::Objects::CCaptureParam();
    ASSERT_TRUE(models.target.AddParam("shared.gain", own, Orvik::SkinEngine::kExposeObject, CSkinModel::kOwned));
    // Clearing the log here means that the single error counted below comes from the export.
    models.log.ClearAllMessages();
    // False reports the one refused name, yet the remaining objects are still exported, as the
    // presence of "shared.title" shows.
    EXPECT_FALSE(ExportModelObjects(models.target, models.source, nullptr));
    EXPECT_EQ(ExportErrorCount(models.log), 1);
    EXPECT_NE(models.target.GetObjects()->GetObject("shared.title"), nullptr);
    EXPECT_EQ(GetInterfaceOf<Orvik::SkinEngine::IParam>(*models.target.GetObjects()->GetObject("shared.gain")),
              static_cast<Orvik::SkinEngine::IParam*>(own)); // still the target's own

    // The proxy path follows the same rule: the taken "shared.title" makes the call return false,
    // while "shared.gain" still gets its proxy.
    SExportModels proxied;
    ASSERT_TRUE(proxied.target.AddString("shared.title", new Orvik::DataModel::Objects::CCaptureString(),
                                         Orvik::SkinEngine::kExposeObject, CSkinModel::kOwned));
    EXPECT_FALSE(ExportModelObjectsThroughProxies(proxied.target, proxied.source, nullptr));
    EXPECT_NE(proxied.target.GetObjects()->GetObject("shared.gain"), nullptr);
}

// After a refused join the parent holds its own "x": removing the sub-model's objects must leave
// it registered, persistent and exposed, and remove only what the sub-model joined.
TEST(ModelExport, RemovingASubModelsObjectsLeavesTheParentsOwnObjectsOfTheSameId) {
    OrvikTest::CManualTimerProvider timers;
    Orvik::CoreUtilities::CMemMessageLog log;
    CSkinModel parent{&timers, nullptr, &log};
    CSkinModel item{&timers, nullptr, &log};
    auto* parentX = new Orvik::DataModel::Objects::CCaptureParam();
    ASSERT_TRUE(parent.AddParam("x", parentX, Orvik::SkinEngine::kExposeObject, CSkinModel::kOwned));
    ASSERT_TRUE(parent.MakePersistent("x", false));
    ASSERT_TRUE(parent.Expose("x"));
    ASSERT_TRUE(item.AddParam("x", new Orvik::DataModel::Objects::CCaptureParam(), Orvik::SkinEngine::kExposeObject,
                              CSkinModel::kOwned));
    ASSERT_TRUE(item.AddParam("y", new Orvik::DataModel::Objects::CCaptureParam(), Orvik::SkinEngine::kExposeObject,
                              CSkinModel::kOwned));
    Orvik::Runtime::IDynamicObject* parentObject = parent.GetObjects()->GetObject("x");
    EXPECT_FALSE(parent.GetObjects()->AddObject("x", item.GetObjects()->GetObject("x"), 0)); // the refused join
    ASSERT_TRUE(parent.GetObjects()->AddObject("y", item.GetObjects()->GetObject("y"), 0));

    // The item has an "x" as well, but the parent's "x" is a different object. Removal has to
    // match the object, not just the id, and so takes out "y" alone.
    RemoveModelObjects(parent, item);
    EXPECT_EQ(parent.GetObjects()->GetObject("y"), nullptr);
    EXPECT_EQ(parent.GetObjects()->GetObject("x"), parentObject);
    EXPECT_EQ(parent.GetPersistentObjects()->GetObject("x"), parentObject);
    EXPECT_EQ(parent.GetExposedObjects()->GetObject("x"), parentObject);
    RemoveModelObjects(parent, item); // nothing left to remove
    EXPECT_EQ(parent.GetObjects()->GetObject("x"), parentObject);
}

TEST(ModelExport, ModelFilesAreCleanOrFailOnceWithTheFatalMessage) {
    struct SCase {
        const char* content;
        bool clean;
    };
    const SCase cases[] = {
        {"<MODEL><PARAM id=\"p\" exposed=\"true\"/></MODEL>", true},
        {"<MODEL><PARAM id=\"p\" exposed=\"true\"/>", false},
        {"<MODEL><PARAM_LINK from=\"a\"/></MODEL>", false},
        {"<MODEL><PARAM exposed=\"true\"/></MODEL>", false},
        {"<MODEL><FORMULA_PARAM id=\"f\" formula=\"1+\" exposed=\"true\"/></MODEL>", false},
        {"<SKIN/>", false},
        {"", false},
    };
    for (const SCase& item : cases) {
        OrvikTest::CTemporaryFolder folder;
        OrvikTest::CManualTimerProvider timers;
        Orvik::CoreUtilities::CMemMessageLog log;
        CSkinModel model{&timers, nullptr, &log};
        const std::string path = folder.File("m.model");
        std::ofstream(path) << item.content;
        EXPECT_EQ(ReadModelFile(path.c_str(), model, &log), item.clean) << item.content;
        // The return value and the log must agree: a false result comes with at least one error,
        // and a true one with none.
        EXPECT_EQ(ExportErrorCount(log) == 0, item.clean) << item.content; // the holder's rule
        const auto& messages = log.GetMessages();
        EXPECT_EQ(std::count_if(messages.begin(), messages.end(),
                                [](const auto& message) {
                                    return std::string(message.text.GetText()) == "Fatal error: model parsing failed";
                                }),
                  item.clean ? 0 : 1)
            << item.content;
    }
    OrvikTest::CManualTimerProvider timers;
    Orvik::CoreUtilities::CMemMessageLog log;
    CSkinModel model{&timers, nullptr, &log};
    EXPECT_FALSE(ReadModelFile(OrvikTest::CTemporaryFolder().File("absent.model").c_str(), model, &log));
}

// A shared model with the preprocessor's constructs and every link kind, read from its file and
// exported into an instance model whose file links to it.
TEST(ModelExport, ASharedModelFileWorksInAnInstanceModelThroughExport) {
    // The shared model outlives the instance model, whose links refer to its objects.
    OrvikTest::CManualTimerProvider sharedTimers;
    Orvik::CoreUtilities::CMemMessageLog sharedLog;
    CSkinModel shared{&sharedTimers, nullptr, &sharedLog};
    OrvikTest::CModelFactoryFixture instance;
    // REPEAT counts from 1 to 3, giving band1 to band3; LABEL adds band1_label to band3_label,
    // whose text is the band's name. "response" and "scaled" feed "combined" but are not exposed
    // themselves, so links inside the model do not depend on exposure.
    const std::string sharedPath = instance.Write(
        "shared.model",
        "<MODEL id=\"shared\">"
        "<DEFINE><BAND_GAIN base_type=\"PARAM\" min=\"-24\" max=\"24\" unit=\"dB\" exposed=\"true\"/></DEFINE>"
        "<TEMPLATE id=\"LABEL\" name=\"x\"><STRING id=\"$name$_label\" default=\"$name$\" exposed=\"true\"/>"
        "</TEMPLATE>"
        "<REPEAT count=\"3\" start=\"1\"><BAND_GAIN id=\"band$index$\"/><LABEL name=\"band$index$\"/></REPEAT>"
        "<PARAM id=\"master\" max=\"10\" default=\"1\"/>"
        "<PARAM id=\"mirror\" max=\"10\"/><PARAM id=\"animated\" max=\"10\"/><PARAM id=\"loudest\" min=\"-24\""
        " max=\"24\"/>"
        "<CURVE id=\"response\" y_default=\"2\"/><CURVE id=\"copy\"/><CURVE id=\"combined\"/>"
        "<STRING id=\"text\"/><STRING id=\"joined\"/><STRING id=\"copied\"/>"
        "<FORMULA_PARAM id=\"double\" formula=\"2*master\"/>"
        "<FORMULA_CURVE id=\"scaled\" formula=\"master*x\"/>"
        "<PARAM_LINK from=\"master\" to=\"mirror\"/>"
        "<PARAM_TO_STRING_LINK from=\"master\" to=\"text\" content=\"{value}\" value_format=\".0\"/>"
        "<CURVE_LINK from=\"scaled\" to=\"copy\"/>"
        "<STRING_LINK from=\"band1_label\" to=\"copied\"/>"
        "<PARAM_ANIMATED_LINK from=\"master\" to=\"animated\" duration_ms=\"0\"/>"
        "<PARAM_MULTI_LINK from=\"band1;band2;band3\" to=\"loudest\" mux_function=\"max\"/>"
        "<CURVE_MULTI_LINK from=\"response;scaled\" to=\"combined\" mux_function=\"+\"/>"
        "<STRING_MULTI_LINK from=\"band1_label;band2_label\" to=\"joined\" separator=\"+\"/>"
        "<EXPOSED_OBJECTS object_ids=\"master;mirror;animated;loudest;combined;copy;text;joined;copied;double\"/>"
        "<PERSISTENT_OBJECTS object_ids=\"master\"/>"
        "</MODEL>");
    ASSERT_TRUE(ReadModelFile(sharedPath.c_str(), shared, &sharedLog));
    ASSERT_EQ(ExportErrorCount(sharedLog), 0);

    const std::string instancePath =
        instance.WriteModel("<PARAM id=\"volume\" max=\"10\"/><PARAM id=\"seen\" min=\"-24\" max=\"24\"/>"
                            "<STRING id=\"seen_text\"/>"
                            "<PARAM_LINK from=\"volume\" to=\"shared.master\" trigger_condition=\"modify\"/>"
                            "<PARAM_LINK from=\"shared.loudest\" to=\"seen\"/>"
                            "<STRING_LINK from=\"shared.joined\" to=\"seen_text\"/>");
    // The order of these three steps matters. PreParse records the names the instance file refers
    // to, the export uses that exposure as its filter and puts the matching objects into the
    // instance model, and Parse then resolves the "shared." links against them. Without the export
    // in between, those ids would be unknown to Parse.
    ASSERT_TRUE(instance.factory.PreParse(instancePath.c_str()));
    ASSERT_TRUE(ExportModelObjects(instance.model, shared, instance.model.GetExposure()));
    EXPECT_EQ(instance.model.GetObjects()->GetObject("shared.mirror"), nullptr); // not referenced
    ASSERT_TRUE(instance.factory.Parse(instancePath.c_str())) << ::testing::PrintToString(instance.Problems());

    // Looks ids up in the shared model itself, so unexposed objects can be reached too. The result
    // is dereferenced without a check, so the id must exist.
    auto sharedParam = [&](const char* id) {
        return GetInterfaceOf<Orvik::SkinEngine::IParam>(*shared.GetObjects()->GetObject(id));
    };
    auto sharedText = [&](const char* id) {
        return std::string(
            GetInterfaceOf<Orvik::SkinEngine::IConstString>(*shared.GetObjects()->GetObject(id))->GetValue());
    };
    EXPECT_EQ(sharedText("joined"), "band1+band2");
    EXPECT_EQ(sharedText("copied"), "band1");
    EXPECT_EQ(std::string(
                  GetInterfaceOf<Orvik::SkinEngine::IConstString>(*instance.model.GetObjects()->GetObject("seen_text"))
                      ->GetValue()),
              "band1+band2");

    instance.Param("volume")->SetValue(4.0f); // instance -> shared, then the shared links
    EXPECT_EQ(sharedParam("master")->GetValue(), 4.0f);
    EXPECT_EQ(sharedParam("mirror")->GetValue(), 4.0f);
    // With a duration of 0 ms the animated link reaches its goal at once, without a timer being
    // fired by the test.
    EXPECT_EQ(sharedParam("animated")->GetValue(), 4.0f);
    EXPECT_EQ(sharedText("text"), "4");
    EXPECT_EQ(GetInterfaceOf<Orvik::SkinEngine::IConstParam>(*shared.GetObjects()->GetObject("double"))->GetValue(),
              8.0f);
    auto curveAt = [&](const char* id, float x) {
        return GetInterfaceOf<Orvik::SkinEngine::IConstCurve>(*shared.GetObjects()->GetObject(id))
            ->GetValue()
            .GetValue(x);
    };
    // "scaled" is master*x, so at x = 2 it is 4*2 = 8, and "copy" follows it.
    EXPECT_EQ(curveAt("copy", 2.0f), 8.0f);
    // "response" has no points and gives its y_default of 2; the "+" mux adds the 8 of "scaled".
    EXPECT_EQ(curveAt("combined", 2.0f), 10.0f);

    sharedParam("band2")->SetValue(12.0f); // shared -> instance
    // "loudest" is the maximum of the three bands. Setting band2 to 12 makes it 12, which travels
    // through the link into "seen", whose range of -24 to 24 admits it.
    EXPECT_EQ(instance.Param("seen")->GetValue(), 12.0f);
}
