#pragma once

#include "engine/core/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

namespace Engine {

// A runtime with one canvas on a reference-sized screen; elements are centred-anchored boxes.
class UITestScene : public ::testing::Test {
protected:
    void SetUp() override
    {
        Canvas::SetScreenSize(Canvas::ReferenceResolution);
        canvas = &SceneObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<RectTransform>();
    }
    void TearDown() override { Canvas::SetScreenSize(Canvas::ReferenceResolution); }

    /// A box of `size` whose centre is `offset` from its parent's centre, in reference units.
    SceneObject& Box(const char* name, SceneObject* parent, Vec2 offset, Vec2 size)
    {
        SceneObject& o = SceneObject::Create(name, &(parent ? parent : canvas)->GetTransform());
        auto& rect = o.AddComponent<RectTransform>();
        rect.SetAnchoredPosition(offset);
        rect.SetSize(size);
        return o;
    }

    Runtime runtime;
    SceneObject* canvas = nullptr;
};

} // namespace Engine
