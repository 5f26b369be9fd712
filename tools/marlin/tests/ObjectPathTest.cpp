/*
 * Builds small object trees in a freshly reset engine and compares the pointers ObjectPath::Find
 * returns with the objects created, then turns one object back into its path with ObjectPath::Of.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "tools/marlin/ObjectPath.h"

namespace marlin_cli {
namespace {

// Returns the child, so calls nest: the inner call makes Form below the panel and the outer one
// puts Submit below Form.
std::shared_ptr<engine::GameObject> Under(engine::GameObject& parent, const std::string& name) {
    auto child = engine::GameObject::Create(name);
    child->transform()->SetParent(parent.transform(), false);
    return child;
}

TEST(ObjectPathTest, FindsAmongRootsSharingANameAndInactiveObjects) {
    engine::Engine::Reset();
    auto empty = engine::GameObject::Create("Panel");  // a root of the same name, without the path
    auto panel = engine::GameObject::Create("Panel");
    auto submit = Under(*Under(*panel, "Form"), "Submit");
    submit->SetActive(false);
    struct Row {
        const char* path;
        engine::GameObject* expected;
    };
    // The bare name must give the root created first, while the full path has to get past that
    // childless root to the second Panel, whose Submit is inactive.
    const Row rows[] = {
        {"Panel", empty.get()},
        {"Panel/Form/Submit", submit.get()},
        {"Panel/Form/Nowhere", nullptr},
        {"Nowhere/Form", nullptr},
        {"", nullptr},
        {"/Form", nullptr},
    };
    for (const Row& r : rows) EXPECT_EQ(ObjectPath::Find(r.path), r.expected) << "'" << r.path << "'";
    EXPECT_EQ(ObjectPath::Of(*submit), "Panel/Form/Submit");
    engine::Object::Destroy(submit);
    // Steps one frame between Destroy and the lookup, so the test asks nothing about the time
    // before the step.
    engine::Engine::Step(0.02);
    EXPECT_EQ(ObjectPath::Find("Panel/Form/Submit"), nullptr) << "a destroyed object is not found";
    engine::Engine::Reset();
}

}  // namespace
}  // namespace marlin_cli
