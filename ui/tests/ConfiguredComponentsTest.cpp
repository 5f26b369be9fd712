// UI components configured from prefabs: set-up runs after the prefab's fields and references
// are in place, references the content names are kept, and meshes arrive as plain data.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PolygonCollider2D.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/CanvasRenderer.h"
#include "platform/engine/ui/InputField.h"
#include "platform/engine/ui/ScrollRect.h"
#include "ui/CheckInputLength.h"
#include "ui/MeshImage.h"
#include "ui/MyScrollRect.h"
#include "ui/PolygonImage.h"
#include "ui/UUICenterOnChild.h"
#include "ui/UiComponentTypes.h"

namespace {

using engine::GameObject;

// Builds small object trees, either from JSON through Make or by hand with GameObject::Create, and
// checks what the UI components have set up once their fields are in place. SetUp gives each test
// a reset engine with the UI types registered and a sink that gathers log messages in logs;
// TearDown undoes both. Where set-up must wait for a field, a test adds the component to an
// inactive object, assigns the field and then activates the object.
class ConfiguredComponentsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Reset();
        // The type names in the prefabs and the ComponentRegistry lookups depend on this
        // registration, so it comes before any test body.
        GameLogic::RegisterUiComponentTypes();
        // The sink holds a pointer to this fixture, so it must not outlive it.
        sink = engine::Debug::AddSink([this](engine::LogType, const std::string& m) { logs.push_back(m); });
    }
    void TearDown() override {
        // Removed before the reset, so nothing logged from here on is written into a fixture about
        // to be destroyed.
        engine::Debug::RemoveSink(sink);
        engine::Engine::Reset();
    }
    std::shared_ptr<GameObject> Make(const char* json) {
        std::string error;
        auto prefab = engine::Prefab::Parse("Screen", json, &error);
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
        // function that returns one. A failed parse therefore goes on to return null, and callers
        // assert on the result.
        EXPECT_NE(prefab, nullptr) << error;
        return prefab ? prefab->Instantiate() : nullptr;
    }
    int sink = 0;
    std::vector<std::string> logs;
};

TEST_F(ConfiguredComponentsTest, AVerticalScrollViewFromAPrefabKeepsItsAxisWithoutAWarning) {
    // Without a described field the prefab could not set the axes, and the checks below would say
    // nothing about the set-up.
    if (!engine::ComponentRegistry::Find("MyScrollRect")->FindField("horizontal"))
        GTEST_SKIP() << "the engine scroll view's axes are not described yet";
    auto outer = Make(R"({"name": "Outer", "components": [{"type": "ScrollRect", "fields": {"vertical": false}}],
        "children": [{"name": "Inner", "components": [{"type": "MyScrollRect", "fields": {
            "horizontal": false, "vertical": true, "scrollGroupType": "ScrollRect_ScrollRect", "upperScrollRect": ""}}]}]})");
    ASSERT_NE(outer, nullptr);
    auto view = outer->transform()->Find("Inner")->gameObject()->GetComponent<MyScrollRect>();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->vertical);
    EXPECT_FALSE(view->horizontal);
    EXPECT_EQ(view->dir, MyScrollRect::Direction::Vertical);
    // The reference was in place when the set-up looked for the enclosing view.
    EXPECT_EQ(view->upperScroll, outer->GetComponent<engine::ScrollRect>());
    // Messages still waiting are delivered first; otherwise the loop could pass just because the
    // warning had not reached logs yet.
    engine::Debug::DispatchPending();
    for (const auto& m : logs) EXPECT_EQ(m.find("Horizontal和Vertical"), std::string::npos) << m;
}

TEST_F(ConfiguredComponentsTest, PagesFromAPrefabAreTheGridsActiveChildren) {
    // The grid's path starts at the prefab's root: Grid lies under View, yet the component on View
    // names it "View/Grid".
    auto root = Make(R"({"name": "Banner", "children": [{"name": "View",
        "components": [{"type": "UUICenterOnChild", "fields": {"uUIGrid": "View/Grid", "scrollSpeed": 4}}],
        "children": [{"name": "Grid", "children": [{"name": "a"}, {"name": "b"}, {"name": "hidden", "active": false},
                                                   {"name": "c"}]}]}]})");
    ASSERT_NE(root, nullptr);
    auto pages = root->transform()->Find("View")->gameObject()->GetComponent<UUICenterOnChild>();
    ASSERT_NE(pages, nullptr);
    // The grid has four children, and the inactive one is not counted.
    EXPECT_EQ(pages->pageCount, 3);
    // Pages are spread evenly over 0..1, so three pages lie at 0/2, 1/2 and 2/2.
    EXPECT_EQ(pages->pageArray, (std::vector<float>{0, 0.5f, 1}));
    EXPECT_EQ(pages->scrollSpeed, 4);
}

