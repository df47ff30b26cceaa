/*
 * Offers the notifier's entry points. CheckWhatsNew downloads the news file through a TChkWhatsNew
 * shown in a progress view. It records the outcome in TNotifierState, stores the check date and
 * evaluates the file. ShowNewsWindow opens the news window as modal, modeless or headless, and
 * wires its buttons back to CheckWhatsNew and the options dialog. ShowOptionsDialog fills the
 * parameters dialog from the store. Each TCheckEnvironment hook that is set replaces the real
 * window it stands for.
 */
#include "notifier/check/Unit_WhatsNewComm.h"

#include "notifier/check/ChkWhatsNew.h"
#include "notifier/check/EvaluateNewsFile.h"
#include "notifier/check/form_ChkWhatsNew.h"
#include "notifier/core/Unit_WhatsNewCommFun.h"
#include "notifier/windows/BwdInternetMisc.h"
#include "notifier/windows/HeadlessNewsView.h"
#include "notifier/windows/ParamsDialog.h"
#include "notifier/windows/form_News.h"
#include "notifier/windows/form_Param.h"
#include "platform/com/ComObject.h"
#include "platform/ui/MessageBox.h"

#include <cmath>

namespace heraldex {

namespace {

bool IsOk(const std::string& status) {
    // Case is ignored: "OK", "ok" and "Ok" pass, while "", "OK " or "Error" fail, so a view closed
    // before any answer counts as failed.
    return status.size() == 2 && (status[0] == 'O' || status[0] == 'o') &&
           (status[1] == 'K' || status[1] == 'k');
}

} // namespace

bool CheckWhatsNew(const std::string& URL, TNotifierState& State, const TCheckEnvironment& Env) {
    // Set first so that an early return or an exception, including a proxy port error raised by
    // ConfigureClient, leaves the check marked as failed.
    State.LastCheck = TCheckOutcome::Failed;
    State.LastCheckError.clear();
    {
        TChkWhatsNew check;
        ReadProxyParam(check.ProxyParam, Env.Store);
        check.NewsFile = State.NewsFileName;
        check.URL = URL;
        check.ConfigureClient();
        if (Env.ShowProgress)
            Env.ShowProgress(check);
        else
            ShowChkWhatsNew(check);
        if (!IsOk(check.Status)) {
            // A failed download is a failed check: evaluating the earlier copy (or, on a fresh
            // profile, no copy, which reads as today's news) would report old news as found.
            State.LastCheckError = check.Failure.empty() ? check.Tip() : check.Failure;
            return false;
        }
        // The date is stored only after a good download; std::floor keeps the whole part, so
        // 45123.6 is saved as 45123.
        SaveLastUpdateDate(State.CurrentProduct, std::floor(Env.Now()), Env.Store);
    }
    bool result = EvaluateNewsFile(State.NewsFileName, State.BaseParam, State.CurrentProduct,
                                   State.InstalledVersion, Env.Now);
    // The base parameters reach the store only when something was found.
    if (result) SaveBaseParam(State.BaseParam, Env.Store);
    State.LastCheck = result ? TCheckOutcome::Found : TCheckOutcome::NothingNew;
    return result;
}

namespace {

TNewsActions ActionsFor(TNotifierState& State, const TCheckEnvironment& Env) {
    TNewsActions a;
    a.ShowOptions = [Env](const std::string& product) { ShowOptionsDialog(product, Env); };
    // State is captured by reference, so these actions must not be used after State is gone; Env
    // is copied.
    a.CheckWhatsNew = [&State, Env](const std::string& url) { return CheckWhatsNew(url, State, Env); };
    a.ShellOpen = [](int mode, const std::string& target) { return ShellOpen(mode, target); };
    return a;
}

// While a modeless window is open the library must stay loaded.
class TModelessNewsForm : public Tfrm_News {
public:
    TModelessNewsForm(std::unique_ptr<TNewsWindow> Window, TNotifierState& State)
        : Tfrm_News(std::move(Window), State) {
        // The lock is paired with the unlock in the destructor, which runs when WA_DeleteOnClose
        // deletes the form.
        plat::ModuleCounts::Lock();
    }
    ~TModelessNewsForm() override { plat::ModuleCounts::Unlock(); }
};

} // namespace

void ShowNewsWindow(TNotifierState& State, const TCheckEnvironment& Env) {
    // A modeless window already open is brought forward instead of opening a second one.
    if (!State.Modal && State.OpenNewsWindow) {
        State.OpenNewsWindow->BringForward();
        return;
    }
    auto window = std::make_unique<TNewsWindow>(State, ActionsFor(State, Env), Env.Store, Env.Now);
    window->NewsFile = State.NewsFileName;
    if (Env.ShowNewsModal) {
        Env.ShowNewsModal(*window);
        return;
    }
    if (plat::CurrentUiMode() == plat::UiMode::Headless || !plat::EnsureApplication()) {
        THeadlessNewsView view;
        window->Attach(view);
        window->FormCreate();
        window->FormShow();
        return;
    }
    if (State.Modal) {
        // The modal form borrows *window, which lives until this function returns; the modeless
        // form below takes ownership instead.
        Tfrm_News form(*window, State);
        State.OpenNewsWindow = &form;
        struct Forget {
            TNotifierState& s;
            // Runs even when exec throws, so OpenNewsWindow never points at this stack form after
            // it is gone.
            ~Forget() { s.OpenNewsWindow = nullptr; }
        } forget{State};
        form.exec();
        if (form.Error) std::rethrow_exception(form.Error);
        return;
    }
    auto* form = new TModelessNewsForm(std::move(window), State);
    form->setAttribute(Qt::WA_DeleteOnClose);
    State.OpenNewsWindow = form;
    form->show();
    if (form->Error) {
        // The error is copied before the form is deleted, since reading form->Error afterwards
        // would use freed memory.
        std::exception_ptr error = form->Error;
        delete form;
        std::rethrow_exception(error);
    }
}

void ShowOptionsDialog(const std::string& ProductName, const TCheckEnvironment& Env) {
    TParamsDialog dialog(Env.Store);
    dialog.ProductName = ProductName;
    ReadProxyParam(dialog.ProxyParam, Env.Store);
    // Update settings are read per product name, and proxy settings without one.
    ReadUpdateParam(ProductName, dialog.UpdateParam, Env.Store);
    if (Env.ShowParams)
        Env.ShowParams(dialog);
    else
        ShowParamsForm(dialog);
}

} // namespace heraldex
