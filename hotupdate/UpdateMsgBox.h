#pragma once
// The update screen's message box: a title, a message and up to three buttons (left 0, right 1,
// centre 2). A press hides the box and then calls the stored action with the button's index;
// ClosePanel reports -1. Its parts are the children "Title", "Msg", "ButtonL", "ButtonR" and
// "ButtonC" (each button labelled by its first text) of the box's object. Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace GameLogic {

class UpdateMsgBox : public engine::Behaviour {
public:
    using Action = std::function<void(int index)>;

    std::shared_ptr<engine::Button> buttonL, buttonR, buttonC;
    std::shared_ptr<engine::Text> buttonLText, buttonRText, buttonCText;
    std::shared_ptr<engine::Text> msg;
    std::shared_ptr<engine::Text> title;
    Action action;

    // Left and right buttons (centre hidden).
    void Show(const std::string& strL, const std::string& strR, const std::string& message, Action onPress);
    // Only the centre button.
    void Show(const std::string& strc, const std::string& message, Action onPress);
    // No button at all; the stored action stays.
    void Show(const std::string& message);
    void CallBack(int index);
    void ClosePanel() { CallBack(-1); }
    void Hide();

    // What the box shows, for presenters outside the scene (the terminal screen).
    struct ShownButton {
        int index;  // 0 left, 1 right, 2 centre
        std::string label;
    };
    bool IsShown() const;
    // The buttons shown, left to right (none while the box is hidden).
    std::vector<ShownButton> ShownButtons() const;
    std::string Message() const;
    std::string Title() const;

    const char* TypeName() const override { return "UpdateMsgBox"; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void FindParts();
    void SetButtons(bool left, bool right, bool centre);
    bool bound_ = false;
    int waitId_ = 0;  // the start-up wait announced while buttons are shown
};

}  // namespace GameLogic
