/*
 * Checks that SetAsLastSibling puts a transform behind its siblings, among the children of one
 * parent and among the roots alike.
 */
#include <gtest/gtest.h>

#include "platform/engine/GameObject.h"
#include "tests/support/HeadlessEngine.h"

using Engine::GameObject;

TEST(SiblingOrderTest, SetAsLastSiblingMovesAChildOrARootToTheEnd) {
    TestSupport::HeadlessEngine engine;
    engine.Step();
    GameObject& parent = GameObject::Create("parent");
    GameObject& a = GameObject::Create("a", parent.GetTransform());
    GameObject::Create("b", parent.GetTransform());
    a.GetTransform().SetAsLastSibling();
    EXPECT_EQ(parent.ChildAt(1).Name(), "a");
    EXPECT_EQ(a.GetTransform().GetSiblingIndex(), 1u);

    GameObject& root = GameObject::Create("root");
    parent.GetTransform().SetAsLastSibling();
    // Two roots are compared with each other, so the result does not depend on how many other
    // roots exist.
    EXPECT_GT(parent.GetTransform().GetSiblingIndex(), root.GetTransform().GetSiblingIndex());
}
