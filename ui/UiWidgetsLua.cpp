// Lua bindings of the UI components scripts drive directly: the slider and text helpers, the
// radar chart, the panel animation, the adapters with script-facing calls.
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "platform/lua/LuaDescriber.h"
#include "ui/AsyncImageDownload.h"
#include "ui/CanvasScalerAdapter.h"
#include "ui/CheckInputLength.h"
#include "ui/CompressManager.h"
#include "ui/ImageDownloadManager.h"
#include "ui/ImageHelper.h"
#include "ui/LanguageText.h"
#include "ui/LongPressButton.h"
#include "ui/MaskParticle.h"
#include "ui/MeshImage.h"
#include "ui/MyScrollRect.h"
#include "ui/ParticleScaler.h"
#include "ui/PlayFlyAnim.h"
#include "ui/PolygonImage.h"
#include "ui/RadarChart.h"
#include "ui/SortLayer.h"
#include "ui/TextHelper.h"
#include "ui/UIDepthAdapter.h"
#include "ui/UIEffect.h"
#include "ui/UITweenSpring.h"
#include "ui/UUICenterOnChild.h"
#include "ui/UiBindingsLua.h"
#include "ui/UiSnapshot.h"

namespace GameLogic {

// Makes the UI components known to a script state with one BindDescribed call for each type. No
// description is passed along, unlike the bindings of Util and the tween, so it has to be found
// from the type alone, and this function only decides which types scripts can reach. A new
// component for scripts needs its header included above and a line here; the call works on the
// given state only.
void RegisterUiWidgetBindings(lua::State& state) {
    lua::BindDescribed<ImageDownloadManager>(state);
    lua::BindDescribed<CompressManager>(state);
    lua::BindDescribed<UIEffect>(state);
    lua::BindDescribed<ParticleScaler>(state);
    lua::BindDescribed<UiSnapshot>(state);
    // This type has no header of its own name among the includes, so look for its declaration in a
    // header named after something else.
    lua::BindDescribed<SetInternetPic>(state);
    lua::BindDescribed<TextHelper>(state);
    lua::BindDescribed<ImageHelper>(state);
    lua::BindDescribed<RadarChart>(state);
    lua::BindDescribed<LanguageText>(state);
    lua::BindDescribed<MaskParticle>(state);
    lua::BindDescribed<MyScrollRect>(state);
    lua::BindDescribed<UUICenterOnChild>(state);
    // Also declared under another header's name; removing an include that seems unused can break
    // this line.
    lua::BindDescribed<ChangeTween>(state);
    lua::BindDescribed<PlayFlyAnim>(state);
    lua::BindDescribed<PolygonImage>(state);
    lua::BindDescribed<MeshImage>(state);
    lua::BindDescribed<CheckInputLength>(state);
    lua::BindDescribed<LongPressButton>(state);
    lua::BindDescribed<SortLayer>(state);
    lua::BindDescribed<UIDepthAdapter>(state);
    lua::BindDescribed<CanvasScalerAdapter>(state);
    lua::BindDescribed<UITweenSpring>(state);
}

}  // namespace GameLogic
