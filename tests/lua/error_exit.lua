-- A script error: marlin script prints the message and traceback and exits with status 1.
local function inner() error("deliberate failure") end
inner()
