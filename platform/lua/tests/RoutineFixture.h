#pragma once
// A state on a fresh engine with a frame driver host and script routines registered.

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/lua/FrameDriver.h"
#include "platform/lua/ScriptRoutines.h"
#include "platform/lua/tests/LuaFixture.h"

class RoutineFixture : public LuaFixture {
protected:
    void SetUp() override {
        engine::Engine::Reset();
        LuaFixture::SetUp();
        object = engine::GameObject::Create("LuaManager");
        driver = object->AddComponent<lua::FrameDriver>();
        driver->SetState(state);
        ASSERT_TRUE(lua::ScriptRoutines::Register(state, driver));
    }
    void TearDown() override {
        state.Close();
        engine::Engine::Reset();
    }
    // Frames of 0.02 s: one fixed step each.
    void Frames(int n) { engine::Engine::StepFrames(n, 0.02); }
    std::string Log() { return Eval("return table.concat(log, ',')").AsString(); }

    std::shared_ptr<engine::GameObject> object;
    std::shared_ptr<lua::FrameDriver> driver;
};
