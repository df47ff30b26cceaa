/*
 * Tests the screen-saver platform layer. It covers the process-wide running flag and RunningState,
 * which gets a desktop-saver suspension from its factory on the first Set(true) and drops it on
 * Set(false). It also covers loading the password library from a path or from SOMNEX_PAM_LIBRARY,
 * choosing the PAM service, and VerifyScreenSavePwd driven through scripted password and
 * message-box handlers. Those handlers are process-wide, so the fixture clears them after each
 * case. SecretText is checked for wiping its bytes on move and on Clear, and for refusing text
 * longer than kCapacity.
 */
#include "platform/screensaver/ScreenSaver.h"
#include "platform/screensaver/PamService.h"
#include "platform/screensaver/PasswordQuestion.h"
#include "platform/screensaver/RunningState.h"
#include "platform/ui/MessageBox.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>

namespace {

using namespace plat;

TEST(RunningFlag, OnWhileSetAndOffAfterwards) {
    // The flag must start off, so this test depends on no earlier test in the process having left
    // it set.
    EXPECT_FALSE(ScreenSaverRunning());
    SetScreenSaverRunning(true);
    EXPECT_TRUE(ScreenSaverRunning());
    SetScreenSaverRunning(false);
    EXPECT_FALSE(ScreenSaverRunning());
}

// Counts live suspensions through the shared int, so the test can see when RunningState creates
// and destroys one.
struct CountingSuspension : DesktopSaverSuspension {
    explicit CountingSuspension(int& live) : live_(live) { ++live_; }
    ~CountingSuspension() override { --live_; }
    int& live_;
};

TEST(RunningFlag, SuspendsTheDesktopSaverOnceAndResumesIt) {
    int live = 0, made = 0;
    RunningState state([&] {
        ++made;
        return std::make_unique<CountingSuspension>(live);
    });
    state.Set(false); // clearing a flag that is off resumes nothing
    EXPECT_EQ(made, 0);
    state.Set(true);
    // A second Set(true) while the flag is already on must not call the factory again, so made
    // stays at 1.
    state.Set(true);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(live, 1);
    state.Set(false);
    // Set(false) destroys the held suspension, which brings live back to 0.
    EXPECT_EQ(live, 0);
    EXPECT_FALSE(state.Get());

    RunningState noDesktop([] { return std::unique_ptr<DesktopSaverSuspension>(); });
    // With a factory that returns no suspension, Set(true) still turns the flag on.
    noDesktop.Set(true);
    EXPECT_TRUE(noDesktop.Get());
}

TEST(PasswordLibrary, LoaderCases) {
    // A path that cannot be opened yields nullptr rather than a library object.
    EXPECT_EQ(LoadScreenSavePasswordLibraryFrom("/nonexistent/libpam-missing.so"), nullptr);

    auto noAuth = LoadScreenSavePasswordLibraryFrom(NOAUTH_PAM);
    ASSERT_NE(noAuth, nullptr);
    // NOAUTH_PAM loads but lacks the verify function, so VerifyScreenSavePwd answers false without
    // asking anyone.
    EXPECT_FALSE(noAuth->HasVerifyFunction());
    EXPECT_FALSE(noAuth->VerifyScreenSavePwd(nullptr));

    auto fake = LoadScreenSavePasswordLibraryFrom(FAKE_PAM);
    ASSERT_NE(fake, nullptr);
    EXPECT_TRUE(fake->HasVerifyFunction());
}

TEST(PasswordLibrary, FileFromTheEnvironment) {
    // Unsetting first shows the default file name whatever the environment running the tests has
    // set; the variable is removed again at the end so later loads use the default.
    unsetenv("SOMNEX_PAM_LIBRARY");
    EXPECT_EQ(PasswordLibraryFile(), "libpam.so.0");
    setenv("SOMNEX_PAM_LIBRARY", "/nonexistent/libpam-missing.so", 1);
    // An override naming a missing file yields nullptr.
    EXPECT_EQ(LoadScreenSavePasswordLibrary(), nullptr);
    setenv("SOMNEX_PAM_LIBRARY", FAKE_PAM, 1);
    auto lib = LoadScreenSavePasswordLibrary();
    ASSERT_NE(lib, nullptr);
    EXPECT_TRUE(lib->HasVerifyFunction());
    unsetenv("SOMNEX_PAM_LIBRARY");
}

TEST(PamServiceChoice, OwnServiceOnlyWhenConfigured) {
    // The predicate is asked about a file path, and the own service is chosen only when it reports
    // the somnex file in /usr/lib/pam.d; otherwise the result is login.
    EXPECT_EQ(ChoosePamService([](const std::string&) { return false; }), "login");
    EXPECT_EQ(ChoosePamService([](const std::string& p) { return p == "/usr/lib/pam.d/somnex"; }), "somnex");
}

// One scripted answer to the password prompt, and whether the fake library should accept it.
struct PasswordCase {
    const char* name;
    std::optional<std::string> typed; // nullopt: Cancel
    bool accepted;
};

class PasswordCheck : public ::testing::TestWithParam<PasswordCase> {
protected:
    // Both handlers are process-wide; resetting them keeps later tests out of scripted mode.
    void TearDown() override {
        SetPasswordHandler({});
        SetMessageBoxHandler({});
    }
};

TEST_P(PasswordCheck, AnswersThroughTheScriptedHandler) {
    const PasswordCase& c = GetParam();
    auto lib = LoadScreenSavePasswordLibraryFrom(FAKE_PAM);
    ASSERT_NE(lib, nullptr);
    std::string messages;
    // Collects every box's caption and text so the test can check that the typed password never
    // appears in them.
    SetMessageBoxHandler([&](const std::string& caption, const std::string& text, uint32_t) {
        messages += caption + text;
        return IDOK;
    });
    int asked = 0;
    // Any non-null pointer will do; it is only checked for reaching the question unchanged.
    void* window = reinterpret_cast<void*>(0x1234);
    SetPasswordHandler([&](const PasswordQuestion& q, SecretText& typed) {
        ++asked;
        EXPECT_EQ(q.window, window);
        messages += q.caption + q.prompt;
        // A missing answer is Cancel and returns false; otherwise the result is whether Assign
        // took the text, which fails for the 600-character case.
        return c.typed && typed.Assign(*c.typed);
    });

    // Stderr is captured to check that no diagnostic echoes the password.
    testing::internal::CaptureStderr();
    EXPECT_EQ(lib->VerifyScreenSavePwd(window), c.accepted);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(asked, 1);
    // Skipped for Cancel and for the empty text, because an empty string is found in any text.
    if (c.typed && !c.typed->empty()) {
        EXPECT_EQ(err.find(*c.typed), std::string::npos) << err;
        EXPECT_EQ(messages.find(*c.typed), std::string::npos) << messages;
    }
    // A text too long for the buffer is refused before the password service is asked.
    if (c.typed && c.typed->size() <= SecretText::kCapacity) {
        // fake_pam_last_user is looked up globally first, then in the already loaded FAKE_PAM
        // handle, which RTLD_NOLOAD finds without loading it again.
        auto* lastUser = static_cast<const char*>(dlsym(RTLD_DEFAULT, "fake_pam_last_user"));
        if (!lastUser)
            lastUser = static_cast<const char*>(
                dlsym(dlopen(FAKE_PAM, RTLD_NOW | RTLD_NOLOAD), "fake_pam_last_user"));
        ASSERT_NE(lastUser, nullptr);
        // The fake records the user it was asked to authenticate, which must be the effective user
        // running the test.
        EXPECT_STREQ(lastUser, getpwuid(geteuid())->pw_name);
    }
}

// Each case's name becomes the suffix of its test name, e.g. .../TooLong.
INSTANTIATE_TEST_SUITE_P(Cases, PasswordCheck,
                         ::testing::Values(PasswordCase{"Right", "open sesame", true},
                                           PasswordCase{"Wrong", "open sesame!", false},
                                           PasswordCase{"Empty", "", false},
                                           PasswordCase{"TooLong", std::string(600, 'x'), false},
                                           PasswordCase{"Cancelled", std::nullopt, false}),
                         [](const auto& info) { return info.param.name; });

TEST(PasswordQuestionHeadless, NoOneCanTypeSoItIsRefused) {
    auto lib = LoadScreenSavePasswordLibraryFrom(FAKE_PAM);
    ASSERT_NE(lib, nullptr);
    // Needs headless mode with no handler installed, where nobody can type, so the question ends
    // as Cancel and the log must say so.
    ASSERT_EQ(PasswordUiMode(), UiMode::Headless);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(lib->VerifyScreenSavePwd(nullptr));
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Cancel"), std::string::npos) << err;
}

TEST(SecretTextBuffer, WipedWhenClearedAndMovedFrom) {
    SecretText a;
    ASSERT_TRUE(a.Assign("hunter2"));
    // Keeps a pointer into a's buffer so its first seven bytes, the length of the text, can be
    // checked after the move.
    const char* bytes = a.c_str();
    SecretText b(std::move(a));
    EXPECT_STREQ(b.c_str(), "hunter2");
    for (size_t i = 0; i < 7; ++i) EXPECT_EQ(bytes[i], '\0') << i;
    b.Clear();
    EXPECT_TRUE(b.empty());
    EXPECT_EQ(b.c_str()[0], '\0');
    // One byte over kCapacity is refused and leaves the buffer empty.
    EXPECT_FALSE(b.Assign(std::string(SecretText::kCapacity + 1, 'x')));
    EXPECT_TRUE(b.empty());
}

} // namespace
