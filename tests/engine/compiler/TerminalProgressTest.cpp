// The headless progress: the bar drawing, and the plain lines written when stderr is no terminal.
#include "engine/compiler/BuildProgress.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// One call of BarLine: the bar's position and maximum, its text, the whole line width, and the
// exact line it must give.
struct BarCase {
    int position, maximum;
    const char* text;
    int width;
    const char* expected;
};

class BarLine : public ::testing::TestWithParam<BarCase> {};

// The bar has 24 cells filled by position over maximum, so 3 of 6 fills 12. The count takes eight
// characters, right-aligned. Text that would pass the width is cut to end in "...": at 50, the 36
// characters of bar and count leave 14 for "Saving Musi...".
TEST_P(BarLine, DrawsTheShareAndCutsTheText) {
    const BarCase& c = GetParam();
    EXPECT_EQ(somnex::TTerminalProgress::BarLine(c.position, c.maximum, c.text, c.width), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BarLine,
    ::testing::Values(BarCase{0, 6, "Start", 80, "[------------------------]     0/6  Start"},
                      BarCase{3, 6, "Half", 80, "[############------------]     3/6  Half"},
                      BarCase{6, 6, "Done", 80, "[########################]     6/6  Done"},
                      // A position past the end (or a maximum of 0) never overdraws the bar.
                      BarCase{9, 6, "x", 80, "[########################]     6/6  x"},
                      BarCase{1, 0, "x", 80, "[------------------------]     0/0  x"},
                      BarCase{1, 4, "Saving Music: /a/very/long/path.wav", 50,
                              "[######------------------]     1/4  Saving Musi..."}));

// A temporary file is no terminal, so each report and each SetProgress gives one plain line. The
// total bar is written as "[2/6] text" and the current bar as "    1/2 text"; SetMaximum writes
// nothing and bar index 7 is dropped.
TEST(TerminalProgress, WritesOneLinePerStepWhenNotATerminal) {
    FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    {
        // The scope ends the progress before the file is read back.
        somnex::TTerminalProgress progress(out);
        EXPECT_FALSE(progress.Live());
        progress.SetReport("Images: 2 ; Music: 0");
        progress.SetMaximum(somnex::kTotalBar, 6);
        progress.SetProgress(somnex::kTotalBar, 2, "Create screensaver images...");
        progress.SetMaximum(somnex::kCurrentBar, 2);
        progress.SetProgress(somnex::kCurrentBar, 1, "Saving image_1...");
        progress.SetProgress(7, 1, "ignored");
    }
    std::rewind(out);
    std::string text;
    for (int ch; (ch = std::fgetc(out)) != EOF;) text += char(ch);
    std::fclose(out);
    EXPECT_EQ(text, "Images: 2 ; Music: 0\n[2/6] Create screensaver images...\n    1/2 Saving image_1...\n");
}

// What a terminal shows after the bytes written: CR, LF, cursor up, and clear to end of line or
// screen, which is all the in-place drawing uses.
std::vector<std::string> Screen(const std::string& bytes) {
    std::vector<std::string> lines(1);
    size_t row = 0, col = 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\r') {
            col = 0;
        } else if (c == '\n') {
            col = 0;
            if (++row == lines.size()) lines.emplace_back();
        } else if (c == '\033') {
            // A sequence runs from ESC to the first A, K or J; only the three codes below change
            // the screen, and any other is skipped whole.
            const size_t end = bytes.find_first_of("AKJ", i);
            const std::string code = bytes.substr(i, end - i + 1);
            if (code == "\033[1A" && row > 0) --row;
            if (code == "\033[2K") lines[row].clear();
            if (code == "\033[J") {
                // Clear to end of screen: the current row is cut at the cursor and every row below
                // it goes.
                lines[row].resize(std::min(col, lines[row].size()));
                lines.resize(row + 1);
            }
            i = end;
        } else {
            // Writing past the end of a row pads it with spaces up to the cursor.
            if (lines[row].size() <= col) lines[row].resize(col + 1, ' ');
            lines[row][col++] = c;
        }
    }
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
}

TEST(TerminalProgress, OnATerminalTheBarsUpdateInPlaceUnderTheReportsAndLeaveNothingStale) {
    char* bytes = nullptr;
    size_t size = 0;
    FILE* out = ::open_memstream(&bytes, &size);
    ASSERT_NE(out, nullptr);
    std::vector<std::string> during;
    {
        // InPlace draws as on a terminal even though a memory stream is none.
        somnex::TTerminalProgress progress(out, somnex::TTerminalProgress::TDrawing::InPlace);
        progress.SetMaximum(somnex::kTotalBar, 6);
        progress.SetReport("Images: 2 ; Music: 0");
        progress.SetProgress(somnex::kTotalBar, 1, "Create screensaver.");
        progress.SetMaximum(somnex::kCurrentBar, 2);
        progress.SetProgress(somnex::kCurrentBar, 1, "Saving sea.jpg...");
        // A report that comes while the bars show must land above them, under the first report.
        progress.SetReport("a warning");
        progress.SetProgress(somnex::kTotalBar, 2, "Create screensaver images...");
        progress.SetProgress(somnex::kCurrentBar, 2, "Saving gull.png...");
        // open_memstream updates bytes and size only on a flush or close, so this takes the screen
        // while the bars are still up.
        std::fflush(out);
        during = Screen(std::string(bytes, size));
    }
    std::fclose(out);
    const std::string all(bytes, size);
    std::free(bytes);
    // Four rows: the two reports, the total bar at 2 of 6 (8 of 24 cells), and the full current
    // bar. Once the progress ends, only the reports remain.
    ASSERT_EQ(during.size(), 4u) << all;
    EXPECT_EQ(during[0], "Images: 2 ; Music: 0");
    EXPECT_EQ(during[1], "a warning");
    EXPECT_EQ(during[2], "[########----------------]     2/6  Create screensaver images...");
    EXPECT_EQ(during[3], "[########################]     2/2  Saving gull.png...");
    EXPECT_EQ(Screen(all), (std::vector<std::string>{"Images: 2 ; Music: 0", "a warning"}));
}

// Ctrl-C while a build runs asks for a cancel instead of ending the process, once per press.
TEST(TerminalProgress, InterruptIsACancelRequest) {
    // The SIGINT disposition is saved so the check at the end can compare against it.
    struct sigaction before {};
    sigaction(SIGINT, nullptr, &before);
    FILE* out = std::tmpfile();
    {
        somnex::TTerminalProgress progress(out);
        EXPECT_FALSE(progress.ProcessMessages());
        std::raise(SIGINT);
        // The raised SIGINT becomes one cancel request, and the next call finds none.
        EXPECT_TRUE(progress.ProcessMessages());
        EXPECT_FALSE(progress.ProcessMessages());
    }
    std::fclose(out);
    struct sigaction now {};
    sigaction(SIGINT, nullptr, &now);
    EXPECT_EQ(now.sa_handler, before.sa_handler) << "the handler before the build is back";
}

} // namespace
