#pragma once
// The "pb" library: protobuf messages from schemas loaded as binary FileDescriptorSets.
//   pb.load(bytes) -> true, #bytes | false, position, message
//   pb.loadfile(name) -> the same, the bytes read through the state's file reader
//   pb.encode(type, table) -> string (a Lua error names the bad field)
//   pb.decode(type, data[, table]) -> table | nil, message
//   pb.clear([type]); pb.enum(type, name or number) -> number or name | nil
//   pb.option(name): "enum_as_name" | "enum_as_value", "int64_as_number" | "int64_as_string",
//                    "use_default_values" | "no_default_values"
// Each Lua state has its own schema set. Main thread only.

#include <lua.hpp>

extern "C" int luaopen_pb(lua_State* L);
