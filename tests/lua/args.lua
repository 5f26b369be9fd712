-- Everything after the file on `marlin script`'s command line is the script's own: arg[1..n].
local got = {}
for i = 1, #arg do got[#got + 1] = arg[i] end
assert(#got == 6, "expected 6 arguments, got " .. #got .. ": " .. table.concat(got, " "))
assert(got[1] == "--path" and got[3] == "-x" and got[4] == "--data=y" and got[5] == "--" and got[6] == "plain",
       "arguments: " .. table.concat(got, ","))
assert(arg[0]:match("args%.lua$"), "arg[0] is the file")
print("args: ok")
