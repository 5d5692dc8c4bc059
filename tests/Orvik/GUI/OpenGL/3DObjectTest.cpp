// Tests of the 3D objects: which changes raise the changed event, how it climbs the tree through
// visible parents only, the drawing of visible children in insertion order each under its own
// offset, and the depth-first deletion of the tree.
#include "Orvik/GUI/OpenGL/3DCompositeObject.h"

#include "Orvik/DataModel/EventCounter.h"

#include "OpenGLTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <limits>
#include <string>
#include <vector>

using Orvik::GUI::OpenGL::C3DCompositeObject;
using Orvik::GUI::OpenGL::C3DObjectBase;
using Orvik::GUI::OpenGL::I3DObject;

namespace {

// Logs its drawing with the offset it is drawn at, and its deletion, into a shared log.
class CLogging3DObject : public C3DObjectBase {
public:
    // The log is held by reference, and the destructor below still writes to it, so it has to
    // outlive every object built on it.
    CLogging3DObject(std::string name, std::vector<std::string>& log) : m_name(std::move(name)), m_log(log) {}
    // A destructor body runs before those of its bases, so a parent logs its own name before
    // anything the base class does with its children. The deletion order expected at the end of
    // the drawing test depends on this.
    ~CLogging3DObject() override { m_log.push_back("delete " + m_name); }

protected:
    void DrawContent() override {
        // OpenGL matrices are column-major, so elements 12, 13 and 14 hold the accumulated
        // translation. For "a1" that is root (1,0,0) plus a (0,2,0) plus its own (0,0,3), logged
        // as "a1 at 1,2,3".
        std::array<float, 16> matrix{};
        glGetFloatv(GL_MODELVIEW_MATRIX, matrix.data());
        m_log.push_back(m_name + " at " + std::to_string(static_cast<int>(matrix[12])) + "," +
                        std::to_string(static_cast<int>(matrix[13])) + "," +
                        std::to_string(static_cast<int>(matrix[14])));
    }

private:
    std::string m_name;
    std::vector<std::string>& m_log;
};

} // namespace

TEST(ThreeDObjects, RaiseTheChangedEventByTheRuleOfEachSetter) {
    struct SCase {
        const char* what;
        bool visible;
        std::function<void(I3DObject&)> change;
        int events;
    };
    // Opacity raises an event only when the value really changes on a visible object. Position
    // raises one on every call, even when hidden or unchanged. The "same opacity" row relies on a
    // new object starting at opacity 1.
    const std::vector<SCase> cases = {
        {"hide", true, [](I3DObject& o) { o.SetVisible(false); }, 1},
        {"show", false, [](I3DObject& o) { o.SetVisible(true); }, 1},
        {"show again", true, [](I3DObject& o) { o.SetVisible(true); }, 0},
        {"opacity while visible", true, [](I3DObject& o) { o.SetOpacity(0.5f); }, 1},
        {"opacity while hidden", false, [](I3DObject& o) { o.SetOpacity(0.5f); }, 0},
        {"the same opacity", true, [](I3DObject& o) { o.SetOpacity(1.0f); }, 0},
        {"a NaN opacity", true, [](I3DObject& o) { o.SetOpacity(std::numeric_limits<float>::quiet_NaN()); }, 0},
        {"position while visible", true, [](I3DObject& o) { o.SetPosition(1, 2, 3); }, 1},
        {"position while hidden", false, [](I3DObject& o) { o.SetPosition(1, 2, 3); }, 1},
        {"the same position", true, [](I3DObject& o) { o.SetPosition(0, 0, 0); }, 1},
        {"a child", true, [](I3DObject& o) { o.AddChild(new C3DCompositeObject); }, 1},
        {"a child while hidden", false, [](I3DObject& o) { o.AddChild(new C3DCompositeObject); }, 1},
        {"no child", true, [](I3DObject& o) { o.AddChild(nullptr); }, 0},
        {"itself", true, [](I3DObject& o) { o.AddChild(&o); }, 0},
    };
    for (const SCase& row : cases) {
        SCOPED_TRACE(row.what);
        C3DCompositeObject object;
        object.SetVisible(row.visible);
        // The counter is attached after the starting visibility is set, so an event raised by that
        // setup is not counted against the row.
        OrvikTest::CEventCounter changes(object.GetChangedEvent());
        row.change(object);
        EXPECT_EQ(changes.count, row.events);
    }
    // An opacity set while hidden raises nothing but must still be stored: showing the object
    // gives the single event, and the value reads back as 0.25.
    C3DCompositeObject object;
    object.SetVisible(false);
    object.SetOpacity(0.25f);
    OrvikTest::CEventCounter changes(object.GetChangedEvent());
    object.SetVisible(true);
    EXPECT_EQ(changes.count, 1) << "showing it afterwards raises one";
    EXPECT_EQ(object.GetOpacity(), 0.25f);
}

