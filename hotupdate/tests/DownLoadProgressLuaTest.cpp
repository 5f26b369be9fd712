/*
 * Checks that a Lua script reads a native progress object's figures, with the KB, MB and fraction
 * values derived from them, and gets an error when it assigns to one.
 */
#include <gtest/gtest.h>

#include <lua.hpp>

#include <memory>

#include "hotupdate/DownLoadProgress.h"
#include "hotupdate/HotupdateBindingsLua.h"
#include "platform/engine/Value.h"
#include "platform/lua/State.h"

namespace {

TEST(DownLoadProgressLuaTest, ScriptsReadTheFiguresAndCannotWriteThem) {
    lua::State state;
    ASSERT_TRUE(state.Open());
    GameLogic::RegisterHotupdateLibrary(state);
    auto progress = std::make_shared<ResUpdate::DownLoadProgress>();
    // 3 MB of 4 MB gives 0.75, which like 12.5 is exact in binary, so the script can compare with
    // ==.
    progress->UpdateProgress(3 * 1024 * 1024, 4 * 1024 * 1024, 12.5f);
    state.Push(engine::Value::FromObject(progress));
    lua_setglobal(state.L(), "p");
    ASSERT_TRUE(state.DoString(R"(
        assert(p.Size == 3 * 1024 * 1024, "Size")
        assert(p.TotalSize == 4 * 1024 * 1024, "TotalSize")
        assert(p.LoadSpeed == 12.5, "LoadSpeed")
        assert(p.SizeKB == 3072 and p.SizeMB == 3, "SizeKB/SizeMB")
        assert(p.TotalSizeKB == 4096 and p.TotalSizeMB == 4, "TotalSizeKB/TotalSizeMB")
        assert(p.Progress == 0.75, "Progress")
        assert(not pcall(function() p.Size = 1 end), "Size is read-only")
    )", "=progress"));
    EXPECT_EQ(progress->Size, 3 * 1024 * 1024);
}

}  // namespace
