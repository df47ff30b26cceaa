/*
 * Captures message boxes in tests: for its lifetime it installs a handler that appends each box's
 * caption, text and flags to Boxes and returns the fixed answer. Construction installs the handler
 * and destruction resets it to an empty one. The handler captures this, so the recorder cannot be
 * copied, and it must outlive every box the code under test shows.
 */
#pragma once
// Records every message box the code under test shows and answers it.
#include "platform/ui/MessageBox.h"

#include <cstdint>
#include <string>
#include <vector>

namespace heraldex::test {

struct Box {
    std::string Caption;
    std::string Text;
    uint32_t Flags;
    // The defaulted equality lets tests compare whole vectors of boxes with EXPECT_EQ.
    bool operator==(const Box&) const = default;
};

class BoxRecorder {
public:
    // The answer defaults to IDOK; a test can pass another button id to steer the code's branch.
    explicit BoxRecorder(int answer = plat::IDOK) : answer_(answer) {
        plat::SetMessageBoxHandler([this](const std::string& c, const std::string& t, uint32_t f) {
            Boxes.push_back({c, t, f});
            return answer_;
        });
    }
    ~BoxRecorder() { plat::SetMessageBoxHandler({}); }
    BoxRecorder(const BoxRecorder&) = delete;
    BoxRecorder& operator=(const BoxRecorder&) = delete;

    std::vector<Box> Boxes;

private:
    int answer_;
};

} // namespace heraldex::test
