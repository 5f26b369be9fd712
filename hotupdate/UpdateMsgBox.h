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
#include "platform/engine/DescribeTags.h"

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

    static void Describe(auto& d) {
        using B = UpdateMsgBox;
        d.Class("GameLogic.UpdateMsgBox", "The update screen's message box with up to three buttons",
                engine::BaseClass<engine::Behaviour>);
        d.Field("buttonL", "the left button", &B::buttonL);
        d.Field("buttonR", "the right button", &B::buttonR);
        d.Field("buttonC", "the centre button", &B::buttonC);
        d.Field("buttonLText", "the left button's label", &B::buttonLText);
        d.Field("buttonRText", "the right button's label", &B::buttonRText);
        d.Field("buttonCText", "the centre button's label", &B::buttonCText);
        d.Field("msg", "the message text", &B::msg);
        d.Field("title", "the title text", &B::title);
        d.Method("Show", "shows a message without buttons", [](B& b, const std::string& message) { b.Show(message); });
        d.Method("CallBack", "hides the box, then tells the action the pressed index (0 left, 1 right, 2 centre)",
                 &B::CallBack);
        d.Method("ClosePanel", "hides the box and tells the action -1", &B::ClosePanel);
        d.Method("Hide", "hides the box without telling the action", &B::Hide);
    }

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
