-- Values print readably: value types as their constructor call, engine objects by type and name.
local T = require("testlib")

local login = GameObject.New("Login")
local gone = GameObject.New("Gone")
local cases = {
  { Vector3.New(1, 2, 3), "Vector3(1, 2, 3)" },
  { Vector3.New(0.5, -1.25, 0), "Vector3(0.5, -1.25, 0)" },
  { Vector2.New(1, 2), "Vector2(1, 2)" },
  { Vector4.New(1, 2, 3, 4), "Vector4(1, 2, 3, 4)" },
  { Color.New(1, 0, 0, 1), "Color(1, 0, 0, 1)" },
  { Quaternion.identity, "Quaternion(0, 0, 0, 1)" },
  { login, 'GameObject "Login"' },
  { login.transform, 'Transform "Login"' },
}
for i, case in ipairs(cases) do
  T.eq(tostring(case[1]), case[2], "case " .. i)
end
GameObject.DestroyImmediate(gone)
T.eq(tostring(gone), 'GameObject "Gone" (destroyed)', "a destroyed object says so")
-- print goes through tostring as well.
print("printing: ok " .. tostring(Vector3.New(1, 2, 3)))
