-- The sample's login panel: a prefab from the "ui/login" bundle bound to this module by a
-- LuaBehaviour on its root (the framework calls LoginPanel.Awake and LoginPanel.Start by the
-- object's name). Music plays from the start, Submit clicks, and the "m" key switches the
-- music off and on. Headless, a routine stands in for the player: it types an account name
-- and taps Submit; the click logs in through the socket layer, and at the login's end (or
-- without a game server) the stand-in switches the music off and on, as the key would, and
-- tells the game, which ends the demo once nothing is left to download.
LoginPanel = {}

local function Sound()
  return SoundManager.Instance
end

-- Switches the music (the choice is kept in the stored preferences) with a blip.
function LoginPanel.SetMusic(on)
  Sound().IsPlayMusic = on
  Sound():PlayAudio("Toggle")
  print(string.format("[LoginPanel] music %s at %.3f", on and "on" or "off", Time.unscaledTime))
end

-- The servers the list offers; the list recycles five slots over them.
LoginPanel.servers = {"Harbour", "Lighthouse", "Reef", "Tideway", "Saltmarsh", "Driftwood", "Coral Bay"}

local function OnUpdate()
  if Input.GetKeyDown("m") then LoginPanel.SetMusic(not Sound().IsPlayMusic) end
  -- The volume bar's fill follows the slider the controller moves.
  local ui = LoginPanel.ui
  if ui then ui.fill.fillAmount = ui.slider.value end
end

-- The window slides up into place, the server list fills, and the volume bar runs to the
-- music volume.
function LoginPanel.OpenWindow(go)
  local window = go.transform:Find("Window")
  Util.SetLocalPositionY(window, -460)
  Util.DoLocalMove(window, 0, 0, 0, 0.6)
  local servers = window:Find("Servers").gameObject
  local list = servers:AddComponent("LoopList")
  list.viewCount = 3
  list._viewStartPos = 2
  list._scaling = 1.15
  list._offsetY = 6
  list.item = servers.transform:Find("Row").gameObject
  list.content = servers.transform:Find("Content").gameObject
  Util.InitLoopList(servers, #LoginPanel.servers, function(item, index)
    item.transform:Find("Label").gameObject:GetComponent("Text").text = LoginPanel.servers[index]
  end, function(item, index)
    LoginPanel.server = LoginPanel.servers[index]
  end)
  local volume = window:Find("Volume").gameObject
  local ctrl = volume:AddComponent("SliderCtrl")
  ctrl.slider = volume:GetComponent("Slider")
  ctrl:SetValue(0)
  ctrl:UpdateValue(0.8)
  LoginPanel.ui = { slider = ctrl.slider, fill = volume.transform:Find("Fill").gameObject:GetComponent("Image") }
  print("[LoginPanel] server " .. tostring(LoginPanel.server))
end

function LoginPanel.Awake(go)
  LoginPanel.gameObject = go
  local behaviour = go:GetComponent("LuaBehaviour")
  local submit = go.transform:Find("Window/Form/Submit").gameObject
  behaviour:AddClick(submit, LoginPanel.OnSubmit)
  print("[LoginPanel] Awake")
end

-- The badge beside the title flips through four frames back and forth, and a quarter into
-- each loop of its animator's Shine state an animator event calls LoginPanel.OnShine.
function LoginPanel.StartBadge()
  local badge = LoginPanel.gameObject.transform:Find("Window/Badge").gameObject
  local frames = {}
  for i = 0, 3 do
    local frame = Texture2D.New(8, 8)
    frame.name = "badge-" .. i
    table.insert(frames, frame)
  end
  local clip = SpriteAnimationClip.New("badge")
  clip:SetSprites(0, frames)
  local animation = badge:AddComponent("ImageAnimation")
  animation.frameAnimation.FPS = 8
  animation.frameAnimation.loopType = LoopType.PingPong
  animation.clips = clip
  animation:Play(0)

  local shine = MsgEvent.New()
  shine.msgFunction = "LoginPanel.OnShine"
  shine.msgParams = "badge shine"
  shine.normalizedTime = 0.25
  local events = AnimatorEventDatas.New()
  events:AddEvent(Animator.StringToHash("Badge.Shine"), shine)
  badge:AddComponent("AnimatorEventHandler").animatorEventData = events
  LoginPanel.badge = badge
end

function LoginPanel.OnShine(text)
  if LoginPanel.shone then return end
  LoginPanel.shone = true
  print("[LoginPanel] animator event: " .. text)
end

-- The tip under the form comes from the login bundle, so a new version of it shows here.
local function ShowTips()
  local res = ResourcesManager.Instance
  local tips = res:LoadAsset("LoginTips")
  if tips then print("[LoginPanel] tips: " .. (tips.text:gsub("%s+$", ""))) end
  res:UnLoadAsset("LoginTips")
end

function LoginPanel.Start()
  LoginPanel.StartBadge()
  ShowTips()
  local form = LoginPanel.gameObject.transform:Find("Window/Form")
  local account = form:Find("Account").gameObject:GetComponent("InputField")
  local submit = form:Find("Submit").gameObject:GetComponent("Button")
  LoginPanel.OpenWindow(LoginPanel.gameObject)
  -- The music player goes through the mixer's "Music" group, the effect players through "Effects".
  Util.SetAudioMixer("Music", Sound().audioSource.audioSource)
  for _, player in ipairs(Sound().audioSources) do Util.SetAudioMixer("Effects", player.audioSource) end
  Sound():PlayMusic("LoginMusic")
  print(string.format("[LoginPanel] music requested at %.3f", Time.unscaledTime))
  UpdateBeat:Add(OnUpdate)
  coroutine.start(function()
    coroutine.wait(2.5)
    account.text = "player-one"
    submit:Press()
  end)
end

function LoginPanel.OnSubmit(go)
  local form = LoginPanel.gameObject.transform:Find("Window/Form")
  local account = form:Find("Account").gameObject:GetComponent("InputField")
  Sound():PlayAudio("Click")
  print(string.format("[LoginPanel] click at %.3f", Time.unscaledTime))
  print("[LoginPanel] " .. go.name .. " pressed as " .. account.text)
  local image = LoginPanel.badge:GetComponent("Image")
  print("[LoginPanel] badge showing " .. (image.sprite and image.sprite.name or "nothing"))
  SocketManager.Login(account.text, function(online)
    print("[LoginPanel] login " .. (online and "complete" or "offline"))
    -- The stand-in player switches the music off and on, as the "m" key does, then leaves.
    coroutine.start(function()
      coroutine.wait(0.6)
      LoginPanel.SetMusic(false)
      coroutine.wait(2.0)
      LoginPanel.SetMusic(true)
      coroutine.wait(1.0)
      Game.OnLoggedIn()
    end)
  end)
end

return LoginPanel
