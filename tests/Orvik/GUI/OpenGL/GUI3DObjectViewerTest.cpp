// Tests of the 3D object viewer: it draws its root while the root is visible, repaints once for
// any burst of changes in its tree, clears to the background when the only object goes, follows
// its scale and viewpoint setters, and deletes its tree.
#include "Orvik/GUI/OpenGL/GUI3DObjectViewer.h"

#include "Orvik/GUI/OpenGL/3DCompositeObject.h"

#include "OpenGLTestSupport.h"

#include <gtest/gtest.h>

using Orvik::GUI::OpenGL::C3DCompositeObject;
using Orvik::GUI::OpenGL::C3DObjectBase;

namespace {

// A square of two units around the origin in the plane z = 0, in a colour of its own, drawn at the
// object's opacity; counts its deletions.
class CViewerSquareObject : public C3DObjectBase {
public:
    explicit CViewerSquareObject(int* deletions = nullptr) : m_deletions(deletions) {}
    ~CViewerSquareObject() override {
        if (m_deletions != nullptr)
            ++*m_deletions;
    }
    void DrawContent() override {
        glBegin(GL_QUADS);
        glColor4f(0.0f, 0.8f, 0.9f, GetOpacity());
        glVertex3f(-1, -1, 0);
        glVertex3f(1, -1, 0);
        glVertex3f(1, 1, 0);
        glVertex3f(-1, 1, 0);
        glEnd();
    }

private:
    int* m_deletions;
};

class ThreeDObjectViewers : public GUITest::CContentPanelTest {
protected:
    ThreeDObjectViewers() : square(new CViewerSquareObject(&deletions)), viewer(new C3DCompositeObject) {
        viewer.GetRoot()->AddChild(square);
        viewer.SetSize({160, 120});
        viewer.SetTZ(-4);
    }
    void CreateViewer() {
        ASSERT_TRUE(viewer.Create(content));
        Platform::Desktop::PumpUntilIdle();
        viewer.frames = 0;
        viewer.invalidations = 0;
    }
    COLORREF Centre(const char* name) { return OpenGLTest::CaptureView(viewer.GetHandle(), name).At(80, 60); }

    int deletions = 0;
    CViewerSquareObject* square;
    OpenGLTest::CCountingViewer viewer;
};

constexpr COLORREF kSquare = RGB(0, 204, 230);

} // namespace

TEST_F(ThreeDObjectViewers, DrawTheTreeAndRepaintOnceForABurstOfChanges) {
    CreateViewer();
    EXPECT_TRUE(OpenGLTest::IsNear(Centre("ThreeDViewerSquare"), kSquare, 8));
    square->SetPosition(0.5f, 0, 0);
    square->SetOpacity(0.9f);
    square->SetPosition(0, 0, 0);
    EXPECT_EQ(viewer.invalidations, 3);
    Platform::Desktop::PumpUntilIdle();
    EXPECT_EQ(viewer.frames, 1);
}

TEST_F(ThreeDObjectViewers, HidingTheOnlyObjectRepaintsOnceToTheBackground) {
    CreateViewer();
    viewer.frames = 0;
    square->SetVisible(false);
    EXPECT_EQ(viewer.invalidations, 1);
    EXPECT_EQ(Centre("ThreeDViewerHidden"), RGB(0, 0, 0));
    EXPECT_EQ(viewer.frames, 1);
}

TEST_F(ThreeDObjectViewers, DrawNothingWhileTheRootIsHidden) {
    CreateViewer();
    viewer.GetRoot()->SetVisible(false);
    EXPECT_EQ(Centre("ThreeDViewerRootHidden"), RGB(0, 0, 0));
    viewer.GetRoot()->SetVisible(true);
    EXPECT_TRUE(OpenGLTest::IsNear(Centre("ThreeDViewerRootShown"), kSquare, 8));
}

TEST_F(ThreeDObjectViewers, ScaleAndViewpointSettersRepaintDirectly) {
    CreateViewer();
    viewer.SetSX(0.1f);
    viewer.SetSY(0.1f);
    EXPECT_EQ(viewer.invalidations, 2);
    const Platform::Desktop::SImage scaled = OpenGLTest::CaptureView(viewer.GetHandle(), "ThreeDViewerScaled");
    EXPECT_EQ(scaled.At(80 - 20, 60), RGB(0, 0, 0)) << "a tenth of the square is narrower";
    EXPECT_TRUE(OpenGLTest::IsNear(scaled.At(80, 60), kSquare, 8));

    // 90 degrees about x shows the square edge-on: nothing but the background.
    viewer.SetSX(1);
    viewer.SetSY(1);
    viewer.SetRX(90);
    EXPECT_EQ(viewer.GetRX(), 90);
    EXPECT_NEAR(viewer.GetRXRadians(), 1.5707963f, 2e-7f);
    const Platform::Desktop::SImage edgeOn = OpenGLTest::CaptureView(viewer.GetHandle(), "ThreeDViewerEdgeOn");
    EXPECT_EQ(edgeOn.At(80, 30), RGB(0, 0, 0));
    EXPECT_EQ(edgeOn.At(40, 60), RGB(0, 0, 0));
}

TEST(ThreeDObjectViewerTree, IsDeletedWithTheViewerAndAViewerWithoutRootDrawsNothing) {
    int deletions = 0;
    {
        auto* root = new C3DCompositeObject;
        root->AddChild(new CViewerSquareObject(&deletions));
        auto* group = new C3DCompositeObject;
        group->AddChild(new CViewerSquareObject(&deletions));
        root->AddChild(group);
        Orvik::GUI::OpenGL::CGUI3DObjectViewer viewer(root);
        EXPECT_EQ(viewer.GetRoot(), root);
    }
    EXPECT_EQ(deletions, 2);
    Orvik::GUI::OpenGL::CGUI3DObjectViewer empty(nullptr);
    empty.DrawScene();
}
