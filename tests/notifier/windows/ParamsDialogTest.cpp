// The connection settings dialog's behaviour: what it shows on a fresh profile, which edits are
// enabled, taking the browser's proxy, and what OK and Cancel leave in the registry.
#include "notifier/windows/ParamsDialog.h"
#include "notifier/check/Unit_WhatsNewComm.h"
#include "notifier/core/Unit_WhatsNewCommFun.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <ostream>

namespace {

using namespace heraldex;

class ParamsDialogTest : public ::testing::Test {
protected:
    // Opens the dialog as ShowOptions does; Act plays the user.
    void Open(const std::string& product, const std::function<void(TParamsDialog&)>& Act) {
        TCheckEnvironment env;
        env.Store = store;
        env.ShowParams = [&](TParamsDialog& d) {
            d.FormShow();
            Act(d);
        };
        ShowOptionsDialog(product, env);
    }
    std::vector<std::string> Values(std::string_view key) {
        plat::Registry reg(plat::HKEY_CURRENT_USER, store);
        if (!reg.OpenKeyReadOnly(key)) return {};
        auto names = reg.GetValueNames();
        std::sort(names.begin(), names.end());
        return names;
    }
    void SetBrowser(std::optional<int> enable, std::optional<std::string> server) {
        plat::Registry reg(plat::HKEY_USERS, store);
        reg.OpenKey(kBrowserKey, true);
        if (enable) reg.WriteInteger("ProxyEnable", *enable);
        if (server) reg.WriteString("ProxyServer", *server);
    }
    somnex::test::TempFolder dir;
    std::filesystem::path store = dir / "registry.db";
};

TEST_F(ParamsDialogTest, FreshProfileShowsTheDefaults) {
    TParamsControls c;
    Open("Pictavio", [&](TParamsDialog& d) { c = d.Controls; });
    EXPECT_EQ(c.Page, 0);
    EXPECT_EQ(c.Lab_LastUpdateTime, "2000-01-01");
    EXPECT_EQ(c.cmb_UpdateType, 2);
    EXPECT_STREQ(kUpdateTypeNames[c.cmb_UpdateType], "Every Month");
    EXPECT_TRUE(c.Chk_ShowCfgDialog);
    EXPECT_EQ(c.edt_httpPort, "80");
    EXPECT_FALSE(c.Chk_UsePServer);
    EXPECT_FALSE(c.Edt_PServerEnabled || c.Edt_PPortEnabled || c.Chk_UsePPwdEnabled || c.Edt_PUserEnabled ||
                 c.Edt_PPwdEnabled);
    EXPECT_EQ(c.Edt_PServerColor, TEditColor::ButtonFace);
    EXPECT_EQ(c.Edt_PPortColor, TEditColor::ButtonFace);
}

struct EnableCase {
    bool Server, Password;
    bool ServerEdits, PasswordEdits;
};

class ParamsEnabling : public ParamsDialogTest, public ::testing::WithParamInterface<EnableCase> {};

TEST_P(ParamsEnabling, FollowsBothBoxes) {
    const EnableCase& e = GetParam();
    TParamsDialog d(store);
    d.FormShow();
    d.Controls.Chk_UsePPwd = e.Password;
    d.Chk_UsePPwdClick();
    d.Controls.Chk_UsePServer = e.Server;
    d.Chk_UsePServerClick();
    const TParamsControls& c = d.Controls;
    EXPECT_EQ(c.Edt_PServerEnabled, e.ServerEdits);
    EXPECT_EQ(c.Edt_PPortEnabled, e.ServerEdits);
    EXPECT_EQ(c.Chk_UsePPwdEnabled, e.ServerEdits);
    EXPECT_EQ(c.Edt_PServerColor, e.ServerEdits ? TEditColor::Window : TEditColor::ButtonFace);
    EXPECT_EQ(c.Edt_PUserEnabled, e.PasswordEdits);
    EXPECT_EQ(c.Edt_PPwdEnabled, e.PasswordEdits);
    EXPECT_EQ(c.Edt_PPwdColor, e.PasswordEdits ? TEditColor::Window : TEditColor::ButtonFace);
}

INSTANTIATE_TEST_SUITE_P(Cases, ParamsEnabling,
                         ::testing::Values(EnableCase{false, false, false, false},
                                           EnableCase{true, false, true, false},
                                           EnableCase{false, true, false, false},
                                           EnableCase{true, true, true, true}));

TEST_F(ParamsDialogTest, GainFromTheBrowserWithItsProxyOffDiscardsEdits) {
    SetBrowser(0, "cache.example.invalid:3128");
    TProxyParam stored;
    stored.Port = "8080";
    stored.Enable = stored.UsePwd = true;
    stored.ProxyServer = "old";
    stored.ProxyPort = "1";
    stored.ProxyUserID = "ann";
    stored.ProxyPassword = "secret";
    SaveProxyParam(stored, store);
    Open("Pictavio", [&](TParamsDialog& d) {
        d.Controls.cmb_UpdateType = 0; // an unsaved edit on the other page
        d.Desktop = {};                // a desktop that names no proxy
        d.SBtn_GetFromIEClick();
        const TParamsControls& c = d.Controls;
        EXPECT_FALSE(c.Chk_UsePServer);
        EXPECT_EQ(c.Edt_PServer, "");
        EXPECT_EQ(c.Edt_PPort, "");
        EXPECT_EQ(c.Edt_PUser, "");
        EXPECT_EQ(c.Edt_PPwd, "");
        EXPECT_FALSE(c.Chk_UsePPwd);
        EXPECT_EQ(c.edt_httpPort, "80");
        EXPECT_EQ(c.cmb_UpdateType, 2);
        EXPECT_FALSE(c.Edt_PServerEnabled);
    });
    // Nothing saved without OK.
    TProxyParam after;
    ReadProxyParam(after, store);
    EXPECT_EQ(after.ProxyServer, "old");
}

TEST_F(ParamsDialogTest, GainFromTheBrowserSplitsItsProxy) {
    SetBrowser(1, "cache.example.invalid:3128");
    Open("Pictavio", [&](TParamsDialog& d) {
        d.Desktop = {};
        d.SBtn_GetFromIEClick();
        EXPECT_TRUE(d.Controls.Chk_UsePServer);
        EXPECT_EQ(d.Controls.Edt_PServer, "cache.example.invalid");
        EXPECT_EQ(d.Controls.Edt_PPort, "3128");
        EXPECT_TRUE(d.Controls.Edt_PServerEnabled);
        EXPECT_FALSE(d.Controls.Edt_PUserEnabled);
    });
}

// The desktop in place of the browser: the environment first, then GNOME's settings (values in
// the text form gsettings prints), then the browser's key (here naming a proxy that must lose).
struct DesktopCase {
    const char* Name;
    std::map<std::string, std::string> Env;
    std::map<std::string, std::string> GSettings; // "schema key" -> value
    bool Enable;
    std::string Server, Port, User, Password, NoProxy;
};

std::ostream& operator<<(std::ostream& os, const DesktopCase& c) {
    return os << c.Name;
}

class GainFromTheDesktop : public ParamsDialogTest, public ::testing::WithParamInterface<DesktopCase> {};

TEST_P(GainFromTheDesktop, FillsTheProxyPage) {
    const DesktopCase& c = GetParam();
    SetBrowser(1, "browser.invalid:9999");
    TProxyParam taken;
    Open("Pictavio", [&](TParamsDialog& d) {
        d.Desktop.Env = [&](const char* name) -> std::optional<std::string> {
            auto it = c.Env.find(name);
            return it == c.Env.end() ? std::nullopt : std::optional<std::string>(it->second);
        };
        d.Desktop.GSetting = [&](const std::string& schema,
                                 const std::string& key) -> std::optional<std::string> {
            auto it = c.GSettings.find(schema + " " + key);
            return it == c.GSettings.end() ? std::nullopt : std::optional<std::string>(it->second);
        };
        d.SBtn_GetFromIEClick();
        EXPECT_EQ(d.Controls.Chk_UsePServer, c.Enable);
        EXPECT_EQ(d.Controls.Edt_PServer, c.Server);
        EXPECT_EQ(d.Controls.Edt_PPort, c.Port);
        EXPECT_EQ(d.Controls.Chk_UsePPwd, !c.User.empty());
        EXPECT_EQ(d.Controls.Edt_PUser, c.User);
        EXPECT_EQ(d.Controls.Edt_PPwd, c.Password);
        EXPECT_EQ(d.Controls.edt_httpPort, "80");
        d.BtnOKClick();
    });
    ReadProxyParam(taken, store);
    EXPECT_EQ(taken.NoProxy, c.NoProxy) << "kept with the settings for the download";
}

const std::map<std::string, std::string> kGnomeManual = {
    {"org.gnome.system.proxy mode", "'manual'"},
    {"org.gnome.system.proxy ignore-hosts", "['localhost', '127.0.0.0/8', '::1']"},
    {"org.gnome.system.proxy.http host", "'proxy.lan'"},
    {"org.gnome.system.proxy.http port", "3128"},
    {"org.gnome.system.proxy.http use-authentication", "true"},
    {"org.gnome.system.proxy.http authentication-user", "'ann'"},
    {"org.gnome.system.proxy.http authentication-password", "'it\\'s'"}};

INSTANTIATE_TEST_SUITE_P(
    Cases, GainFromTheDesktop,
    ::testing::Values(
        DesktopCase{"HttpProxy",
                    {{"http_proxy", "http://cache.lan:3128/"}, {"no_proxy", "localhost,.lan"}},
                    kGnomeManual,
                    true,
                    "cache.lan",
                    "3128",
                    "",
                    "",
                    "localhost,.lan"},
        DesktopCase{"Credentials",
                    {{"HTTP_PROXY", "http://bob:p%40ss@10.0.0.1:8080"}},
                    {},
                    true,
                    "10.0.0.1",
                    "8080",
                    "bob",
                    "p@ss",
                    ""},
        DesktopCase{
            "NoPortNoScheme", {{"http_proxy", "cache.lan"}}, {}, true, "cache.lan", "1080", "", "", ""},
        DesktopCase{"HttpsProxyOnly",
                    {{"https_proxy", "http://secure.lan:443"}, {"NO_PROXY", "*.corp"}},
                    {},
                    true,
                    "secure.lan",
                    "443",
                    "",
                    "",
                    "*.corp"},
        DesktopCase{"SocksIsNoHttpProxy",
                    {{"all_proxy", "socks5://s.lan:1080"}},
                    {{"org.gnome.system.proxy mode", "'none'"}},
                    false,
                    "",
                    "",
                    "",
                    "",
                    ""},
        DesktopCase{"GnomeManual",
                    {},
                    kGnomeManual,
                    true,
                    "proxy.lan",
                    "3128",
                    "ann",
                    "it's",
                    "localhost,127.0.0.0/8,::1"},
        DesktopCase{"GnomeAutoFallsBackToTheBrowser",
                    {},
                    {{"org.gnome.system.proxy mode", "'auto'"}},
                    true,
                    "browser.invalid",
                    "9999",
                    "",
                    "",
                    ""},
        DesktopCase{"NothingFallsBackToTheBrowser", {}, {}, true, "browser.invalid", "9999", "", "", ""}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(ParamsDialogTest, OkWritesAllTenValuesAsTyped) {
    TUpdateParam last;
    last.LastUpdateDate = 46000.25;
    SaveLastUpdateDate("Pictavio", last.LastUpdateDate, store);
    Open("Pictavio", [](TParamsDialog& d) {
        TParamsControls& c = d.Controls;
        c.cmb_UpdateType = 1;
        c.Chk_ShowCfgDialog = false;
        c.edt_httpPort = "web";
        c.Chk_UsePServer = true;
        c.Edt_PServer = "proxy.invalid";
        c.Edt_PPort = "x1";
        c.Chk_UsePPwd = true;
        c.Edt_PUser = "ann";
        c.Edt_PPwd = "p w";
        d.BtnOKClick();
    });
    EXPECT_EQ(Values(kProxyKey), (std::vector<std::string>{"Enable", "Port", "ProxyPassword", "ProxyPort",
                                                           "ProxyServer", "ProxyUserID", "UsePwd"}));
    TProxyParam p;
    ReadProxyParam(p, store);
    EXPECT_EQ(p.Port, "web");
    EXPECT_EQ(p.ProxyPort, "x1");
    EXPECT_EQ(p.ProxyPassword, "p w");
    TUpdateParam u;
    ReadUpdateParam("Pictavio", u, store);
    EXPECT_EQ(u.UpdateType, 1);
    EXPECT_FALSE(u.ShowCfgDialog);
    EXPECT_DOUBLE_EQ(u.LastUpdateDate, 46000.25);
}

TEST_F(ParamsDialogTest, CancelWritesNothing) {
    Open("Pictavio", [](TParamsDialog& d) {
        d.Controls.Chk_UsePServer = true;
        d.Controls.cmb_UpdateType = 0;
    });
    EXPECT_TRUE(Values(kProxyKey).empty());
    EXPECT_TRUE(Values(std::string(kUpdateKey) + "Pictavio\\").empty());
}

TEST_F(ParamsDialogTest, UnknownScheduleShowsNoSelectionAndOkStoresMinusOne) {
    TUpdateParam u;
    u.UpdateType = 7;
    SaveUpdateParam("Pictavio", u, store);
    Open("Pictavio", [](TParamsDialog& d) {
        EXPECT_EQ(d.Controls.cmb_UpdateType, -1);
        d.BtnOKClick();
    });
    ReadUpdateParam("Pictavio", u, store);
    EXPECT_EQ(u.UpdateType, -1);
}

TEST_F(ParamsDialogTest, EmptyProductEditsTheUpdateKeyItself) {
    Open("", [](TParamsDialog& d) {
        d.Controls.cmb_UpdateType = 3;
        d.BtnOKClick();
    });
    EXPECT_EQ(Values(kUpdateKey),
              (std::vector<std::string>{"LastUpdateDate", "ShowCfgDialog", "UpdateType"}));
}

} // namespace
