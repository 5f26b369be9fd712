#pragma once
// A face whose eyes and mouth are quads each showing one cell of a texture atlas: the eyes
// blink (open cells, blink cells) a set number of times and the mouth runs through its atlas
// in reading order, each at its own frames per second, counted in physics steps. Cell (c, r)
// of a columns × rows atlas is the "_MainTex" offset (c / columns, (rows − 1 − r) / rows), so
// row 0 is the top row. Main thread only.

#include <memory>

#include "platform/engine/Behaviour.h"
#include "platform/engine/DescribeTags.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Vector2.h"

namespace engine {
class Material;
}

class FaceControl : public engine::Behaviour {
public:
    // The texture offset showing cell (column, row) of an atlas of rowCol.x columns and rowCol.y rows.
    static engine::Vector2 CellOffset(engine::Vector2 rowCol, int column, int row);

    std::shared_ptr<engine::GameObject> leftEye, rightEye, mouth;
    engine::Vector2 eyeRowCol{1, 1};    // x columns, y rows
    engine::Vector2 mouthRowCol{1, 1};
    engine::Vector2 eyeLeftEmotionNormal, eyeRightEmotionNormal;  // cells of the open eyes (column, row)
    engine::Vector2 eyeLeftEmotionChange, eyeRightEmotionChange;  // cells of the blink
    int eyeEmotionRepeat = 1;
    float eyeEmotionFps = 1;
    bool eyeEmotionSwitch = false;
    int mouthEamotionRepeat = -1;  // -1: endless
    float mouthEmotionFps = 2;
    bool mouthSwitch = false;

    // Running state, for tools and tests.
    bool eyeRunning() const { return eyes_.running; }
    bool mouthRunning() const { return mouth_.running; }

    const char* TypeName() const override { return "FaceControl"; }

    static void Describe(auto& d) {
        using F = FaceControl;
        d.Class("FaceControl", "Blinking eyes and a talking mouth from texture atlases", engine::BaseClass<engine::Behaviour>);
        d.Configured("leftEye", "the left eye's quad", &F::leftEye);
        d.Configured("rightEye", "the right eye's quad", &F::rightEye);
        d.Configured("mouth", "the mouth's quad", &F::mouth);
        d.Configured("eyeRowCol", "eye atlas size: x columns, y rows", &F::eyeRowCol);
        d.Configured("mouthRowCol", "mouth atlas size: x columns, y rows", &F::mouthRowCol);
        d.Configured("eyeLeftEmotionNormal", "cell (column, row) of the open left eye", &F::eyeLeftEmotionNormal);
        d.Configured("eyeRightEmotionNormal", "cell (column, row) of the open right eye", &F::eyeRightEmotionNormal);
        d.Configured("eyeLeftEmotionChange", "cell (column, row) of the blinking left eye", &F::eyeLeftEmotionChange);
        d.Configured("eyeRightEmotionChange", "cell (column, row) of the blinking right eye", &F::eyeRightEmotionChange);
        d.Configured("eyeEmotionRepeat", "blinks per start; 0 or less: endless", &F::eyeEmotionRepeat);
        d.Configured("eyeEmotionFps", "eye steps per second", &F::eyeEmotionFps);
        d.Configured("eyeEmotionSwitch", "set to start the eyes blinking", &F::eyeEmotionSwitch);
        d.Configured("mouthEamotionRepeat", "passes through the mouth atlas per start; -1: endless", &F::mouthEamotionRepeat);
        d.Configured("mouthEmotionFps", "mouth frames per second", &F::mouthEmotionFps);
        d.Configured("mouthSwitch", "set to start the mouth moving", &F::mouthSwitch);
        d.ReadOnly("eyeRunning", "whether the eyes are blinking", &F::eyeRunning);
        d.ReadOnly("mouthRunning", "whether the mouth is moving", &F::mouthRunning);
    }

protected:
    void Start() override;
    void FixedUpdate() override;

private:
    struct Track {
        bool running = false;
        int index = 0;     // eyes: 1 while the blink cells show; mouth: the next frame
        int repeats = 0;   // blinks or passes done
        double time = 0;   // physics-step seconds since the start
        double lastStep = 0;
        void Reset() { *this = Track{}; }
        // True when 1 / fps seconds passed since the last step (and takes the step).
        bool StepDue(double dt, float fps);
    };

    void StepEyes(double dt);
    void StepMouth(double dt);
    void ShowOpenEyes();
    void ShowBlink();
    void ShowMouthFrame(int frame);
    static void Show(const std::shared_ptr<engine::GameObject>& part, engine::Vector2 rowCol, engine::Vector2 cell);
    static void Scale(const std::shared_ptr<engine::GameObject>& part, engine::Vector2 rowCol);
    static std::shared_ptr<engine::Material> MaterialOf(const std::shared_ptr<engine::GameObject>& part);

    Track eyes_;
    Track mouth_;
};
