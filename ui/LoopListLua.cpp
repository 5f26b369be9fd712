// Lua binding of LoopList: what a script reads and drives on a list it found on a screen.
#include "platform/engine/GameObject.h"
#include "platform/lua/Binder.h"
#include "ui/LoopList.h"
#include "ui/UiBindingsLua.h"

namespace GameLogic {

// Registers LoopList with the script state as a kind of engine::Behaviour. Scripts may set the
// configuration fields listed here, but can just read the slot count, entry count, centre slot and
// glide flag, which the list maintains itself. Init is not bound here, and a new viewCount or
// _viewStartPos takes effect when Init lays out the slots again.
void RegisterLoopListBindings(lua::State& state) {
    lua::Binder(state)
        .BeginClass<LoopList, engine::Behaviour>("LoopList")
        .AddField("item", &LoopList::item)
        .AddField("content", &LoopList::content)
        .AddField("viewCount", &LoopList::viewCount)
        .AddField("_viewStartPos", &LoopList::_viewStartPos)
        .AddField("_moveSpeed", &LoopList::_moveSpeed)
        .AddField("_scaling", &LoopList::_scaling)
        .AddField("_offsetY", &LoopList::_offsetY)
        .AddField("_singleMoveItemTargetTime", &LoopList::_singleMoveItemTargetTime)
        .AddReadOnlyField("creatCount", &LoopList::creatCount)
        .AddReadOnlyField("_Count", &LoopList::_Count)
        .AddReadOnlyField("centerObjListIndex", &LoopList::centerObjListIndex)
        .AddReadOnlyField("isMoveing", &LoopList::isMoveing)
        .AddMethod("MoveList", &LoopList::MoveList)
        .AddMethod("MoveToIndexImmediately", &LoopList::MoveToIndexImmediately)
        .AddMethod("Refresh", &LoopList::Refresh)
        .EndClass();
}

}  // namespace GameLogic
