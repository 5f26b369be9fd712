/*
 * Drives the UI through engine frames: helpers write mouse state into Input and then step the
 * engine, so that pointer events, drags and clicks arise as the frame runs. Fixtures derive from
 * UiScene, build widgets with Place or PlaceWith after SetUp, and act on them with Press, MoveTo,
 * Release and Tap. Recorder turns the callbacks an object receives into strings whose order a test
 * can compare.
 */
#pragma once
// Shared set-up for the UI tests: a fresh engine, a 1280x720 screen, a root canvas, an event
// system, widgets placed by screen rectangle, and a recorder of the events an object hears.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/AxisEventData.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/EventTrigger.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/PointerEventData.h"
#include "platform/engine/ui/RectTransform.h"

namespace engine::uitest {

// Every event the object hears, as "<object>:<event>".
class Recorder : public EventTrigger {
public:
    // Public and shared, so several recorders can be pointed at one vector to see the order of
    // events across objects.
    std::shared_ptr<std::vector<std::string>> log = std::make_shared<std::vector<std::string>>();
    int lastClickCount = 0;

    void OnPointerEnter(PointerEventData&) override { Add("enter"); }
    void OnPointerExit(PointerEventData&) override { Add("exit"); }
    void OnPointerDown(PointerEventData&) override { Add("down"); }
    void OnPointerUp(PointerEventData&) override { Add("up"); }
    void OnPointerClick(PointerEventData& d) override {
        lastClickCount = d.clickCount;
        Add("click");
    }
    void OnInitializePotentialDrag(PointerEventData&) override { Add("potential"); }
    void OnBeginDrag(PointerEventData&) override { Add("begin"); }
    void OnDrag(PointerEventData&) override { Add("drag"); }
    void OnEndDrag(PointerEventData&) override { Add("end"); }
    void OnDrop(PointerEventData&) override { Add("drop"); }
    void OnScroll(PointerEventData&) override { Add("scroll"); }
    void OnSelect(BaseEventData&) override { Add("select"); }
    void OnDeselect(BaseEventData&) override { Add("deselect"); }
    void OnSubmit(BaseEventData&) override { Add("submit"); }
    void OnCancel(BaseEventData&) override { Add("cancel"); }
    // The direction is logged as its enum number, so value 2 on object A gives "A:move2".
    void OnMove(AxisEventData& d) override { Add("move" + std::to_string(static_cast<int>(d.moveDir))); }

private:
    void Add(const std::string& what) { log->push_back(objectName() + ":" + what); }
};

class UiScene : public ::testing::Test {
protected:
    // May run more than once in a test: table tests call it for each case, and it replaces the
    // handles below. The reset comes first, so the resolution and objects set here belong to the
    // fresh engine.
    void SetUp() override {
        Engine::Reset();
        Screen::SetResolution(1280, 720);
        canvasObject = GameObject::Create("Canvas");
        canvas = canvasObject->AddComponent<Canvas>();
        eventSystemObject = GameObject::Create("EventSystem");
        eventSystem = eventSystemObject->AddComponent<EventSystem>();
    }
    void TearDown() override { Engine::Reset(); }

    // An object under `parent` (the canvas when null) whose screen rectangle is
    // (x, y, w, h) when the parent fills the screen, with a raycast-target image.
    std::shared_ptr<GameObject> Place(const std::string& name, float x, float y, float w, float h,
                                      GameObject* parent = nullptr) {
        auto go = GameObject::Create(name);
        go->transform()->SetParent((parent ? parent : canvasObject.get())->transform(), false);
        auto* rt = RectTransform::Ensure(go.get());
        // With anchors and pivot all at the bottom left corner, sizeDelta is the plain size and
        // anchoredPosition the plain offset from the parent's corner. Under a parent at (100,
        // 100), a child placed at (0, 0) therefore appears at (100, 100).
        rt->set_anchorMin({0, 0});
        rt->set_anchorMax({0, 0});
        rt->set_pivot({0, 0});
        rt->set_sizeDelta({w, h});
        rt->set_anchoredPosition({x, y});
        go->AddComponent<Image>();
        return go;
    }

    // T joins the rectangle and image that Place has already set up; the owning object is reached
    // through gameObject() on the result.
    template <class T>
    std::shared_ptr<T> PlaceWith(const std::string& name, float x, float y, float w, float h,
                                 GameObject* parent = nullptr) {
        return Place(name, x, y, w, h, parent)->AddComponent<T>();
    }

    static void Frame() { Engine::Step(1.0 / 60); }
    static void MoveTo(float x, float y) {
        // No button state is touched, so between Press and Release this acts as a drag.
        Input::SetMousePosition({x, y, 0});
        Frame();
    }
    static void Press(float x, float y) {
        Input::SetMousePosition({x, y, 0});
        Input::PressMouseButton(0);
        Frame();
    }
    static void Release(float x, float y) {
        Input::SetMousePosition({x, y, 0});
        Input::ReleaseMouseButton(0);
        Frame();
    }
    // Takes two frames, so the press is handled before the release.
    static void Tap(float x, float y) {
        Press(x, y);
        Release(x, y);
    }

    std::shared_ptr<GameObject> canvasObject;
    std::shared_ptr<Canvas> canvas;
    std::shared_ptr<GameObject> eventSystemObject;
    std::shared_ptr<EventSystem> eventSystem;
};

}  // namespace engine::uitest
