-- The sample's login panel: a prefab from the "ui/login" bundle bound to this module by a
-- LuaBehaviour on its root (the framework calls LoginPanel.Awake and LoginPanel.Start by the
-- object's name). Headless, a routine stands in for the player: it types an account name and
-- taps Submit; the click logs in through the socket layer, and the login's end (or the lack
-- of a game server) ends the demo.
LoginPanel = {}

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
  coroutine.start(function()
    coroutine.wait(0.5)
    account.text = "player-one"
    submit:Press()
  end)
end

function LoginPanel.OnSubmit(go)
  local form = LoginPanel.gameObject.transform:Find("Form")
  local account = form:Find("Account").gameObject:GetComponent("InputField")
  print("[LoginPanel] " .. go.name .. " pressed as " .. account.text)
  SocketManager.Login(account.text, function(online)
    print("[LoginPanel] login " .. (online and "complete" or "offline"))
    Application.Quit()
  end)
end

return LoginPanel
