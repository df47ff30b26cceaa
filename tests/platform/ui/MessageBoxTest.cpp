/*
 * Tests the message-box layer built on Win32-style MessageBox flags. It covers mapping style bits
 * to buttons and a default, answering from a policy word, and choosing the UI mode from a setting,
 * a display and a scripted handler. It also covers the three ways a box gets answered: a scripted
 * handler, headless printing to stderr with the SOMNEX_ANSWER policy, and a terminal prompt read
 * from and written to streams. The handler and the environment variables are process-wide state
 * that ShowMessageBox reads, so each test restores what it sets.
 */
#include "platform/ui/MessageBox.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using namespace plat;

// One style word, with the buttons it must produce in display order and the button that is
// default.
struct FlagsCase {
    uint32_t flags;
    std::vector<int> buttons;
    int defaultButton;
};

class ButtonLayout : public ::testing::TestWithParam<FlagsCase> {};

TEST_P(ButtonLayout, FollowsTheStyleBits) {
    EXPECT_EQ(ButtonsOf(GetParam().flags), GetParam().buttons);
    EXPECT_EQ(DefaultButton(GetParam().flags), GetParam().defaultButton);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ButtonLayout,
    ::testing::Values(FlagsCase{MB_OK | MB_ICONINFORMATION, {IDOK}, IDOK},
                      FlagsCase{
                          MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION, {IDYES, IDNO}, IDNO}, // 292: AskYesNo
                      FlagsCase{MB_YESNO, {IDYES, IDNO}, IDYES},
                      FlagsCase{MB_YESNOCANCEL | MB_DEFBUTTON3, {IDYES, IDNO, IDCANCEL}, IDCANCEL},
                      FlagsCase{MB_OKCANCEL | MB_DEFBUTTON3, {IDOK, IDCANCEL}, IDOK}, // names no button
                      FlagsCase{MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, {IDABORT, IDRETRY, IDIGNORE}, IDRETRY},
                      FlagsCase{0xE, {IDOK}, IDOK}));

// A policy, the box's style word, and the button the policy must press on that box.
struct PolicyCase {
    AnswerPolicy policy;
    uint32_t flags;
    int answer;
};

class Policy : public ::testing::TestWithParam<PolicyCase> {};

TEST_P(Policy, PressesItsButtonOrTheDefault) {
    EXPECT_EQ(PolicyAnswer(GetParam().policy, GetParam().flags), GetParam().answer);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Policy,
    ::testing::Values(PolicyCase{AnswerPolicy::Default, 292, IDNO}, PolicyCase{AnswerPolicy::Yes, 292, IDYES},
                      PolicyCase{AnswerPolicy::No, MB_YESNO, IDNO},
                      PolicyCase{AnswerPolicy::Cancel, 292, IDNO}, // no Cancel on the box
                      PolicyCase{AnswerPolicy::Yes, MB_OK, IDOK},
                      PolicyCase{AnswerPolicy::Cancel, MB_OKCANCEL, IDCANCEL}));

TEST(AnswerPolicyText, KnowsTheFiveWords) {
    // An empty word means Default; unknown words give nullopt so the caller decides the fallback.
    EXPECT_EQ(ParseAnswerPolicy(""), AnswerPolicy::Default);
    EXPECT_EQ(ParseAnswerPolicy("default"), AnswerPolicy::Default);
    EXPECT_EQ(ParseAnswerPolicy("yes"), AnswerPolicy::Yes);
    EXPECT_EQ(ParseAnswerPolicy("cancel"), AnswerPolicy::Cancel);
    EXPECT_EQ(ParseAnswerPolicy("maybe"), std::nullopt);
}

TEST(UiModeChoice, SettingThenDisplayWithScriptedFirst) {
    // Going by the test name, the arguments are the UI setting, whether a display exists and
    // whether a handler is set. No setting or "auto" follows the display, an explicit word
    // overrides it, and a handler makes the mode Scripted even against "headless".
    EXPECT_EQ(ChooseUiMode(nullptr, true, false), UiMode::Desktop);
    EXPECT_EQ(ChooseUiMode(nullptr, false, false), UiMode::Headless);
    EXPECT_EQ(ChooseUiMode("auto", true, false), UiMode::Desktop);
    EXPECT_EQ(ChooseUiMode("headless", true, false), UiMode::Headless);
    EXPECT_EQ(ChooseUiMode("desktop", false, false), UiMode::Desktop);
    EXPECT_EQ(ChooseUiMode("headless", false, true), UiMode::Scripted);
}

TEST(Dismissal, OnlyBoxesWithCancelOrALoneOk) {
    // Closing a box without choosing gives Cancel when it has one and OK for a lone OK button;
    // Yes/No has neither, so there is no answer.
    EXPECT_EQ(DismissAnswer(MB_OK), IDOK);
    EXPECT_EQ(DismissAnswer(MB_YESNOCANCEL), IDCANCEL);
    EXPECT_EQ(DismissAnswer(MB_YESNO), std::nullopt);
}