TEST(ThreeDObjects, PassAChildsChangeUpThroughVisibleParentsOnly) {
    // An object's own visibility decides whether it passes on a child's change. In the third row
    // the visible parent raises its event and the hidden root stops it there, giving 1 and 0. In
    // the second row the hidden parent stops it first, so the visible root hears nothing.
    const struct {
        bool parentVisible;
        bool rootVisible;
        int parentEvents;
        int rootEvents;
    } trees[] = {{true, true, 1, 1}, {false, true, 0, 0}, {true, false, 1, 0}, {false, false, 0, 0}};
    for (const auto& tree : trees) {
        SCOPED_TRACE(std::to_string(tree.parentVisible) + std::to_string(tree.rootVisible));
        C3DCompositeObject root;
        auto* parent = new C3DCompositeObject;
        auto* child = new C3DCompositeObject;
        root.AddChild(parent);
        parent->AddChild(child);
        parent->SetVisible(tree.parentVisible);
        root.SetVisible(tree.rootVisible);
        // Both counters start after the tree is built and its visibility set, and as later locals
        // they are destroyed before the root and its tree.
        OrvikTest::CEventCounter parentChanges(parent->GetChangedEvent());
        OrvikTest::CEventCounter rootChanges(root.GetChangedEvent());
        child->SetPosition(0, 1, 0);
        EXPECT_EQ(parentChanges.count, tree.parentEvents);
        EXPECT_EQ(rootChanges.count, tree.rootEvents);
    }
}

class ThreeDObjectDrawing : public GUITest::CGUIWindowTest {
protected:
    // Drawing and reading the matrix both need a current context, so the fixture keeps one on the
    // top-level window for the whole test.
    ThreeDObjectDrawing() : context(TopLevel()) {}
    OpenGLTest::CCurrentContext context;
};

TEST_F(ThreeDObjectDrawing, DrawsVisibleChildrenInTheirOrderEachUnderItsOffsetAndSkipsHiddenSubtrees) {
    // Declared outside the inner block so that it survives the root and can be checked for the
    // deletions.
    std::vector<std::string> log;
    {
        CLogging3DObject root("root", log);
        auto* a = new CLogging3DObject("a", log);
        auto* a1 = new CLogging3DObject("a1", log);
        auto* hidden = new CLogging3DObject("hidden", log);
        auto* b1 = new CLogging3DObject("b1", log);
        auto* c = new CLogging3DObject("c", log);
        root.AddChild(a);
        a->AddChild(a1);
        root.AddChild(hidden);
        hidden->AddChild(b1);
        root.AddChild(c);
        root.AddChild(a); // already a child: ignored
        root.SetPosition(1, 0, 0);
        a->SetPosition(0, 2, 0);
        a1->SetPosition(0, 0, 3);
        hidden->SetPosition(5, 5, 5);
        // "b1" stays visible itself and is missing from the drawing log only because its parent is
        // hidden.
        hidden->SetVisible(false);
        c->SetPosition(-4, 0, 0);
        root.SetVisible(false); // Render does not look at the object's own visibility

        // Render works on top of the current matrix, so starting from the identity makes each
        // logged translation the plain sum of the offsets.
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        root.Render();
        std::array<float, 16> after{};
        glGetFloatv(GL_MODELVIEW_MATRIX, after.data());
        // "c" lands at 1 - 4 = -3 with y back at 0, which shows that the offset of "a" was undone
        // before its sibling was drawn.
        EXPECT_EQ(log, (std::vector<std::string>{"root at 1,0,0", "a at 1,2,0", "a1 at 1,2,3", "c at -3,0,0"}));
        // Elements 0, 5, 10 and 15 are the diagonal, so this compares the matrix with the identity
        // set before Render.
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(after[i], i % 5 == 0 ? 1.0f : 0.0f) << "the matrix is restored";
        log.clear();
    }
    // Each object first, then its children, depth first, each once.
    EXPECT_EQ(log, (std::vector<std::string>{"delete root", "delete a", "delete a1", "delete hidden", "delete b1",
                                             "delete c"}));
}
