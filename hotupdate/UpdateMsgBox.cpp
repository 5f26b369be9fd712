/*
 * Shows one question or notice at a time on the update screen and passes the pressed button on to
 * whoever asked. Awake finds the widgets and connects each button to CallBack; the Show overloads
 * then set visibility, texts and action, and CallBack hides the box before running that action.
 * While buttons are visible a start-up wait is registered, and waitId_ holds it until the box is
 * hidden, shown anew or destroyed. The query methods read the state back from the widgets
 * themselves.
 */
#include "hotupdate/UpdateMsgBox.h"

#include <utility>

#include "app/StartUpWaits.h"
#include "hotupdate/SLanguageMoreLanguageMgr.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"

namespace GameLogic {

namespace {

template <class T>
std::shared_ptr<T> PartOf(engine::GameObject& box, std::string_view path) {
    engine::Transform* part = box.transform()->Find(path);
    return part ? part->gameObject()->GetComponent<T>() : nullptr;
}

std::shared_ptr<engine::Text> LabelOf(const std::shared_ptr<engine::Button>& button) {
    return button ? button->gameObject()->GetComponentInChildren<engine::Text>(true) : nullptr;
}

void SetShown(const std::shared_ptr<engine::Button>& button, bool shown) {
    if (button) button->gameObject()->SetActive(shown);
}

bool IsButtonShown(const std::shared_ptr<engine::Button>& button) {
    return button && button->gameObject()->activeSelf();
}

}  // namespace

void UpdateMsgBox::Awake() {
    FindParts();
    // Guards against connecting the buttons twice, which would run the action twice for one press.
    if (!bound_) {
        bound_ = true;
        const std::pair<std::shared_ptr<engine::Button>, int> buttons[] = {{buttonL, 0}, {buttonR, 1}, {buttonC, 2}};
        for (const auto& [button, index] : buttons) {
            if (!button) continue;
            // The box holds its buttons by shared pointer and each button holds its listener, so a
            // strong pointer here would form a cycle that keeps them all alive.
            std::weak_ptr<UpdateMsgBox> self = std::static_pointer_cast<UpdateMsgBox>(shared_from_this());
            button->onClick.AddListener([self, index = index] {
                if (auto box = self.lock()) box->CallBack(index);
            });
        }
    }
    if (title) title->text = SLanguageMoreLanguageMgr::Instance()->GetLanguageChValBykey(more_language::TIPS);
}

// Fills only the fields that are still null, so parts assigned earlier are kept. The labels come
// last because they are looked up below the buttons.
void UpdateMsgBox::FindParts() {
    engine::GameObject* box = gameObject();
    if (!box) return;
    if (!title) title = PartOf<engine::Text>(*box, "Title");
    if (!msg) msg = PartOf<engine::Text>(*box, "Msg");
    if (!buttonL) buttonL = PartOf<engine::Button>(*box, "ButtonL");
    if (!buttonR) buttonR = PartOf<engine::Button>(*box, "ButtonR");
    if (!buttonC) buttonC = PartOf<engine::Button>(*box, "ButtonC");
    if (!buttonLText) buttonLText = LabelOf(buttonL);
    if (!buttonRText) buttonRText = LabelOf(buttonR);
    if (!buttonCText) buttonCText = LabelOf(buttonC);
}

// Ends the previous wait before a new one begins, so showing the box again never leaves an old
// wait behind. Without buttons nothing is awaited and waitId_ becomes 0.
void UpdateMsgBox::SetButtons(bool left, bool right, bool centre) {
    if (auto* box = gameObject()) box->SetActive(true);
    // A box with buttons holds the update until one is pressed: say so to headless hosts.
    StartUpWaits::End(waitId_);
    waitId_ = left || right || centre ? StartUpWaits::Begin("a button of the update screen's message box") : 0;
    SetShown(buttonL, left);
    SetShown(buttonR, right);
    SetShown(buttonC, centre);
}

void UpdateMsgBox::Show(const std::string& strL, const std::string& strR, const std::string& message, Action onPress) {
    SetButtons(true, true, false);
    if (buttonLText) buttonLText->text = strL;
    if (buttonRText) buttonRText->text = strR;
    if (msg) msg->text = message;
    action = std::move(onPress);
}

void UpdateMsgBox::Show(const std::string& strc, const std::string& message, Action onPress) {
    SetButtons(false, false, true);
    if (buttonCText) buttonCText->text = strc;
    if (msg) msg->text = message;
    action = std::move(onPress);
}

void UpdateMsgBox::Show(const std::string& message) {
    SetButtons(false, false, false);
    if (msg) msg->text = message;
}

void UpdateMsgBox::Hide() {
    StartUpWaits::End(waitId_);
    waitId_ = 0;
    if (auto* box = gameObject()) box->SetActive(false);
}

void UpdateMsgBox::CallBack(int index) {
    // Hiding comes first: if it followed the action, it would close a box that the action had just
    // shown.
    Hide();
    // A copy: the action may show the box again with a new action.
    if (auto pressed = action) pressed(index);
}

// A box destroyed while its buttons are visible would otherwise leave its wait registered.
void UpdateMsgBox::OnDestroy() {
    StartUpWaits::End(waitId_);
    waitId_ = 0;
}

bool UpdateMsgBox::IsShown() const {
    const engine::GameObject* box = gameObject();
    return box && box->activeSelf();
}

std::vector<UpdateMsgBox::ShownButton> UpdateMsgBox::ShownButtons() const {
    std::vector<ShownButton> shown;
    // Hide switches off only the box, and the buttons keep their own active flags, so these flags
    // mean nothing until the box itself is shown.
    if (!IsShown()) return shown;
    const std::pair<const std::shared_ptr<engine::Button>*, const std::shared_ptr<engine::Text>*> parts[] = {
        {&buttonL, &buttonLText}, {&buttonR, &buttonRText}, {&buttonC, &buttonCText}};
    for (int index = 0; index < 3; ++index) {
        const auto& [button, label] = parts[index];
        // The index is the button's fixed position and not its place in the result: a box with
        // only the centre button returns one entry with index 2.
        if (IsButtonShown(*button)) shown.push_back({index, *label ? (*label)->text : std::string()});
    }
    return shown;
}

std::string UpdateMsgBox::Message() const { return msg ? msg->text : std::string(); }
std::string UpdateMsgBox::Title() const { return title ? title->text : std::string(); }

}  // namespace GameLogic
