/*
 * Mirrors the game's update panel as text at the end of each frame and lets its buttons be pressed
 * from the keyboard or by a preset answer. Install registers the frame hook and, on a terminal,
 * switches standard input to single-key mode. OnFrame then compares the tips, progress and message
 * box with what it last handled, to avoid printing them again. The progress bar is one line
 * rewritten in place, which an ordinary line must erase first. Finish closes that line and
 * restores the terminal.
 */
#include "tools/marlin/UpdateScreenPrinter.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>

#include "hotupdate/UpdatePanel.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ui/Text.h"

namespace marlin_cli {

namespace {

constexpr int BAR_WIDTH = 24;

std::string Printf(const char* format, ...) {
    // Text beyond 255 characters is cut, so only short number formats go through here; messages
    // and labels are joined as strings.
    char buffer[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return buffer;
}

std::string TextOf(const std::shared_ptr<engine::Text>& text) { return text ? text->text : std::string(); }

// Bytes done and expected in the unit the total reads best in.
std::string Amounts(int64_t done, int64_t total) {
    constexpr double KB = 1024.0, MB = 1024.0 * 1024.0;
    // The total picks the unit for both figures, so 512 KB of 2 MB reads "0.50 / 2.00 MB".
    if (total >= MB) return Printf("%.2f / %.2f MB", static_cast<double>(done) / MB, static_cast<double>(total) / MB);
    return Printf("%.1f / %.1f KB", static_cast<double>(done) / KB, static_cast<double>(total) / KB);
}

std::string TimeLeft(double seconds) {
    if (!std::isfinite(seconds) || seconds < 0) return "--";
    // Rounding up comes before the split into minutes, so 59.2 becomes 60 and reads "1 min 00 s",
    // never "60 s".
    const auto whole = static_cast<long long>(std::ceil(seconds));
    if (whole < 60) return Printf("%lld s", whole);
    return Printf("%lld min %02lld s", whole / 60, whole % 60);
}

}  // namespace

struct UpdateScreenPrinter::SavedTerminal {
    termios settings{};
};

UpdateScreenPrinter::UpdateScreenPrinter(Options options) : options_(options) {}

UpdateScreenPrinter::~UpdateScreenPrinter() {
    Finish();
    // The hook's lambda holds this object's address, so it must not outlive the object.
    if (hookId_) engine::Engine::RemoveFrameHook(hookId_);
}

void UpdateScreenPrinter::Install() {
    if (options_.terminal) EnterKeyMode();
    hookId_ = engine::Engine::AddFrameHook(engine::FrameStage::EndOfFrame, [this] { OnFrame(); });
}

void UpdateScreenPrinter::EnterKeyMode() {
    // Keys without Enter, not echoed: a digit presses a button at once.
    if (!isatty(STDIN_FILENO)) return;
    saved_ = new SavedTerminal;
    if (tcgetattr(STDIN_FILENO, &saved_->settings) != 0) {
        delete saved_;
        saved_ = nullptr;
        return;
    }
    termios raw = saved_->settings;
    raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    // With both values 0, a read returns at once even when no key is waiting.
    raw.c_cc[VMIN] = 0;
    raw.c_cc[VTIME] = 0;
    // If the switch fails the flag stays false: no keys are read, and Finish frees the saved
    // settings without applying them.
    keyModeOn_ = tcsetattr(STDIN_FILENO, TCSANOW, &raw) == 0;
}

// Clears its state as it goes, so the destructor may call it again after an explicit call.
void UpdateScreenPrinter::Finish() {
    if (statusOpen_) {
        std::fputc('\n', options_.out);
        std::fflush(options_.out);
        statusOpen_ = false;
    }
    if (saved_) {
        if (keyModeOn_) tcsetattr(STDIN_FILENO, TCSANOW, &saved_->settings);
        delete saved_;
        saved_ = nullptr;
        keyModeOn_ = false;
    }
}

std::string UpdateScreenPrinter::ProgressBar(double fraction, int width) {
    // clamp lets NaN through and lround has no usable result for it, so it is replaced first. A
    // fraction of 0.5 at width 24 then gives 12 '#' and 12 '-'.
    if (!std::isfinite(fraction)) fraction = 0;
    fraction = std::clamp(fraction, 0.0, 1.0);
    const int filled = static_cast<int>(std::lround(fraction * width));
    return "[" + std::string(static_cast<size_t>(filled), '#') + std::string(static_cast<size_t>(width - filled), '-') +
           "]";
}

std::string UpdateScreenPrinter::ProgressLine(const ResUpdate::ResUpdateProgress& progress, int barWidth) {
    const double fraction = progress.TotalSize > 0 ? static_cast<double>(progress.Size) / progress.TotalSize : 0.0;
    const double speed = progress.LoadSpeed;  // KB/s
    // Bytes become KB to match the speed: 1 MB left at 512 KB/s is 1024 / 512 = 2 s. Without a
    // speed, NAN makes TimeLeft print "--" and drops the word "left".
    const double left = speed > 0 ? static_cast<double>(progress.TotalSize - progress.Size) / 1024.0 / speed : NAN;
    return Printf("%5.1f%% ", fraction * 100.0) + ProgressBar(fraction, barWidth) +
           " " + Amounts(progress.Size, progress.TotalSize) + Printf("  %.1f KB/s  ", speed) +
           TimeLeft(left) + (std::isfinite(left) ? " left" : "");
}

std::vector<std::string> UpdateScreenPrinter::BoxLines(
    const std::string& message, const std::vector<GameLogic::UpdateMsgBox::ShownButton>& buttons) {
    std::vector<std::string> lines{message};
    // The number shown is the place in the list plus one, which is also the key to press; it is
    // not the button's own index.
    for (size_t i = 0; i < buttons.size(); ++i) lines.push_back("  [" + std::to_string(i + 1) + "] " + buttons[i].label);
    return lines;
}

void UpdateScreenPrinter::PrintStatus(const std::string& line) {
    if (options_.silent || line == lastStatus_) return;
    lastStatus_ = line;
    if (options_.terminal) {
        // Returns to the line's start and erases it before writing; no newline follows, which
        // statusOpen_ records.
        std::fprintf(options_.out, "\r\033[K%s", line.c_str());
        statusOpen_ = true;
    } else {
        std::fprintf(options_.out, "update: %s\n", line.c_str());
    }
    std::fflush(options_.out);
}

void UpdateScreenPrinter::PrintLine(const std::string& line) {
    if (options_.silent) return;
    if (statusOpen_) {
        std::fputs("\r\033[K", options_.out);
        statusOpen_ = false;
        // Forgetting the erased status lets PrintStatus draw it again below this line, even if its
        // text is unchanged.
        lastStatus_.clear();
    }
    std::fprintf(options_.out, "update: %s\n", line.c_str());
    std::fflush(options_.out);
}

void UpdateScreenPrinter::PrintBox(const std::string& message,
                                   const std::vector<GameLogic::UpdateMsgBox::ShownButton>& buttons) {
    for (const auto& line : BoxLines(message, buttons)) PrintLine(line);
    // The hint is left out when a preset answer is to do the choosing.
    if (options_.terminal && !buttons.empty() && !options_.answer)
        PrintLine("press 1-" + std::to_string(buttons.size()) + " to choose");
}

std::optional<int> UpdateScreenPrinter::TypedDigit() {
    if (!keyModeOn_) return std::nullopt;
    pollfd fd{STDIN_FILENO, POLLIN, 0};
    // A zero time-out keeps the frame loop from waiting for a key.
    if (poll(&fd, 1, 0) <= 0) return std::nullopt;
    char c = 0;
    if (read(STDIN_FILENO, &c, 1) != 1) return std::nullopt;
    // At most one byte is taken per frame, and one that is not 1 to 9 is dropped.
    if (c >= '1' && c <= '9') return c - '0';
    return std::nullopt;
}

void UpdateScreenPrinter::OnFrame() {
    auto panel = GameLogic::UpdatePanel::Current();
    if (!panel) return;

    std::string tips = TextOf(panel->tipsText);
    const std::string tips2 = TextOf(panel->tipsText2);
    if (!tips2.empty() && tips2 != tips) tips += "  " + tips2;
    const auto& progress = panel->LastProgress();
    if (tips != lastTips_) {
        // Remembered even when not printed, so a tip held back during a download does not appear
        // just because the download ends.
        lastTips_ = tips;
        // While files download the tip line repeats the progress; the bar below says it better.
        if (!progress || progress->IsFinish()) PrintLine(tips);
    }
    if (progress && !progress->IsFinish()) {
        // Plain output: one line per whole percent, not one per frame.
        const int percent = progress->TotalSize > 0 ? static_cast<int>(100 * progress->Size / progress->TotalSize) : 0;
        // The percentage is truncated, so 999 of 1000 bytes is still 99. A terminal is offered the
        // line every frame, and PrintStatus drops repeats.
        if (options_.terminal || percent != lastPercent_) PrintStatus(ProgressLine(*progress, BAR_WIDTH));
        lastPercent_ = percent;
    }

    auto box = panel->msgBox;
    if (!box || !box->IsShown()) {
        // A box that was hidden counts as new when it is shown again, even with the same text.
        lastBox_.clear();
        return;
    }
    const auto buttons = box->ShownButtons();
    std::string boxKey = box->Message();
    // The labels are part of the key, so a change of buttons under the same message prints the box
    // again.
    for (const auto& b : buttons) boxKey += "|" + b.label;
    if (boxKey != lastBox_) {
        lastBox_ = boxKey;
        PrintBox(box->Message(), buttons);
        if (options_.answer) {
            const int n = *options_.answer;
            if (n >= 1 && static_cast<size_t>(n) <= buttons.size()) {
                PrintLine("pressing [" + std::to_string(n) + "] " + buttons[static_cast<size_t>(n) - 1].label);
                lastBox_.clear();  // a box shown again with the same text is answered again
                // CallBack gets the button's own index, which need not equal its place among the
                // shown buttons.
                box->CallBack(buttons[static_cast<size_t>(n) - 1].index);
            } else if (!buttons.empty()) {
                // lastBox_ is kept here, so this notice comes once per box and later frames go on
                // to look for a typed key.
                PrintLine("--answer " + std::to_string(n) + ": this box has " + std::to_string(buttons.size()) +
                          " button(s); waiting");
            }
            return;
        }
    }
    // TypedDigit never returns 0, so subtracting 1 below stays within the list; a digit beyond the
    // last button is ignored.
    if (auto digit = TypedDigit(); digit && static_cast<size_t>(*digit) <= buttons.size()) {
        lastBox_.clear();
        box->CallBack(buttons[static_cast<size_t>(*digit) - 1].index);
    }
}

}  // namespace marlin_cli
