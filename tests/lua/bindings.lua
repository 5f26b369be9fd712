-- The binding registry's contract: where classes appear, how callbacks are assigned, how
-- arrays and byte strings cross, and how wrong arguments are reported.
local T = require("testlib")

for _, name in ipairs({"App", "AppConst", "Util", "ConvertUtil", "DateUtils", "GameManager", "LuaManager",
                       "LuaLoader", "LuaHelper", "LuaBehaviour", "EventTriggerListener", "GlobalEvent", "GameEvent",
                       "ConfigManager", "SceneController", "ResourcesManager", "ObjectPoolManager", "GameObjectPool",
                       "SimplePool", "FileToCRC32", "GameObject", "Transform", "Vector3", "Color", "Time",
                       "PlayerPrefs", "Button", "Toggle", "InputField", "Slider", "Text", "Image", "Screen",
                       "UpdateManager"}) do
  T.truthy(_G[name] ~= nil, "global " .. name)
end
T.eq(GameLogic.Util, Util, "namespaced and short names are one table")
T.eq(engine.GameObject, GameObject, "engine classes")
T.eq(LuaHelper.GetType("Util"), Util, "GetType by short name")
T.eq(LuaHelper.GetType("GameLogic.LuaManager"), LuaManager, "GetType by full name")
T.eq(LuaHelper.GetType("NoSuchType"), nil, "GetType of an unknown name")

-- Static fields read and write through.
local saved = AppConst.GameFrameRate
AppConst.GameFrameRate = 45
T.eq(AppConst.GameFrameRate, 45, "static field write")
AppConst.GameFrameRate = saved
T.eq(AppConst.ExtName, ".bundle", "bundle extension")

-- Objects: identity, properties, methods, inheritance.
local go = GameObject.New("Panel")
T.eq(go.name, "Panel", "name")
local child = GameObject.New("Label")
child.transform:SetParent(go.transform)
T.eq(go.transform:Find("Label").gameObject, child, "same object compares equal")
child.transform.localPosition = Vector3.New(1, 2, 3)
T.eq(child.transform.localPosition.y, 2, "value types copy through properties")
go:SetActive(false)
T.eq(child.activeInHierarchy, false, "hierarchy")
T.truthy(not IsNull(go), "alive")
Object.DestroyImmediate(go)
T.truthy(IsNull(go), "destroyed objects test as null")

-- Callback fields: assignment replaces, + adds, - removes the same function.
local holder = GameObject.New("Touch")
local listener = EventTriggerListener.Get(holder)
local hits = 0
local function a() hits = hits + 1 end
local function b() hits = hits + 10 end
listener.onPointerClick = a
listener.onPointerClick = listener.onPointerClick + b
T.eq(listener.onPointerClick:Count(), 2, "two callbacks")
listener.onPointerClick = listener.onPointerClick - a
T.eq(listener.onPointerClick:Count(), 1, "removed by the same function")
listener.onPointerClick = nil
T.eq(listener.onPointerClick:Count(), 0, "nil clears")
T.fails(function() listener.onPointerClick = 5 end, "onPointerClick")

-- Widget events take listeners.
local button = GameObject.New("Ok"):AddComponent("Button")
local clicks = 0
button.onClick:AddListener(function() clicks = clicks + 1 end)
button:Press()
T.eq(clicks, 1, "button listener")

-- The update manager's request CRC agrees with the decimal CRC-32 of the same text.
T.eq(UpdateManager.Instance:GetCRC32Str("abc"), 891568578, "UpdateManager.GetCRC32Str")
local signed = UpdateManager.Instance:PostServerInfo()
T.truthy(signed:match('^{"time":%d+, "sign":"%d+"}$') ~= nil, "UpdateManager.PostServerInfo: " .. signed)
T.eq(Screen.width > 0 and Screen.height > 0, true, "screen size")

-- Arrays cross as sequence tables, byte strings stay byte-exact.
local bytes = "\0\1\2\255"
T.eq(FileToCRC32.GetCRC32(bytes), FileToCRC32.GetCRC32("\0\1\2\255"), "bytes cross unchanged")
T.eq(#Util.md5bytes(bytes), 32, "digest of bytes")
local got
LuaHelper.OnCallLuaFunc(bytes, function(buf) got = buf end)
T.eq(got, bytes, "bytes back to Lua")

-- Wrong argument types: Lua errors naming the function and the argument.
T.fails(function() Util.md5(12) end, "bad argument #1 to 'Util.md5' (string expected, got number)")
T.fails(function() GameObject.New("x"):SetActive("no") end, "bad argument #1 to 'GameObject.SetActive'")
T.fails(function() GameObject.Find() end, "bad argument #1 to 'GameObject.Find'")
T.fails(function() GameObject.SetActive(nil, true) end, "GameObject.SetActive")

-- By-name calls: missing functions do nothing.
LuaManager.Instance:CallFunction("No.Such.Function", 1, 2)
T.eq(LuaManager.Instance:CanUseLua(), true, "script host usable")
print("bindings: ok")

-- pairs() over a class table lists what the class offers: statics with their values, instance
-- methods as functions, instance properties (inherited ones too) as "property".
local members = {}
for name, value in pairs(LoopList) do members[name] = value end
T.eq(type(members.MoveList), "function", "pairs lists a method")
T.eq(members.viewCount, "property", "pairs lists a field")
T.eq(members.gameObject, "property", "pairs lists an inherited property")
T.eq(members.loopListType.singleDir, 1, "pairs lists an enumeration with its values")
local plain = 0
for _ in pairs({a = 1, b = 2}) do plain = plain + 1 end
T.eq(plain, 2, "plain tables iterate as before")
