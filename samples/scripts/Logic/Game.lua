-- The sample game's top-level module: start, focus, pause and quit notices from the framework.
Game = {}

local frames = 0
local function OnUpdate()
  frames = frames + 1
end

-- The SDK's login answer: JSON agreed with the Java side, {"code":0,"uid":...} when it worked.
local cjson = require("cjson")

-- For trying the error upload: config.txt's "test.errorAfterLogin" text is logged as an error
-- once the player is logged in (errors before login are never uploaded).
local function LogTestErrorAfterLogin()
  local text = ConfigManager.Instance:GetConfigInfo("test.errorAfterLogin")
  if text then Debug.LogError(text) end
end

local function OnSdkLogin(data)
  local answer = cjson.decode(data)
  if answer.code == 0 then
    GameManager.Instance:SetUid(answer.uid)
    print("[Game] SDK login succeeded as " .. answer.uid)
    LogTestErrorAfterLogin()
  else
    print("[Game] SDK login failed: " .. tostring(answer.message))
  end
end

local function StartSdk()
  if not AppConst.isSDKLogin then return end
  BuglySdkManager.Instance:InitBugly()
  local sdk = SDKManager.Instance
  print("[Game] SDK initialised: " .. tostring(sdk.IsInit))
  sdk.onLoginCallback = OnSdkLogin
  sdk:Login()
end

function Game.Initialize()
  print("[Game] Initialize")
  StartSdk()
  UpdateBeat:Add(OnUpdate)
  GlobalEvent.AddLuaEvent("Game.Started", function() end)
  require("Logic/LoginPanel")
  -- The panel comes out of its bundle (and the bundles it depends on) by logical name.
  local prefab = ResourcesManager.Instance:LoadAsset("LoginPanel")
  if prefab == nil then
    print("[Game] LoginPanel is not in the package")
    return
  end
  local panel = GameObject.Instantiate(prefab)
  -- Named like its template, so paths such as "LoginPanel/Window/Form/Submit" find it.
  panel.name = "LoginPanel"
  panel:AddComponent("LuaBehaviour")
end

-- The demo ends once the player has logged in and nothing is left to download: a new player's
-- background download ends with the update end 1, an old player has it all already.
local loggedIn = false
local downloaded = PlayerPrefs.GetInt("GuildUpdate", 0) == 1

local function QuitWhenDone()
  if loggedIn and downloaded then Application.Quit() end
end

function Game.OnLoggedIn()
  loggedIn = true
  if not downloaded then print("[Game] waiting for the background download") end
  QuitWhenDone()
end

function Game.OnUpdateEnd(updateType)
  if updateType == 1 then
    downloaded = true
    QuitWhenDone()
  end
end

function Game.OnApplicationFocus(hasFocus)
  print("[Game] OnApplicationFocus " .. tostring(hasFocus))
end

function Game.OnApplicationPause(paused)
  print("[Game] OnApplicationPause " .. tostring(paused))
end

function Game.OnApplicationQuit()
  print("[Game] OnApplicationQuit after " .. frames .. " frames")
end

return Game
