/*
 * Checks the life of LuaManager and the traffic between C++ and Lua. The normal order is InitLua,
 * which creates the state and the loader, then InitStart, which runs Main and makes the state
 * usable; Close or Reset ends it. Most tests write a Main script, start through StartLua and read
 * Lua globals back with Eval. Others stop between the steps, break a script, restart the state or
 * let scripts recurse through the host.
 */
#include <gtest/gtest.h>

#include "app/GlobalEvent.h"
#include "app/Util.h"
#include "platform/engine/Engine.h"
#include "platform/lua/FrameDriver.h"
#include "platform/lua/StateCore.h"
#include "scripting/tests/ScriptingFixture.h"

using GameLogic::LuaManager;

namespace {

// The shared start script. Main counts its own runs, so a value of one after a restart shows that
// the globals began anew. Game offers a function with arguments and one without, for calls by
// dotted name.
const char* kMain = R"(
calls = (calls or 0)
function Main() mainRuns = (mainRuns or 0) + 1 end
Game = { log = {} }
function Game.Initialize() table.insert(Game.log, "init") end
function Game.Add(a, b) Game.sum = a + b end
)";

}  // namespace

// The state and loader exist after InitLua, yet CanUseLua stays false until InitStart. Code that
// only tests for a state would therefore run too early.
TEST_F(ScriptingTest, StartSequenceRunsMainAndMakesTheStateUsable) {
    Script("Main", kMain);
    auto manager = LuaManager::Instance();
    manager->InitLua();
    EXPECT_FALSE(manager->CanUseLua()) << "usable only once InitStart attached the driver";
    ASSERT_TRUE(manager->luaState && manager->luaLoader);
    manager->InitStart();
    EXPECT_TRUE(manager->CanUseLua());
    EXPECT_EQ(Eval("mainRuns").AsInt(), 1);
    EXPECT_EQ(CountLogs(engine::LogType::Log, "AddSearchPath:" + GameLogic::AppConst::GameResRealPath + "/~Lua"), 1);
    ASSERT_NE(manager->gameObject()->GetComponent<lua::FrameDriver>(), nullptr);
    // Encoding a small array shows that the JSON library is not just listed but works.
    EXPECT_EQ(Eval("require('cjson').encode({1,2})").AsString(), "[1,2]");
    EXPECT_TRUE(Eval("package.loaded['cjson.safe'] ~= nil and pb ~= nil or package.loaded.pb ~= nil").AsBool());
}

// Calls by name reach functions inside tables, and a name that leads nowhere is dropped without an
// error. The same silence is expected once the manager is closed.
TEST_F(ScriptingTest, CallFunctionByDottedNameAndSilentDrops) {
    Script("Main", kMain);
    auto manager = StartLua();
    manager->CallFunction("Game.Add", {engine::Value(2), engine::Value(3)});
    EXPECT_EQ(Eval("Game.sum").AsInt(), 5);
    // The table and function names are passed apart here, yet reach the same function as the
    // dotted name Game.Initialize.
    GameLogic::Util::CallMethod("Game", "Initialize");
    EXPECT_EQ(Eval("#Game.log").AsInt(), 1);

    ClearLogs();
    // Two kinds of miss: first only the last part of the name is absent, then the very first
    // table.
    manager->CallFunction("Game.Missing", {});
    manager->CallFunction("Nothing.At.All", {});
    EXPECT_EQ(CountLogs(engine::LogType::Error), 0) << AllLogs();

    manager->Close();
    EXPECT_FALSE(manager->CanUseLua());
    manager->CallFunction("Game.Initialize", {});  // dropped: no state
    manager->DoFile("Main");
    GameLogic::Util::CallMethod("Game", "Initialize");
    EXPECT_EQ(CountLogs(engine::LogType::Error), 0) << AllLogs();
}

// CallLuaFunction loads a file and runs a function from it while CanUseLua is still false. This
// test does not call InitStart, so it adds the script folder itself. DoFile does wait for a usable
// state, which is why Main stays undefined.
TEST_F(ScriptingTest, CallLuaFunctionRunsBeforeInitStart) {
    Script("Main", kMain);
    Script("Tools/Once", "function RunOnce() ranOnce = true end");
    auto manager = LuaManager::Instance();
    manager->InitLua();
    manager->AddSearchPath(GameLogic::AppConst::GameResRealPath + "/~Lua");
    manager->CallLuaFunction("Tools/Once", "RunOnce");
    EXPECT_TRUE(Eval("ranOnce").AsBool());
    manager->DoFile("Main");  // not usable yet: dropped
    EXPECT_TRUE(Eval("Main").IsNull());
}

