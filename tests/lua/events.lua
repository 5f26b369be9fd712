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
print("events: ok")
