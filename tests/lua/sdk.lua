-- The SDK bridge from scripts, against the simulated Android side of tests/lua/sdk-device.json:
-- the answers reach the scripts' callbacks in order, the records travel by value (the call
-- takes them as they are then), and the device services answer from the profile.
local T = require("testlib")
AppConst.isSDKLogin = true
local sdk = SDKManager.Instance
T.eq(sdk.IsInit, false, "not initialised before Initialize")
local got = {}
sdk.onInitLaunchCallback = function(data) table.insert(got, "init " .. data) end
sdk.onLoginCallback = function(data) table.insert(got, "login " .. data) end
sdk.onPayCallback = sdk.onPayCallback + function(data) table.insert(got, "pay " .. data) end
sdk:Initialize()
T.eq(sdk.IsInit, true, "initialised")
sdk:Login()

local pay = SDKPayArgs.New()
pay.orderID = "order-7"
pay.roleLevel = 12
sdk:Pay(pay)
pay.orderID = "changed after the call"
T.eq(sdk:GetPayOrderID(), "", "GetPayOrderID is always empty")
T.eq(sdk:IsSupportExit(), false, "the profile's IsSupportExit")

local info = AndroidDeviceInfo.Instance
T.eq(info:GetDeviceID(), "script-device", "device id from the profile")
info:SetCopyValue("copied")
T.eq(info:GetPastValue(), "copied", "clipboard")
T.eq(PhoneManager.Instance:OnWifiDataBack("4|x"), 3, "signal grade")

coroutine.start(function()
  -- The Java side answers from its own thread: step frames until all three came (bounded).
  for _ = 1, 5000 do
    if #got >= 3 then break end
    coroutine.step()
  end
  T.eq(table.concat(got, ", "), "init ready, login {\"uid\":\"lua-player\"}, pay order-7", "answers in order")
  print("sdk: ok")
end)