// Covers a runtime error inside a called function and a file that does not compile. Both must
// reach the callback, and neither may stop the frame updates.
TEST_F(ScriptingTest, ScriptErrorsReachTheErrorCallbackAndTheFrameLoopGoesOn) {
    Script("Main", kMain + std::string("function Game.Boom() error('boom here') end\n"
                                       "function Tick() ticks = (ticks or 0) + 1 end\n"
                                       "UpdateBeat:Add(Tick)\n"));
    Script("Broken", "this is not lua");
    auto manager = LuaManager::Instance();
    std::vector<std::string> errors;
    // Message and traceback are joined into one string, so the checks below hold whichever of the
    // two carries the text.
    manager->SetErrorCallback([&](const std::string& m, const std::string& tb) { errors.push_back(m + "|" + tb); });
    StartLua();
    manager->CallFunction("Game.Boom", {});
    manager->DoFile("Broken");
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("boom here"), std::string::npos);
    EXPECT_NE(errors[0].find("traceback"), std::string::npos);
    // Either log type is accepted; what counts is that the error is also logged.
    EXPECT_GE(CountLogs(engine::LogType::Error, "boom here") + CountLogs(engine::LogType::Exception, "boom here"), 1);
    engine::Engine::StepFrames(3, 0.02);
    // Three frames give three ticks, so the errors before them cost no update.
    EXPECT_EQ(Eval("ticks").AsInt(), 3);
}

// A function taken from one state must not run in another. After Reset the old reference is
// invalid and calling it gives null, and it stays that way when a new state exists, even though
// the same script defines Game.Hit again.
TEST_F(ScriptingTest, RestartGivesANewStateAndOldReferencesGoInert) {
    Script("Main", kMain + std::string("function Game.Hit() hits = (hits or 0) + 1; return hits end\n"));
    auto manager = StartLua();
    auto old = manager->luaState->GetFunction("Game.Hit");
    ASSERT_TRUE(old);
    EXPECT_EQ(old->Call({}).AsInt(), 1);
    uint64_t firstGeneration = manager->luaState->generation();

    manager->Reset();
    EXPECT_FALSE(manager->CanUseLua());
    EXPECT_FALSE(old->IsValid());
    EXPECT_TRUE(old->Call({}).IsNull());

    StartLua();
    // The generation number tells two states apart, so a reference can be matched to the state it
    // came from.
    EXPECT_NE(manager->luaState->generation(), firstGeneration);
    EXPECT_EQ(Eval("mainRuns").AsInt(), 1) << "Main ran again in a fresh state";
    EXPECT_TRUE(old->Call({}).IsNull());
    // A restart must not leave a second frame driver beside the first on the manager's object.
    EXPECT_EQ(manager->gameObject()->GetComponents<lua::FrameDriver>().size(), 1u);
}

