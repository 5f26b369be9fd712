/*
 * Runs the cjson and cjson.safe modules inside a live state, checking conversion both ways and how
 * each module reports malformed JSON.
 */
#include <gtest/gtest.h>

#include "platform/lua/tests/LuaFixture.h"

namespace {

using engine::Value;

class CjsonTest : public LuaFixture {};

TEST_F(CjsonTest, CjsonEncodesAndDecodes) {
    EXPECT_EQ(Eval("local cjson = require 'cjson'; return cjson.encode({a = {1, 2, 3}})"), Value("{\"a\":[1,2,3]}"));
    EXPECT_EQ(Eval("local cjson = require 'cjson'; return cjson.decode('{\"x\":[true,\"s\",1.5]}').x[3]"), Value(1.5));
}

TEST_F(CjsonTest, PlainCjsonRaisesOnBadJsonAndSafeReturnsNil) {
    // The same malformed text makes cjson raise, which DoString reports through the error hook,
    // while cjson.safe returns nil and a string.
    EXPECT_FALSE(state.DoString("require('cjson').decode('{bad')"));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(Eval("local v, err = require('cjson.safe').decode('{bad'); return v == nil and type(err) == 'string'"),
              Value(true));
    EXPECT_EQ(Eval("return require('cjson.safe').encode({1, 2})"), Value("[1,2]"));
}

}  // namespace
