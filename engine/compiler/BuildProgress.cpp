/*
 * Build progress goes through a process-wide hook. A tee can fan every call out to several sinks.
 * The terminal sink keeps two bars: total and current. On a terminal it redraws them in place, and
 * otherwise it prints one line per update. Drawing in place relies on redraw leaving the cursor on
 * the second bar line, which is what erase moves back from. While a terminal sink exists, Ctrl-C
 * only sets a flag, and the build sees it as a cancel from ProcessMessages.
 */
#include "engine/compiler/BuildProgress.h"

#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>

namespace somnex {

namespace {
std::atomic<TBuildProgress*> hook{nullptr};
// Set by the SIGINT handler; only an atomic store is safe there.
std::atomic<bool> interrupted{false};

void OnInterrupt(int) {
    interrupted.store(true);
}

int TerminalWidth(FILE* out) {
    winsize ws{};
    // When out is not a terminal, or is 20 columns or narrower, 80 is used.
    if (::ioctl(::fileno(out), TIOCGWINSZ, &ws) == 0 && ws.ws_col > 20) return ws.ws_col;
    return 80;
}
} // namespace

void SetBuildProgressHook(TBuildProgress* Hook) {
    hook.store(Hook);
}
TBuildProgress* BuildProgressHook() {
    return hook.load();
}

// ---- Tee ----

void TBuildProgressTee::SetMaximum(int Bar, int Maximum) {
    for (TBuildProgress* s : sinks_) s->SetMaximum(Bar, Maximum);
}
void TBuildProgressTee::SetProgress(int Bar, int Position, const std::string& Text) {
    for (TBuildProgress* s : sinks_) s->SetProgress(Bar, Position, Text);
}
void TBuildProgressTee::SetReport(const std::string& Text) {
    for (TBuildProgress* s : sinks_) s->SetReport(Text);
}
void TBuildProgressTee::SetBusy(bool Busy) {
    for (TBuildProgress* s : sinks_) s->SetBusy(Busy);
}
bool TBuildProgressTee::ProcessMessages() {
    bool cancel = false;
    // The sink is called first, so every sink is polled even after an earlier one asked to cancel,
    // and each sink's flag is consumed.
    for (TBuildProgress* s : sinks_) cancel = s->ProcessMessages() || cancel;
    return cancel;
}

void TBuildProgressTee::Warn(const std::string& Text) {
    for (TBuildProgress* s : sinks_) s->Warn(Text);
}

// ---- Terminal ----

TTerminalProgress::TTerminalProgress(FILE* Out, TDrawing Drawing)
    : out_(Out),
      live_(Drawing == TDrawing::Auto ? ::isatty(::fileno(Out)) == 1 : Drawing == TDrawing::InPlace) {
    // Clears any interruption left from an earlier build. The previous SIGINT action is saved, and
    // restored on destruction only if installing this one succeeded.
    interrupted.store(false);
    struct ::sigaction action {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    restore_ = ::sigaction(SIGINT, &action, &oldAction_) == 0;
}

TTerminalProgress::~TTerminalProgress() {
    endLive();
    if (restore_) ::sigaction(SIGINT, &oldAction_, nullptr);
}

std::string TTerminalProgress::BarLine(int Position, int Maximum, const std::string& Text, int Width) {
    constexpr int kCells = 24;
    // A negative maximum counts as 0, giving an empty bar. The position is clamped into 0..max.
    int max = std::max(Maximum, 0);
    int pos = std::clamp(Position, 0, max);
    // For example, position 3 of 6 fills 12 of the 24 cells. The count "3/6" is padded to 7
    // characters, so the text starts at column 36 and is cut with "..." past the room left.
    int filled = max > 0 ? pos * kCells / max : 0;
    std::string count = std::to_string(pos) + "/" + std::to_string(max);
    std::string line = "[" + std::string(filled, '#') + std::string(kCells - filled, '-') + "] ";
    line += std::string(count.size() < 7 ? 7 - count.size() : 0, ' ') + count + "  ";
    int room = Width - static_cast<int>(line.size());
    if (room > 3 && static_cast<int>(Text.size()) > room)
        line += Text.substr(0, room - 3) + "...";
    else if (room > 0)
        line += Text.substr(0, room);
    return line;
}

void TTerminalProgress::SetMaximum(int Bar, int Maximum) {
    // Only the two known bars are kept; other bar numbers are ignored.
    if (Bar != kTotalBar && Bar != kCurrentBar) return;
    bars_[Bar].Maximum = Maximum;
    // Bars appear with the first step, not as an empty "0/6" before it.
    if (live_ && drawn_) redraw();
}

void TTerminalProgress::SetProgress(int Bar, int Position, const std::string& Text) {
    if (Bar != kTotalBar && Bar != kCurrentBar) return;
    bars_[Bar].Position = Position;
    bars_[Bar].Text = Text;
    if (live_) {
        redraw();
        return;
    }
    // Without in-place drawing, each update is its own line: the total as "[pos/max] text", the
    // current bar indented.
    const BarState& b = bars_[Bar];
    if (Bar == kTotalBar)
        std::fprintf(out_, "[%d/%d] %s\n", b.Position, b.Maximum, Text.c_str());
    else
        std::fprintf(out_, "    %d/%d %s\n", b.Position, b.Maximum, Text.c_str());
    std::fflush(out_);
}

void TTerminalProgress::SetReport(const std::string& Text) {
    // The report goes above the bars, which are drawn again below it.
    const bool bars = drawn_;
    erase();
    std::fprintf(out_, "%s\n", Text.c_str());
    if (bars) redraw();
    std::fflush(out_);
}

void TTerminalProgress::SetBusy(bool Busy) {
    // A box printed after the build must not be drawn over by the bars.
    if (!Busy) endLive();
}

void TTerminalProgress::Warn(const std::string& Text) {
    endLive();
    std::fprintf(out_, "warning: %s\n", Text.c_str());
    std::fflush(out_);
}

// exchange resets the flag, so one Ctrl-C cancels once.
bool TTerminalProgress::ProcessMessages() {
    return interrupted.exchange(false);
}

void TTerminalProgress::redraw() {
    // One column short of the width keeps a full bar line from wrapping into an extra screen line
    // that erase's single move up would leave behind.
    int width = TerminalWidth(out_) - 1;
    erase();
    std::fputs(BarLine(bars_[0].Position, bars_[0].Maximum, bars_[0].Text, width).c_str(), out_);
    std::fputc('\n', out_);
    // No newline after the second bar, so the cursor stays on that line for erase.
    std::fputs(BarLine(bars_[1].Position, bars_[1].Maximum, bars_[1].Text, width).c_str(), out_);
    drawn_ = true;
    std::fflush(out_);
}

void TTerminalProgress::erase() {
    if (!drawn_) return;
    // The cursor ends on the second bar line: back to the first, and clear to the end of screen.
    std::fputs("\r\033[1A\033[J", out_);
    drawn_ = false;
}

void TTerminalProgress::endLive() {
    if (!drawn_) return;
    erase();
    std::fflush(out_);
}

} // namespace somnex
