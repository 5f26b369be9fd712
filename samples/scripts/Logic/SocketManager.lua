-- The sample game's socket layer: one connection to the game server (the sample server of
-- `marlin game-server`) named by config.txt's "net.ip" and "net.port" (port 7301 when only the
-- address is given); without an address the game plays offline. It connects when the
-- framework starts the network, logs every state change, keeps a heartbeat while connected,
-- logs in with a reply callback and takes the server's pushed notice, which the framework
-- acknowledges.
SocketManager = {}

local LOGIN_REQUEST, LOGIN_REPLY, PUSH_NOTICE = 1100, 1101, 2001
local HEARTBEAT_SECONDS = 0.5

local client
local state = "idle"  -- idle, connecting, connected, offline
local pendingLogin    -- a login asked for while the connect was still running
local login = {}      -- the login in progress: done, replied, pushed, heartbeats

local function ServerAddress()
  local config = ConfigManager.Instance
  local ip = config:GetConfigInfo("net.ip")
  local port = tonumber(config:GetConfigInfo("net.port") or "") or 7301
  return ip, port
end

local function Finish(online)
  local done = login.done
  login = {}
  if done then done(online) end
end

-- Logged in, the push taken and the heartbeat answered twice since: the flow is complete.
local function CheckLogin()
  if login.done and login.replied and login.pushed and (login.heartbeats or 0) >= 2 then
    print("[SocketManager] logged in; the heartbeat keeps the connection")
    Finish(true)
  end
end

local function StartHeartbeat(c)
  coroutine.start(function()
    while state == "connected" and c:IsConnected() do
      c:SendHeartBeat()
      coroutine.wait(HEARTBEAT_SECONDS)
    end
  end)
end

-- A login asked for while connecting runs once the connect is decided.
local function RunPendingLogin()
  if pendingLogin then
    local p = pendingLogin
    pendingLogin = nil
    SocketManager.Login(p.name, p.done)
  end
end

function SocketManager.Start()
  print("[SocketManager] Start")
  AppConst.ConnectTimeout = 1.0  -- a local server answers at once
  local ip, port = ServerAddress()
  if ip == nil then
    print("[SocketManager] no game server configured (net.ip in config.txt): offline")
    state = "offline"
    return
  end
  client = App.NetWorkMgr:AddSocket(ip, port)
  client:SetIpAddress(ip, port)
  state = "connecting"
  client:TryConnect()
end

function SocketManager.Unload()
  print("[SocketManager] Unload")
end

function SocketManager.OnConnect(c)
  print("[SocketManager] state: connected to " .. c.IpAddress .. ":" .. c.Port)
  state = "connected"
  c:RegistNetMessage(PUSH_NOTICE, function(buffer)
    print("[SocketManager] pushed: " .. buffer:ReadString())
    login.pushed = true
    CheckLogin()
  end)
  StartHeartbeat(c)
  RunPendingLogin()
end

function SocketManager.OnConnectFail(c)
  print("[SocketManager] state: no game server at " .. c.IpAddress .. ":" .. c.Port)
  state = "offline"
  RunPendingLogin()
end

function SocketManager.OnReconnect(c)
  print("[SocketManager] state: reconnected")
  SocketManager.OnConnect(c)
end

function SocketManager.OnReconnectFail(c)
  print("[SocketManager] state: reconnect failed")
  state = "offline"
end

function SocketManager.OnDisconnect(c)
  print("[SocketManager] state: disconnected")
  state = "idle"
end

function SocketManager.ReceiveClientHeartBeat(c, buffer)
  print("[SocketManager] heartbeat; server time " .. buffer:ReadIntToByte())
  if login.done then
    login.heartbeats = (login.heartbeats or 0) + (login.replied and 1 or 0)
    CheckLogin()
  end
end

function SocketManager.ReceiveErrorInfo(c, buffer)
  print("[SocketManager] error reply: " .. buffer:ReadString())
end

-- Logs in as `name`; done(true) once the flow is complete, done(false) without a server.
function SocketManager.Login(name, done)
  if state == "connecting" then
    pendingLogin = { name = name, done = done }
    return
  end
  if state ~= "connected" then
    print("[SocketManager] offline: login skipped")
    done(false)
    return
  end
  login = { done = done }
  AppConst.UserId = 1001
  local body = ByteBuffer.New()
  body:WriteString(name)
  client:SendMessageWithCallBack(LOGIN_REQUEST, LOGIN_REPLY, body, function(reply)
    print("[SocketManager] login reply: " .. reply:ReadString())
    login.replied = true
    CheckLogin()
  end)
end

return SocketManager
