-- Tiny assertion helpers shared by the script-level tests.
local T = {}

function T.eq(actual, expected, what)
  if actual ~= expected then
    error(string.format("%s: expected %s, got %s", what or "value", tostring(expected), tostring(actual)), 2)
  end
end

function T.truthy(value, what)
  if not value then error((what or "condition") .. " is false", 2) end
end

-- Runs f, which must fail with a message containing `part`.
function T.fails(f, part)
  local ok, err = pcall(f)
  if ok then error("expected an error containing '" .. part .. "'", 2) end
  if not string.find(tostring(err), part, 1, true) then
    error("error '" .. tostring(err) .. "' does not contain '" .. part .. "'", 2)
  end
end

return T
