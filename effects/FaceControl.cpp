/*
 * Drives a face by shifting the "_MainTex" offset of each part's material. Start sets the tiling
 * once from the atlas sizes, so a later change to those sizes moves offsets but not the tiling.
 * After that FixedUpdate advances two independent tracks; raising a switch flag restarts its track
 * on the next physics step, and the flag is cleared as it is read.
 */
#include "effects/FaceControl.h"

#include <algorithm>

#include "platform/engine/Material.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/Time.h"

namespace {

int Whole(float v) { return static_cast<int>(v); }

}  // namespace

engine::Vector2 FaceControl::CellOffset(engine::Vector2 rowCol, int column, int row) {
    const float columns = rowCol.x > 0 ? rowCol.x : 1;
    const float rows = rowCol.y > 0 ? rowCol.y : 1;
    // The row is flipped because v grows upwards: in a 4 × 2 atlas, cell (1, 0) gives (0.25, 0.5),
    // the upper half.
    return {static_cast<float>(column) / columns, (rows - 1 - static_cast<float>(row)) / rows};
}

std::shared_ptr<engine::Material> FaceControl::MaterialOf(const std::shared_ptr<engine::GameObject>& part) {
    if (!engine::IsAlive(part)) return nullptr;
    auto renderer = part->GetComponent<engine::MeshRenderer>();
    return renderer ? renderer->material() : nullptr;
}

void FaceControl::Show(const std::shared_ptr<engine::GameObject>& part, engine::Vector2 rowCol, engine::Vector2 cell) {
    if (auto material = MaterialOf(part)) material->SetTextureOffset("_MainTex", CellOffset(rowCol, Whole(cell.x), Whole(cell.y)));
}

void FaceControl::Scale(const std::shared_ptr<engine::GameObject>& part, engine::Vector2 rowCol) {
    const float columns = rowCol.x > 0 ? rowCol.x : 1;
    const float rows = rowCol.y > 0 ? rowCol.y : 1;
    if (auto material = MaterialOf(part)) material->SetTextureScale("_MainTex", {1 / columns, 1 / rows});
}

void FaceControl::Start() {
    Scale(leftEye, eyeRowCol);
    Scale(rightEye, eyeRowCol);
    ShowOpenEyes();
    Scale(mouth, mouthRowCol);
    Show(mouth, mouthRowCol, {0, 0});
}

void FaceControl::ShowOpenEyes() {
    Show(leftEye, eyeRowCol, eyeLeftEmotionNormal);
    Show(rightEye, eyeRowCol, eyeRightEmotionNormal);
}

void FaceControl::ShowBlink() {
    Show(leftEye, eyeRowCol, eyeLeftEmotionChange);
    Show(rightEye, eyeRowCol, eyeRightEmotionChange);
}

void FaceControl::ShowMouthFrame(int frame) {
    // At least one column, since the count divides below: with 4 columns, frame 6 is column 2, row
    // 1.
    const int columns = std::max(1, Whole(mouthRowCol.x));
    Show(mouth, mouthRowCol, {static_cast<float>(frame % columns), static_cast<float>(frame / columns)});
}

bool FaceControl::Track::StepDue(double dt, float fps) {
    time += dt;
    // Time has already been added, so a rate raised above zero later may step at once.
    if (fps <= 0) return false;
    // A hair of slack so that 50 steps of 0.02 s make one second.
    if (time - lastStep + 1e-9 < 1.0 / fps) return false;
    // The overshoot is dropped rather than carried: at 30 fps with 0.02 s steps, a step falls
    // every 0.04 s.
    lastStep = time;
    return true;
}

void FaceControl::FixedUpdate() {
    const double dt = engine::Time::fixedDeltaTime();
    StepEyes(dt);
    StepMouth(dt);
}

void FaceControl::StepEyes(double dt) {
    if (eyeEmotionSwitch) {
        eyeEmotionSwitch = false;
        eyes_.Reset();
        eyes_.running = true;
        ShowOpenEyes();
    }
    if (!eyes_.running || !eyes_.StepDue(dt, eyeEmotionFps)) return;
    // Tested before the next blink, so a finished run stops one period after the eyes reopen. Zero
    // or less never stops.
    if (eyeEmotionRepeat > 0 && eyes_.repeats >= eyeEmotionRepeat) {
        eyes_.Reset();
        ShowOpenEyes();
        return;
    }
    if (eyes_.index == 0) {
        ShowBlink();
        eyes_.index = 1;
    } else {
        ShowOpenEyes();
        eyes_.index = 0;
        ++eyes_.repeats;
    }
}

void FaceControl::StepMouth(double dt) {
    if (mouthSwitch) {
        mouthSwitch = false;
        mouth_.Reset();
        mouth_.running = true;
    }
    if (!mouth_.running || !mouth_.StepDue(dt, mouthEmotionFps)) return;
    if (mouthEamotionRepeat > 0 && mouth_.repeats >= mouthEamotionRepeat) {
        mouth_.Reset();
        Show(mouth, mouthRowCol, {0, 0});
        return;
    }
    ShowMouthFrame(mouth_.index);
    // Index of the last cell: a 2 × 2 atlas gives 3, so a pass shows 0 to 3 and then counts as one
    // repeat.
    const int last = std::max(1, Whole(mouthRowCol.x)) * std::max(1, Whole(mouthRowCol.y)) - 1;
    if (++mouth_.index > last) {
        mouth_.index = 0;
        ++mouth_.repeats;
    }
}
