-- Assets from the published sample's bundles, loaded from scripts: the callback of
-- LoadAssetAsync gets each asset as its real class, as the synchronous load does.
-- arg[1] is the published package folder.
local T = require("testlib")
local package = assert(arg[1], "usage: resources.lua PACKAGE")
AppConst.StreamPath = package .. "/Android/"
AppConst.PersistentDataPath = Util.DataPath
local res = ResourcesManager.Instance
res:Initialize(true)

local tips = res:LoadAsset("LoginTips")
T.truthy(tips and #tips.text > 0, "the synchronous load gives a TextAsset")

-- A data asset reads as its JSON document, a table, and as its text.
local config = res:LoadAsset("InitResConfig")
T.truthy(config, "the global resource list loads")
local decoded = require("cjson").decode(config.text)
T.truthy(#decoded.Configs > 0, "the text is the document")
T.eq(#config.data.Configs, #decoded.Configs, "the table holds every name")
for i, name in ipairs(decoded.Configs) do T.eq(config.data.Configs[i], name, "name " .. i) end
res:UnLoadAsset("InitResConfig")

local got = {}
res:LoadAssetAsync("LoginTips", function(name, asset) got[name] = asset end)
res:LoadAssetAsync("LoginPanel", function(name, asset) got[name] = asset end)
res:LoadAssetAsync("NoSuchAsset", function(name, asset) got[name] = asset or false end)
coroutine.start(function()
  for _ = 1, 600 do
    if got.LoginTips and got.LoginPanel and got.NoSuchAsset ~= nil then break end
    coroutine.step()
  end
  T.eq(got.LoginTips.text, tips.text, "the callback's text asset has its text")
  local panel = GameObject.Instantiate(got.LoginPanel)
  T.truthy(panel and panel.transform:Find("Window/Form/Submit"), "the callback's prefab instantiates")
  T.eq(got.NoSuchAsset, false, "an unknown name calls back with nil")
  for _, name in ipairs({"LoginTips", "LoginTips", "LoginPanel"}) do res:UnLoadAsset(name) end
  print("resources: ok")
end)
