/*
 * Runs a single news download behind a progress view. ConfigureClient sets the HTTP client's port
 * and proxy. FormShow starts the animation, and the animation's start runs one blocking Get.
 * During Get the client calls back OnConnect, OnSuccess, OnFailure or OnConnectionFailed, which
 * set Status, Failure and the tip and ask to close. A close asked for while the client is busy is
 * only recorded in closePending_, and Animate1Start carries it out once Get returns.
 * RunCheckWithoutWindow drives the same steps through a view that does nothing but note timer and
 * close requests.
 */
#include "notifier/check/ChkWhatsNew.h"

#include "brindlewood/EngineError.h"
#include "notifier/check/NewsFileWrite.h"
#include "notifier/core/NewsBodyCheck.h"
#include "platform/ui/MessageBox.h"

#include <charconv>
#include <exception>

namespace heraldex {

bool ParseInteger(const std::string& Text, int& Value) {
    const char* end = Text.data() + Text.size();
    auto [ptr, ec] = std::from_chars(Text.data(), end, Value);
    // The whole text must be consumed, so "80 " and "8x" fail; a value beyond int range makes
    // from_chars report an error and fails too.
    return !Text.empty() && ec == std::errc() && ptr == end;
}

// The client is given this object as its event sink, so its callbacks arrive in the private
// overrides below.
TChkWhatsNew::TChkWhatsNew() : NMHTTP1(*this) {
    tip_ = "Connect to Internet ...";
}

void TChkWhatsNew::Attach(TChkWhatsNewView& View) {
    view_ = &View;
    // The client calls this hook while it waits, so the view must be attached before Get starts;
    // the lambda reads view_ at call time.
    NMHTTP1.ProcessMessages = [this] { view_->ProcessMessages(); };
}

TChkWhatsNewView& TChkWhatsNew::View() {
    if (!view_) throw somnex::EngineError("The progress window is missing");
    return *view_;
}

void TChkWhatsNew::ConfigureClient() {
    int port = 0;
    // "8080" gives 8080, while "", "0" or "70000" fall back to 80.
    NMHTTP1.Port = ParseInteger(ProxyParam.Port, port) && port > 0 && port <= 65535 ? port : 80;
    // Cleared first so that a disabled proxy or a proxy without password leaves none of the
    // earlier values in the client.
    NMHTTP1.Proxy.clear();
    NMHTTP1.NoProxy.clear();
    NMHTTP1.UserId.clear();
    NMHTTP1.Password.clear();
    if (!ProxyParam.Enable) return;
    int proxyPort = 0;
    if (!ParseInteger(ProxyParam.ProxyPort, proxyPort))
        throw somnex::EngineError("'" + ProxyParam.ProxyPort + "' is not a valid integer value");
    if (proxyPort <= 0 || proxyPort > 65535)
        throw somnex::EngineError("'" + ProxyParam.ProxyPort + "' is not a valid port number");
    NMHTTP1.Proxy = ProxyParam.ProxyServer;
    NMHTTP1.ProxyPort = proxyPort;
    NMHTTP1.NoProxy = ProxyParam.NoProxy;
    if (ProxyParam.UsePwd) {
        NMHTTP1.UserId = ProxyParam.ProxyUserID;
        NMHTTP1.Password = ProxyParam.ProxyPassword;
    }
}

void TChkWhatsNew::FormShow() {
    SetTip("Connect to Internet ...");
    View().StartAnimation();
}

void TChkWhatsNew::Animate1Start() {
    // The animation may restart; the download runs once per window.
    if (started_) return;
    started_ = true;
    // Any std::exception from Get lands here, including those raised by OnSuccess, so a status
    // already set to "OK" is overwritten with "Error". The timer started here later closes the
    // window through Timer1Timer.
    try {
        NMHTTP1.Get(URL);
    } catch (const std::exception& e) {
        Status = "Error";
        Failure = e.what();
        View().SetBusyCursor(false);
        SetTip(e.what());
        View().StartTimer(kCloseDelay);
    }
    if (closePending_) {
        // A close asked for during the transfer wins over the error text's delay.
        closePending_ = false;
        View().StopTimer();
        View().CloseWindow();
    }
}

void TChkWhatsNew::Timer1Timer() {
    // Stopped first so the timer fires only once.
    View().StopTimer();
    Close();
}

bool TChkWhatsNew::CloseQuery() {
    if (!NMHTTP1.Busy()) return true;
    closePending_ = true;
    return false;
}

void TChkWhatsNew::OnConnect() {
    View().SetBusyCursor(true);
    SetTip("Connect...");
}

// Failure is left unchanged here, so the caller's error text falls back to this tip.
void TChkWhatsNew::OnConnectionFailed() {
    View().StopAnimation();
    Status = "Error";
    View().SetBusyCursor(false);
    SetTip("Connect is failed.");
    plat::ShowMessageBox("Error",
                         "Connect Internet is failed!\rYou need connect Internet to gain the latest news.",
                         plat::MB_OK | plat::MB_ICONWARNING);
    Close();
}

void TChkWhatsNew::OnFailure(plat::HttpRequestKind) {
    View().StopAnimation();
    Status = "Error";
    Failure = "The server answered with status " + std::to_string(NMHTTP1.StatusCode());
    View().SetBusyCursor(false);
    SetTip("Operation is failure");
    plat::ShowMessageBox("Error", "Operation is failure! Please try again.",
                         plat::MB_OK | plat::MB_ICONWARNING);
    Close();
}

void TChkWhatsNew::OnSuccess(plat::HttpRequestKind Kind) {
    // A login page or an empty answer sent with status 200 must not replace a good local copy;
    // the error raises out of Get like any other and leaves the copy as it was.
    std::string why = WhyNotANewsFile(NMHTTP1.Body());
    if (!why.empty()) throw somnex::EngineError("The answer is not a news file: " + why);
    Status = "OK";
    View().SetBusyCursor(false);
    SetTip("Complete.");
    // A write that fails raises out of Get, which turns the "OK" into "Error".
    if (Kind == plat::HttpRequestKind::Get) WriteNewsFile(NewsFile, WithoutByteOrderMark(NMHTTP1.Body()));
    Close();
}

void TChkWhatsNew::SetTip(const std::string& Text) {
    // The text is kept in tip_ so that Tip() still returns it after the view is gone.
    tip_ = Text;
    View().SetTip(Text);
}

void TChkWhatsNew::Close() {
    // This is also called from inside the client's callbacks; while Busy() is true the close is
    // only recorded.
    if (NMHTTP1.Busy())
        closePending_ = true;
    else
        View().CloseWindow();
}

namespace {

class TNoWindow : public TChkWhatsNewView {
public:
    explicit TNoWindow(TChkWhatsNew& Check) : check_(Check) {}
    void SetTip(const std::string&) override {}
    void SetBusyCursor(bool) override {}
    // Starting the animation runs the download at once, so FormShow returns only after Get has
    // ended.
    void StartAnimation() override { check_.Animate1Start(); }
    void StopAnimation() override {}
    void StartTimer(int) override { timer_ = true; }
    void StopTimer() override { timer_ = false; }
    void CloseWindow() override { closed_ = true; }
    void ProcessMessages() override {}

    void Run() {
        check_.FormShow();
        while (!closed_ && timer_) check_.Timer1Timer();
    }

private:
    TChkWhatsNew& check_;
    bool timer_ = false;
    bool closed_ = false;
};

} // namespace

void RunCheckWithoutWindow(TChkWhatsNew& Check) {
    TNoWindow window(Check);
    // Attach comes first because FormShow reaches the view through View(), which raises when none
    // is attached.
    Check.Attach(window);
    window.Run();
}

} // namespace heraldex
