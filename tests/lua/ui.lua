-- A panel body: LuaBehaviour calls the module named after its object and routes clicks.
local T = require("testlib")

ShopPanel = { log = {} }
function ShopPanel.Awake(go) table.insert(ShopPanel.log, "Awake:" .. go.name) end
function ShopPanel.Start() table.insert(ShopPanel.log, "Start") end

local panel = GameObject.New("ShopPanel")
local body = panel:AddComponent("LuaBehaviour")
local buy = GameObject.New("Buy")
buy.transform:SetParent(panel.transform)
buy:AddComponent("Button")
local bought = 0
body:AddClickToChild(panel, "Buy", function(go) bought = bought + 1; T.eq(go, buy, "clicked object") end)
T.fails(function() body:AddClick(buy, function() end) end, "already registered")
T.fails(function() body:AddClick(GameObject.New("Plain"), function() end) end, "has no Button")
buy:GetComponent("Button"):Press()
body:RemoveClick(buy)
buy:GetComponent("Button"):Press()
T.eq(bought, 1, "removed click calls nothing")

local toggle = GameObject.New("Sound"):AddComponent("Toggle")
local state
body:AddToggle(toggle.gameObject, function(on) state = on end)
toggle.isOn = true
T.eq(state, true, "toggle value")

-- Pool hooks set from scripts see each object handed out and collected.
local pool = SimplePool.New(GameObject.New("Coin"))
local hooked = {}
pool.OnGetOne = function(go) table.insert(hooked, "get:" .. go.name) end
pool.OnCollectOne = function(go) table.insert(hooked, "collect:" .. go.name) end
local coin = pool:GetOne(true)
pool:CollectOne(coin, false)
T.eq(table.concat(hooked, ","), "get:" .. coin.name .. ",collect:" .. coin.name, "pool hooks")

coroutine.start(function()
  coroutine.step()
  T.eq(table.concat(ShopPanel.log, ","), "Awake:ShopPanel,Start", "lifecycle calls")
  print("ui: ok")
end)
