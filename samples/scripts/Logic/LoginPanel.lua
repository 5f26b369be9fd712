-- The sample's login panel: a prefab from the "ui/login" bundle bound to this module by a
-- LuaBehaviour on its root (the framework calls LoginPanel.Awake and LoginPanel.Start by the
-- object's name). Music plays from the start, Submit clicks, and the "m" key switches the
-- music off and on. Headless, a routine stands in for the player: it types an account name
-- and taps Submit; the click logs in through the socket layer, and at the login's end (or
-- without a game server) the stand-in switches the music off and on, as the key would, and
-- ends the demo.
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

local function OnUpdate()
  if Input.GetKeyDown("m") then LoginPanel.SetMusic(not Sound().IsPlayMusic) end
end

function LoginPanel.Awake(go)
  LoginPanel.gameObject = go
  local behaviour = go:GetComponent("LuaBehaviour")
  local submit = go.transform:Find("Form/Submit").gameObject
  behaviour:AddClick(submit, LoginPanel.OnSubmit)
  print("[LoginPanel] Awake")
end

function LoginPanel.Start()
  local form = LoginPanel.gameObject.transform:Find("Form")
  local account = form:Find("Account").gameObject:GetComponent("InputField")
  local submit = form:Find("Submit").gameObject:GetComponent("Button")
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
  local form = LoginPanel.gameObject.transform:Find("Form")
  local account = form:Find("Account").gameObject:GetComponent("InputField")
  Sound():PlayAudio("Click")
  print(string.format("[LoginPanel] click at %.3f", Time.unscaledTime))
  print("[LoginPanel] " .. go.name .. " pressed as " .. account.text)
  SocketManager.Login(account.text, function(online)
    print("[LoginPanel] login " .. (online and "complete" or "offline"))
    -- The stand-in player switches the music off and on, as the "m" key does, then leaves.
    coroutine.start(function()
      coroutine.wait(0.6)
      LoginPanel.SetMusic(false)
      coroutine.wait(2.0)
      LoginPanel.SetMusic(true)
      coroutine.wait(1.0)
      Application.Quit()
    end)
  end)
end

return LoginPanel