TEST_F(ConfiguredComponentsTest, ANameFieldFromAPrefabIsLimitedFromTheStart) {
    auto form = Make(R"({"name": "Form", "components": [{"type": "InputField"},
        {"type": "CheckInputLength", "fields": {"input": "", "CHARACTER_LIMIT": 4, "m_SplitType": "Unicode"}}]})");
    ASSERT_NE(form, nullptr);
    auto field = form->GetComponent<engine::InputField>();
    field->set_text("ab\xE4\xB8\xADxyz");  // a, b, a wide character, x, y, z
    // The wide character counts as two: a and b use 2 of the 4, the wide one fills the rest, and x
    // would be the fifth. Its three UTF-8 bytes are kept whole.
    EXPECT_EQ(field->text(), "ab\xE4\xB8\xAD");
}

TEST_F(ConfiguredComponentsTest, AConfiguredColliderIsKeptAndTheObjectsOwnIsTheFallback) {
    auto shape = GameObject::Create("Shape");
    auto configured = shape->AddComponent<engine::PolygonCollider2D>();
    auto go = GameObject::Create("Map");
    go->AddComponent<engine::PolygonCollider2D>();
    // Inactive while the image is added, so its set-up waits until the collider has been assigned.
    go->SetActive(false);
    auto image = go->AddComponent<PolygonImage>();
    image->polygonCollider2D = configured;
    go->SetActive(true);
    // Map has a collider of its own as well, so this shows that the configured one wins.
    EXPECT_EQ(image->polygonCollider2D, configured);
    auto bare = GameObject::Create("Bare");
    bare->AddComponent<engine::PolygonCollider2D>();
    // Bare is active and nothing is configured, so set-up falls back to the collider on the same
    // object.
    EXPECT_EQ(bare->AddComponent<PolygonImage>()->polygonCollider2D, bare->GetComponent<engine::PolygonCollider2D>());
}

TEST_F(ConfiguredComponentsTest, MeshesCrossAsVerticesTextureCoordinatesAndTriangles) {
    const auto* mesh = engine::ComponentRegistry::Find("MeshImage")->FindField("mesh");
    ASSERT_NE(mesh, nullptr);
    auto go = GameObject::Create("Shape");
    auto renderer = go->AddComponent<engine::CanvasRenderer>();
    go->SetActive(false);
    auto image = go->AddComponent<MeshImage>();
    std::string error;
    auto parsed = engine::Prefab::Parse("M", R"({"name": "M", "components": [{"type": "MeshImage", "fields": {"mesh":
        {"vertices": [[1, 0, 0], [0, 1, 0], [0, 0, 0]], "uv": [[1, 0], [0, 1], [0, 0]], "triangles": [0, 1, 2]}}}]})",
                                        &error);
    ASSERT_NE(parsed, nullptr) << error;
    auto made = parsed->Instantiate();
    ASSERT_NE(made, nullptr);
    ASSERT_NE(made->GetComponent<MeshImage>()->mesh, nullptr);
    EXPECT_EQ(made->GetComponent<MeshImage>()->mesh->triangles, (std::vector<int>{0, 1, 2}));
    // Copied with the object, and drawn scaled by 100.
    ASSERT_TRUE(mesh->Set(*image, mesh->get(*made->GetComponent<MeshImage>())));
    go->SetActive(true);
    ASSERT_TRUE(renderer->mesh());
    // The first vertex (1, 0, 0) times 100; the texture coordinates checked next are not scaled.
    EXPECT_EQ(renderer->mesh()->vertices[0], (engine::Vector3{100, 0, 0}));
    EXPECT_EQ(renderer->mesh()->uv[1], (engine::Vector2{0, 1}));

    std::string why;
    engine::ValueObject bad;
    // One vertex allows only index 0, so the triangle 0, 0, 1 is refused at its last index, and
    // the message must name that index.
    bad.Set("vertices", engine::Value(engine::ValueArray{engine::Value(engine::ValueArray{1, 2, 3})}));
    bad.Set("triangles", engine::Value(engine::ValueArray{0, 0, 1}));
    EXPECT_FALSE(mesh->Set(*image, engine::Value(std::move(bad)), &why));
    EXPECT_NE(why.find("triangle index 1"), std::string::npos) << why;
    // An empty value is accepted and clears the mesh, unlike the malformed one before it.
    EXPECT_TRUE(mesh->Set(*image, engine::Value()));
    EXPECT_EQ(image->mesh, nullptr);
}

}  // namespace