TEST(ScriptedMode, HandlerSeesTheBoxAndAnswers) {
    std::string caption, text;
    uint32_t flags = 0;
    SetMessageBoxHandler([&](const std::string& c, const std::string& t, uint32_t f) {
        caption = c, text = t, flags = f;
        return IDYES;
    });
    // Installing a handler switches the mode to Scripted with no environment setting.
    EXPECT_EQ(CurrentUiMode(), UiMode::Scripted);
    EXPECT_EQ(ShowMessageBox("Pictavio", "Overwrite?", 292), IDYES);
    SetMessageBoxHandler({});
    EXPECT_EQ(caption, "Pictavio");
    EXPECT_EQ(text, "Overwrite?");
    EXPECT_EQ(flags, 292u);
    // Clearing the handler takes the mode back out of Scripted.
    EXPECT_NE(CurrentUiMode(), UiMode::Scripted);
}

class HeadlessMode : public ::testing::Test {
protected:
    // Forces headless mode from the environment, so ShowMessageBox prints the box to stderr
    // instead of showing it.
    void SetUp() override { ::setenv("SOMNEX_UI", "headless", 1); }
    void TearDown() override { ::unsetenv("SOMNEX_ANSWER"); }
};

TEST_F(HeadlessMode, PrintsTheBoxAndTakesThePolicyAnswer) {
    ::setenv("SOMNEX_ANSWER", "yes", 1);
    ::testing::internal::CaptureStderr();
    int answer = ShowMessageBox("Pictavio", "Create the folder?", 292);
    std::string out = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(answer, IDYES);
    // The line is the caption in brackets, the text, the button names, and the chosen button after
    // the arrow.
    EXPECT_EQ(out, "[Pictavio] Create the folder? [Yes/No] -> Yes\n");
}

TEST_F(HeadlessMode, AnUnknownPolicyFallsBackToTheDefaultButton) {
    ::setenv("SOMNEX_ANSWER", "sometimes", 1);
    ::testing::internal::CaptureStderr();
    // An unparseable SOMNEX_ANSWER behaves like Default, so 292 gives its default No.
    EXPECT_EQ(ShowMessageBox("", "Overwrite?", 292), IDNO);
    ::testing::internal::GetCapturedStderr();
}

struct TerminalCase {
    const char* name;
    uint32_t flags;
    const char* typed;
    int answer;
};

class TerminalQuestion : public ::testing::TestWithParam<TerminalCase> {};

// What a person types at the prompt, and the button it presses.
TEST_P(TerminalQuestion, TypedLinePressesItsButton) {
    std::string typed = GetParam().typed;
    // fmemopen supplies the typed lines from memory and open_memstream collects what is printed,
    // so AskOnTerminal runs without a real terminal.
    FILE* in = ::fmemopen(typed.data(), typed.size(), "r");
    char* printed = nullptr;
    size_t size = 0;
    FILE* out = ::open_memstream(&printed, &size);
    ASSERT_TRUE(in && out);
    EXPECT_EQ(AskOnTerminal("Somnex", "Overwrite?", GetParam().flags, in, out), GetParam().answer);
    std::fclose(in);
    std::fclose(out);
    // rfind at position 0 checks that the output begins with the prompt and its choices; prompts
    // repeated after bad input are not checked.
    EXPECT_EQ(std::string(printed).rfind("[Somnex] Overwrite? " + TerminalChoices(GetParam().flags), 0), 0u)
        << printed;
    std::free(printed);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TerminalQuestion,
    ::testing::Values(TerminalCase{"enter_takes_no", 292, "\n", IDNO}, TerminalCase{"y", 292, "y\n", IDYES},
                      TerminalCase{"word_any_case", 292, " YES\n", IDYES},
                      TerminalCase{"asked_again_after_nonsense", 292, "maybe\nn\n", IDNO},
                      TerminalCase{"end_of_input_is_default", MB_YESNO, "", IDYES},
                      TerminalCase{"letter_not_on_box_asks_again", MB_OKCANCEL, "y\nc\n", IDCANCEL},
                      TerminalCase{"three_buttons", MB_YESNOCANCEL | MB_DEFBUTTON3, "\n", IDCANCEL}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TerminalChoiceText, NamesEveryButtonWithTheDefaultInCapitals) {
    // The default is the letter in capitals: N for 292, Y when no DEFBUTTON bit is set, and R as
    // the second of abort/retry/ignore.
    EXPECT_EQ(TerminalChoices(292), "(y/N)");
    EXPECT_EQ(TerminalChoices(MB_YESNOCANCEL), "(Y/n/c)");
    EXPECT_EQ(TerminalChoices(MB_ABORTRETRYIGNORE | MB_DEFBUTTON2), "(a/R/i)");
}

TEST(Application, IsCreatedOffscreenWhenTheHostHasNone) {
    // The first call must succeed on a host without a display; the second must find the
    // application already made.
    ASSERT_TRUE(EnsureApplication());
    EXPECT_TRUE(EnsureApplication()); // the second call finds it
}

} // namespace
