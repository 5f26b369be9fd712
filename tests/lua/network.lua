-- The networking bindings as scripts see them: ByteBuffer's byte orders and failures, the
-- state enumeration, socket clients from the network manager, handler registration by the
-- same function, and the request signature.
local T = require("testlib")

local function hex(bytes)
  return (bytes:gsub(".", function(c) return string.format("%02X", c:byte()) end))
end

local w = ByteBuffer.New()
w:WriteIntToByte(1)
w:WriteInt(1)
w:WriteShort(258)
w:WriteFloat(1.0)
w:WriteString("é")
w:WriteBytes("ab")
w:WriteBuffer("\0\255")
T.eq(hex(w:ToBytes()), "00000001" .. "01000000" .. "0201" .. "3F800000" .. "0200C3A9" .. "020000006162" .. "00FF", "byte orders")

local r = ByteBuffer.New(w:ToBytes())
T.eq(r:ReadIntToByte(), 1, "ReadIntToByte")
T.eq(r:ReadInt(), 1, "ReadInt")
T.eq(r:ReadShort(), 258, "ReadShort")
T.eq(r:ReadFloat(), 1.0, "ReadFloat")
T.eq(r:ReadString(), "é", "ReadString")
T.eq(r:ReadBytes(), "ab", "ReadBytes")
T.eq(r:DataByte(), "\0\255", "DataByte keeps the bytes")
T.fails(function() r:ReadByte() end, "end of data")
T.fails(function() r:WriteInt(1) end, "read-mode buffer")
r:Close()
T.fails(function() r:ToBytes() end, "closed buffer")

T.eq(NetworkStateType.Connected, 0, "Connected")
T.eq(NetworkStateType.Disconnect, 5, "Disconnect")

local manager = App.NetWorkMgr
local client = manager:AddSocket("127.0.0.1", 1)
T.eq(manager.socketCount, 1, "one client")
T.eq(manager:GetSocket(0), client, "the same client object")
T.eq(client.IpAddress, "127.0.0.1", "address")
T.eq(client:IsConnected(), false, "not connected")
client:SetIpAddress("127.0.0.2", 2)
T.eq(client.Port, 2, "port set while disconnected")
T.eq(client.m_serialId, 1, "serial numbers restart at 1")
local function onPush(buffer) end
client:RegistNetMessage(2001, onPush)
client:UnregistNetMessage(2001, onPush)
T.eq(SocketClient.GetIPAddressType("::1"), "IPv6", "IPv6 literal")
manager:Reset()
T.eq(manager.socketCount, 0, "reset empties the list")

local signature = NetworkManager.SignStringCreator("nonce", "{}")
T.eq(#signature, 32, "an MD5 in hex")
T.truthy(signature:match("^[0-9a-f]+$"), "lowercase hex")
local texture = Texture2D.New(2, 1)
local png = texture:EncodeToPNG()
T.eq(png:sub(2, 4), "PNG", "PNG signature")
local loaded = Texture2D.New(1, 1)
T.truthy(loaded:LoadImage(png), "PNG decoded")
T.eq(loaded.width, 2, "decoded width")
T.eq(loaded:LoadImage("not a png"), false, "bad bytes refused")
T.eq(loaded.width, 2, "a refused image leaves the texture as it was")

-- A screenshot whose name would leave its folder is refused through failScreenShot (info nil
-- is allowed); the final line is printed only after that arrived.
local refused
WWWUtils.UploadScreenShot("../away.png", ".", "http://127.0.0.1:1/", 4, 4, 0, 0, nil,
  function(path) refused = "saved " .. path end, function(message) refused = message end, nil, nil, 0)
coroutine.start(function()
  coroutine.step()
  coroutine.step()
  T.truthy(refused and refused:find("is not a plain file name", 1, true), "bad picName refused: " .. tostring(refused))
  print("network: ok")
end)