// Time for routines comes from the stepped frames, not from the real clock, so the test can place
// itself on either side of a wait.
TEST_F(ScriptingTest, RoutinesRunUnderTheVirtualClock) {
    Script("Main", kMain + std::string(R"(
function Main()
  coroutine.start(function()
    stage = 1
    coroutine.wait(1.0)
    stage = 2
    coroutine.step()
    stage = 3
  end)
end)"));
    StartLua();
    EXPECT_EQ(Eval("stage").AsInt(), 1);
    // Forty frames of 0.02 s make 0.8 s, short of the one-second wait, so the stage is still 1.
    engine::Engine::StepFrames(40, 0.02);  // 0.8 s
    EXPECT_EQ(Eval("stage").AsInt(), 1);
    // Fifteen more frames reach 1.1 s. The wait ends near the fiftieth frame, and the frames left
    // over let the single step after it finish, so the stage goes from 1 through 2 to 3.
    engine::Engine::StepFrames(15, 0.02);  // past 1 s
    EXPECT_EQ(Eval("stage").AsInt(), 3);
}

// Without InitLuas, folder mode still gets its loader. In bundle mode the same lack makes InitLua
// fail and leaves neither loader nor state.
TEST_F(ScriptingTest, MissingInitLuasFailsOnlyWhereScriptsComeFromAssets) {
    assets.erase("InitLuas");
    auto manager = LuaManager::Instance();
    manager->InitLua();
    EXPECT_TRUE(manager->luaLoader) << "folder mode: the list is informative";
    GameLogic::AppConst::luaBundleMode = true;
    manager->InitLua();
    EXPECT_FALSE(manager->luaLoader);
    EXPECT_FALSE(manager->luaState);
    // Exactly one error over both attempts, so the attempt in folder mode must not log one.
    EXPECT_EQ(CountLogs(engine::LogType::Error, "InitLuas"), 1);
    // InitStart after a failed InitLua has to return quietly and leave Lua unusable.
    manager->InitStart();
    EXPECT_FALSE(manager->CanUseLua());
}

// A wrong type must stop the call with an error that gives the argument's position and the
// function's name. With the colon syntax the object itself is not counted: the table given to
// DoFile is argument 1.
TEST_F(ScriptingTest, WrongArgumentTypesFromScriptsAreLuaErrorsNamingTheCall) {
    Script("Main", kMain);
    auto manager = StartLua();
    std::vector<std::string> errors;
    manager->SetErrorCallback([&](const std::string& m, const std::string&) { errors.push_back(m); });
    struct Case {
        const char* code;
        const char* expected;
    } cases[] = {
        {"GameLogic.Util.md5(42)", "bad argument #1 to 'Util.md5' (string expected, got number)"},
        {"GlobalEvent.AddLuaEvent('x', 5)", "bad argument #2 to 'GlobalEvent.AddLuaEvent'"},
        {"LuaManager.Instance:DoFile({})", "bad argument #1 to 'LuaManager.DoFile'"},
        {"engine.GameObject.New('a'):SetActive('yes')", "bad argument #1 to 'GameObject.SetActive'"},
    };
    for (const auto& c : cases) {
        errors.clear();
        // The equals sign tells Lua to show the chunk name as written, so messages begin with case
        // instead of quoting the source.
        EXPECT_FALSE(manager->luaState->DoString(c.code, "=case"));
        ASSERT_EQ(errors.size(), 1u) << c.code;
        EXPECT_NE(errors[0].find(c.expected), std::string::npos) << errors[0];
    }
}

// Each time a Lua function crosses to C++ it may get a new wrapper, so adding and removing depend
// on comparing the function inside.
TEST_F(ScriptingTest, ScriptHandlersWrappingOneFunctionCompareEqual) {
    Script("Main", R"(
function Main()
  local bus = GameLogic.GameEvent.New()
  local count = 0
  local function onHit(args) count = count + args[1] end
  bus:AddEvent("hit", onHit, false)
  bus:AddEvent("hit", onHit, false)
  bus:DispatchEvent("hit", {2})
  bus:RemoveEvent("hit", onHit)
  bus:DispatchEvent("hit", {5})
  hits = count
  stillHas = bus:HasEvent("hit")
  GlobalEvent.AddLuaEvent("g", onHit)
  GlobalEvent.dispatchAsync("g", {10})
  GlobalEvent.updateEvent()
  GlobalEvent.RemoveLuaEvent("g", onHit)
  GlobalEvent.DispatchLuaEvent("g", {100})
  total = count
end)");
    StartLua();
    // The second AddEvent adds no second handler: dispatching 2 gives 2, not 4, and the 5 sent
    // after the removal is not counted. The event name itself remains known to the bus.
    EXPECT_EQ(Eval("hits").AsInt(), 2);
    EXPECT_TRUE(Eval("stillHas").AsBool());
    // The global bus continues from 2: the queued 10 makes 12, and the 100 sent after the removal
    // adds nothing.
    EXPECT_EQ(Eval("total").AsInt(), 12);
    // The global bus is reached statically and not through the fixture, so the test cleans it up
    // itself.
    GameLogic::GlobalEvent::remove();
}

// Script recursion through the host must end in a Lua error naming the call, not in a crash
// of the native stack: by name, through Util.CallMethod, and a click listener that presses
// its own button.
TEST_F(ScriptingTest, RecursionThroughTheHostRaisesStackOverflowNamingTheCall) {
    Script("Main", R"(
function Rec2() depth = depth + 1; LuaManager.Instance:CallFunction("Rec2") end
Deep = {}
function Deep.Rec() depth = depth + 1; Util.CallMethod("Deep", "Rec") end
function PressLoop()
  local button = GameObject.New("Loop"):AddComponent("Button")
  button.onClick:AddListener(function() depth = depth + 1; button:Press() end)
  button:Press()
end
function Main() end)");
    auto manager = StartLua();
    std::vector<std::string> errors;
    manager->SetErrorCallback([&](const std::string& m, const std::string&) { errors.push_back(m); });
    const struct {
        const char* code;
        const char* named;
    } cases[] = {
        {"pcall(Rec2)", "'Rec2'"},
        {"pcall(Deep.Rec)", "'Deep.Rec'"},
        {"pcall(PressLoop)", "stack overflow"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        errors.clear();
        // The script's own pcall catches the overflow, so DoString succeeds; the error callback
        // must have been told all the same. Depth is set back to zero for each case.
        ASSERT_TRUE(manager->luaState->DoString("depth = 0 " + std::string(c.code), "=case"));
        ASSERT_FALSE(errors.empty());
        EXPECT_NE(errors[0].find("stack overflow"), std::string::npos) << errors[0];
        // The button case has no function name to look for, so it repeats the check for the
        // overflow text.
        EXPECT_NE(errors[0].find(c.named), std::string::npos) << errors[0];
        // The depth reached has to lie close to MAX_CALL_DEPTH, which shows that the counted limit
        // ended the recursion and not the native stack. The small margin allows for routes that
        // enter the host at slightly different levels.
        EXPECT_GE(Eval("depth").AsInt(), lua::StateCore::MAX_CALL_DEPTH - 2);
        EXPECT_LE(Eval("depth").AsInt(), lua::StateCore::MAX_CALL_DEPTH + 1);
        // The state is still sound afterwards.
        EXPECT_EQ(Eval("1 + 1").AsInt(), 2);
    }
}
