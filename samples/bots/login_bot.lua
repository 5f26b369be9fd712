-- A bot for `marlin load` against the sample game server (`marlin game-server`): connects,
-- logs in under its own name and user id, takes the server's pushed notice, then sends one
-- echo request a second and a heartbeat every five seconds for as long as the run lasts.
-- The framework calls the SocketManager functions below as it calls the game's.
SocketManager = {}

local LOGIN_REQUEST, LOGIN_REPLY = 1100, 1101
local ECHO_REQUEST, ECHO_REPLY = 1300, 1301
local PUSH_NOTICE = 2001
local REQUEST_SECONDS, HEARTBEAT_SECONDS = 1.0, 5.0

local function Play(client)
  local sequence = 0
  while client:IsConnected() do
    sequence = sequence + 1
    local body = ByteBuffer.New()
    body:WriteString(Bot.name .. " " .. sequence)
    client:SendMessageWithCallBack(ECHO_REQUEST, ECHO_REPLY, body, function(reply)
      reply:ReadString()
    end)
    coroutine.wait(REQUEST_SECONDS)
  end
end

local function KeepHeartbeat(client)
  while client:IsConnected() do
    client:SendHeartBeat()
    coroutine.wait(HEARTBEAT_SECONDS)
  end
end

function SocketManager.OnConnect(client)
  client:RegistNetMessage(PUSH_NOTICE, function(buffer) buffer:ReadString() end)
  -- Unique across every worker of a sharded run.
  AppConst.UserId = 100000 + Bot.number
  local body = ByteBuffer.New()
  body:WriteString(Bot.name)
  client:SendMessageWithCallBack(LOGIN_REQUEST, LOGIN_REPLY, body, function(reply)
    print("login reply: " .. reply:ReadString())
    coroutine.start(Play, client)
    coroutine.start(KeepHeartbeat, client)
  end)
end

function SocketManager.OnConnectFail(client)
  print("no game server at " .. client.IpAddress .. ":" .. client.Port)
end

function SocketManager.OnDisconnect(client)
  print("disconnected")
end

function SocketManager.ReceiveClientHeartBeat(client, buffer)
  buffer:ReadIntToByte()
end

function SocketManager.ReceiveErrorInfo(client, buffer)
  print("error reply: " .. buffer:ReadString())
end

AppConst.ConnectTimeout = 5.0
local client = Bot.AddSocket()
client:SetIpAddress(Bot.ip, Bot.port)
client:TryConnect()
