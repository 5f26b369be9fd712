#pragma once
// The update screen of `marlin run` in the terminal: the tip line, a progress bar with bytes,
// speed and time left, and the message box with numbered buttons. On a terminal the status
// line is redrawn in place and a digit key presses a button; otherwise each change is one plain
// line. `answer` presses that button (1-based) of every box automatically. Reads the screen
// once per frame on the main thread; writes standard output only.

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "hotupdate/ResUpdateProgress.h"
#include "hotupdate/UpdateMsgBox.h"

namespace marlin_cli {

class UpdateScreenPrinter {
public:
    struct Options {
        bool terminal = false;       // redraw in place and read keys from standard input
        std::optional<int> answer;   // press this button (1-based) of every box
        FILE* out = stdout;
        bool silent = false;         // print nothing (-q); answers are still pressed
    };

    explicit UpdateScreenPrinter(Options options);
    ~UpdateScreenPrinter();
    UpdateScreenPrinter(const UpdateScreenPrinter&) = delete;
    UpdateScreenPrinter& operator=(const UpdateScreenPrinter&) = delete;

    // Looks at the screen after every frame from now on.
    void Install();
    // One look at the screen: prints what changed, presses an answer or a typed key.
    void OnFrame();
    // Ends the status line (on a terminal) and gives the terminal back its settings.
    void Finish();

    // "[##########----------]" for a fraction 0..1 (clamped; NaN counts as 0).
    static std::string ProgressBar(double fraction, int width);
    // "12.5% [###-------] 0.50 / 4.00 MB  300.0 KB/s  12 s left" (kilobytes below a megabyte);
    // the time is "--" while the speed is unknown.
    static std::string ProgressLine(const ResUpdate::ResUpdateProgress& progress, int barWidth);
    // The message, then one "  [n] label" line per button.
    static std::vector<std::string> BoxLines(const std::string& message,
                                             const std::vector<GameLogic::UpdateMsgBox::ShownButton>& buttons);

private:
    void PrintStatus(const std::string& line);
    void PrintLine(const std::string& line);
    void PrintBox(const std::string& message, const std::vector<GameLogic::UpdateMsgBox::ShownButton>& buttons);
    std::optional<int> TypedDigit();
    void EnterKeyMode();

    Options options_;
    int hookId_ = 0;
    bool statusOpen_ = false;
    std::string lastTips_;
    std::string lastStatus_;
    std::string lastBox_;
    int lastPercent_ = -1;
    bool keyModeOn_ = false;
    struct SavedTerminal;
    SavedTerminal* saved_ = nullptr;
};

}  // namespace marlin_cli
