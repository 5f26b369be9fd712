-- Event buses from scripts: dispatch, use-once, queue, and removal by the same function.
local T = require("testlib")

local bus = GameEvent.New()
local trace = {}
local function A(args) table.insert(trace, "A" .. (args[1] or "")) end
local function B() table.insert(trace, "B") end
bus:AddEvent("t", A, true)
bus:AddEvent("t", B, false)
bus:DispatchEvent("t", {1})
bus:DispatchEvent("t", {2})
T.eq(table.concat(trace, ","), "A1,B,B", "use-once then permanent")

trace = {}
bus:DispatchAsyncEvent("t", {})
T.eq(#trace, 0, "queued")
bus:UpdateEvent()
T.eq(table.concat(trace, ","), "B", "drained")
bus:RemoveEvent("t", B)
T.truthy(bus:HasEvent("t"), "empty list stays")
bus:RemoveEvent("t")
T.truthy(not bus:HasEvent("t"), "type removed")

local got = 0
local function onLogin(args) got = got + args[1] end
GlobalEvent.AddLuaEvent("login", onLogin)
GlobalEvent.DispatchLuaEvent("login", {5})
GlobalEvent.RemoveLuaEvent("login", onLogin)
GlobalEvent.DispatchLuaEvent("login", {5})
T.eq(got, 5, "removed by the same function")
T.eq(GlobalEvent.inst, GlobalEvent.inst, "one instance")

-- Overloads are chosen by how many arguments were passed: an explicit nil handler removes
-- nothing, and remove(nil) is refused instead of clearing the whole bus.
local kept = 0
local function keep() kept = kept + 1 end
GlobalEvent.add("login", keep)
GlobalEvent.remove("login", nil)
GlobalEvent.dispatch("login", {})
T.eq(kept, 1, "remove(type, nil) keeps the type's handlers")
T.fails(function() GlobalEvent.remove(nil) end, "no overload of 'GlobalEvent.remove'")
GlobalEvent.dispatch("login", {})
T.eq(kept, 2, "remove(nil) cleared nothing")
GlobalEvent.remove("login")
T.truthy(not GlobalEvent.hasEvent("login"), "remove(type)")

local own = GameEvent.New()
own:AddEvent("t", keep)
own:RemoveEvent("t", nil)
own:DispatchEvent("t", {})
T.eq(kept, 3, "RemoveEvent(type, nil) keeps the type's handlers")
own:RemoveEvent()
T.truthy(not own:HasEvent("t"), "RemoveEvent() clears the bus")

-- AddEvent(type, nil) adds no handler but creates the type's empty list.
own:AddEvent("empty", nil)
T.truthy(own:HasEvent("empty"), "AddEvent(type, nil) creates the entry")
own:DispatchEvent("empty", {})

-- A handler's error ends the dispatch at that handler and reaches the caller.
local failing = GameEvent.New()
local calls = {}
failing:AddEvent("e", function() table.insert(calls, "first") end)
failing:AddEvent("e", function() error("handler failed") end)
failing:AddEvent("e", function() table.insert(calls, "third") end)
local ok, err = pcall(failing.DispatchEvent, failing, "e", {})
T.eq(ok, false, "the dispatch fails at the caller")
T.truthy(string.find(tostring(err), "handler failed", 1, true), "the handler's message: " .. tostring(err))
T.eq(table.concat(calls, ","), "first", "handlers after the failing one are not called")

-- In a drain the entries not yet taken stay queued for the next one.
calls = {}
failing:DispatchAsyncEvent("e", {})
ok, err = pcall(failing.UpdateEvent, failing)
T.eq(ok, false, "the drain fails at the caller")
T.eq(table.concat(calls, ","), "first", "drain stopped at the failing handler")
failing:UpdateEvent()
T.eq(table.concat(calls, ","), "first,third", "the rest waited in the queue")

ok = pcall(GlobalEvent.DispatchLuaEvent, "none", {})
T.eq(ok, true, "dispatching a type without entry does nothing")
GlobalEvent.AddLuaEvent("fails", function() error("global handler failed") end)
ok, err = pcall(GlobalEvent.DispatchLuaEvent, "fails", {})
T.truthy(not ok and string.find(tostring(err), "global handler failed", 1, true), "GlobalEvent too: " .. tostring(err))
GlobalEvent.remove("fails")
print("events: ok")
