/*
 * Keeps the connection settings dialog's logic on plain data. FillControls copies ProxyParam and
 * UpdateParam into Controls, and ReadControls copies them back. The two Update...Part methods
 * derive enabled flags and colours from the check boxes. FormShow and the proxy button run fill,
 * then the proxy part, then the password part; BtnOKClick reads the controls and saves both
 * records to store_.
 */
#include "notifier/windows/ParamsDialog.h"

#include "notifier/core/NotifierDate.h"
#include "notifier/core/Unit_WhatsNewCommFun.h"

namespace heraldex {

const char* const kUpdateTypeNames[kUpdateTypeCount] = {"Every Startup", "Every Week", "Every Month",
                                                        "Manually"};

namespace {
TEditColor ColorFor(bool enabled) {
    return enabled ? TEditColor::Window : TEditColor::ButtonFace;
}
} // namespace

TParamsDialog::TParamsDialog(std::filesystem::path Store) : store_(std::move(Store)) {}

void TParamsDialog::FormShow() {
    Controls.Page = 0;
    FillControls();
    UpdateProxyPart();
    UpdatePasswordPart();
}

// Both parts rerun, since the password part depends on the proxy box as well.
void TParamsDialog::Chk_UsePServerClick() {
    UpdateProxyPart();
    UpdatePasswordPart();
}

void TParamsDialog::Chk_UsePPwdClick() {
    UpdatePasswordPart();
}

// Starts from a fresh record, so nothing typed earlier survives; the browser key is read only when
// the desktop names nothing.
void TParamsDialog::SBtn_GetFromIEClick() {
    TProxyParam fresh;
    fresh.Port.clear();
    // On Linux nothing fills the browser's key; the desktop's own settings come first.
    bool desktop = ReadDesktopProxyParam(fresh, Desktop);
    if (!desktop) ReadIEProxyParam(fresh, store_);
    ProxyParam = fresh;
    // The dialog's own HTTP port is set to 80 whatever either source held.
    ProxyParam.Port = "80";
    // Credentials only when the desktop gave some; the browser's key never holds any.
    ProxyParam.UsePwd = desktop && fresh.UsePwd;
    FillControls();
    UpdateProxyPart();
    UpdatePasswordPart();
}

// ReadControls runs first so the saved records hold what the widgets show; an update type of -1
// (nothing selected) is saved as -1.
void TParamsDialog::BtnOKClick() {
    ReadControls();
    SaveProxyParam(ProxyParam, store_);
    SaveUpdateParam(ProductName, UpdateParam, store_);
}

void TParamsDialog::FillControls() {
    TParamsControls& c = Controls;
    c.Lab_LastUpdateTime = FormatDate(UpdateParam.LastUpdateDate);
    // A stored code outside the list shows nothing selected.
    c.cmb_UpdateType = UpdateParam.UpdateType >= 0 && UpdateParam.UpdateType < kUpdateTypeCount
                           ? UpdateParam.UpdateType
                           : -1;
    c.Chk_ShowCfgDialog = UpdateParam.ShowCfgDialog;
    c.edt_httpPort = ProxyParam.Port;
    c.Chk_UsePServer = ProxyParam.Enable;
    c.Edt_PServer = ProxyParam.ProxyServer;
    c.Edt_PPort = ProxyParam.ProxyPort;
    c.Chk_UsePPwd = ProxyParam.UsePwd;
    c.Edt_PUser = ProxyParam.ProxyUserID;
    c.Edt_PPwd = ProxyParam.ProxyPassword;
}

void TParamsDialog::ReadControls() {
    const TParamsControls& c = Controls;
    UpdateParam.UpdateType = c.cmb_UpdateType;
    UpdateParam.ShowCfgDialog = c.Chk_ShowCfgDialog;
    ProxyParam.Port = c.edt_httpPort;
    ProxyParam.Enable = c.Chk_UsePServer;
    ProxyParam.ProxyServer = c.Edt_PServer;
    ProxyParam.ProxyPort = c.Edt_PPort;
    ProxyParam.UsePwd = c.Chk_UsePPwd;
    ProxyParam.ProxyUserID = c.Edt_PUser;
    ProxyParam.ProxyPassword = c.Edt_PPwd;
}

// Enables the server, port, password check box and credential edits with the proxy box but colours
// only server and port; UpdatePasswordPart must run after it to narrow the credential edits.
void TParamsDialog::UpdateProxyPart() {
    TParamsControls& c = Controls;
    bool on = c.Chk_UsePServer;
    c.Edt_PServerEnabled = c.Edt_PPortEnabled = c.Chk_UsePPwdEnabled = on;
    c.Edt_PUserEnabled = c.Edt_PPwdEnabled = on;
    c.Edt_PServerColor = c.Edt_PPortColor = ColorFor(on);
}

// Credentials are editable only when both boxes are ticked: proxy on with password off leaves user
// and password disabled and ButtonFace.
void TParamsDialog::UpdatePasswordPart() {
    TParamsControls& c = Controls;
    bool on = c.Chk_UsePPwd && c.Chk_UsePServer;
    c.Edt_PUserEnabled = c.Edt_PPwdEnabled = on;
    c.Edt_PUserColor = c.Edt_PPwdColor = ColorFor(on);
}

} // namespace heraldex
