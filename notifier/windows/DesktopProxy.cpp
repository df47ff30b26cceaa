/*
 * Reads a proxy from the places a Linux desktop keeps it and writes it into a TProxyParam.
 * ReadDesktopProxyParam tries the environment first, then GNOME settings, each reached only
 * through the callbacks of TDesktopSettings, which a caller can replace. Environment values go
 * through ParseProxyUrl, which splits a URL into host, port and percent-decoded credentials. Both
 * sources finish in Apply, which sets every proxy field at once.
 */
#include "notifier/windows/DesktopProxy.h"

#include "platform/shell/GSettings.h"

#include <cctype>
#include <cstdlib>

namespace heraldex {

namespace {

// Each "%" followed by two hex digits becomes that byte, and a "%" without two hex digits after it
// is kept as it is; "a%41" becomes "aA", while "a%4" stays "a%4".
std::string PercentDecode(std::string_view s) {
    // Only ever given characters already checked by isxdigit, so lower-casing maps a..f and A..F
    // to 10..15.
    auto hex = [](char c) {
        return std::isdigit(static_cast<unsigned char>(c))
                   ? c - '0'
                   : (std::tolower(static_cast<unsigned char>(c)) - 'a' + 10);
    };
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '%' && i + 2 < s.size() && std::isxdigit(static_cast<unsigned char>(s[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(s[i + 2]))) {
            out += char(hex(s[i + 1]) * 16 + hex(s[i + 2]));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Turns the proxy on and overwrites every field; UsePwd follows whether a user name was given, not
// whether a password was.
void Apply(TProxyParam& p, const TProxyUrl& u, std::string noProxy) {
    p.Enable = true;
    p.ProxyServer = u.Host;
    p.ProxyPort = u.Port;
    p.UsePwd = !u.User.empty();
    p.ProxyUserID = u.User;
    p.ProxyPassword = u.Password;
    p.NoProxy = std::move(noProxy);
}

// The first variable in this order that is set, non-empty and parses wins; one that fails to
// parse, such as a socks URL, is skipped and the next is tried. no_proxy is read only once a proxy
// is found, with NO_PROXY used when it is unset or empty.
bool FromEnvironment(TProxyParam& p, const TDesktopSettings& d) {
    if (!d.Env) return false;
    for (const char* name :
         {"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY", "https_proxy", "HTTPS_PROXY"}) {
        std::optional<std::string> value = d.Env(name);
        if (!value || value->empty()) continue;
        std::optional<TProxyUrl> url = ParseProxyUrl(*value);
        if (!url) continue;
        std::optional<std::string> no = d.Env("no_proxy");
        if (!no || no->empty()) no = d.Env("NO_PROXY");
        Apply(p, *url, no.value_or(""));
        return true;
    }
    return false;
}

// True for mode 'none', after disabling the proxy and clearing every field, and for 'manual' with
// a non-empty HTTP host; a missing mode, any other mode or an empty host leaves Param untouched
// and returns false.
bool FromGnome(TProxyParam& p, const TDesktopSettings& d) {
    if (!d.GSetting) return false;
    std::optional<std::string> mode = d.GSetting("org.gnome.system.proxy", "mode");
    if (!mode) return false;
    std::string m = plat::GVariantText(*mode);
    if (m == "none") {
        p.Enable = false;
        p.UsePwd = false;
        p.ProxyServer.clear();
        p.ProxyPort.clear();
        p.ProxyUserID.clear();
        p.ProxyPassword.clear();
        p.NoProxy.clear();
        return true;
    }
    // 'auto' names a proxy script we do not run.
    if (m != "manual") return false;
    std::string host = plat::GVariantText(d.GSetting("org.gnome.system.proxy.http", "host").value_or(""));
    if (host.empty()) return false;
    TProxyUrl u;
    u.Host = host;
    // An unset port key is given "8080" before GVariantText reads it.
    u.Port = plat::GVariantText(d.GSetting("org.gnome.system.proxy.http", "port").value_or("8080"));
    // The authentication flag is compared as raw setting text with "true", without GVariantText.
    if (d.GSetting("org.gnome.system.proxy.http", "use-authentication").value_or("false") == "true") {
        u.User =
            plat::GVariantText(d.GSetting("org.gnome.system.proxy.http", "authentication-user").value_or(""));
        u.Password = plat::GVariantText(
            d.GSetting("org.gnome.system.proxy.http", "authentication-password").value_or(""));
    }
    std::string noProxy;
    // The ignored hosts are joined with commas and no leading comma, so hosts a and b give "a,b".
    for (const std::string& h :
         plat::GVariantTextList(d.GSetting("org.gnome.system.proxy", "ignore-hosts").value_or("")))
        noProxy += (noProxy.empty() ? "" : ",") + h;
    Apply(p, u, noProxy);
    return true;
}

} // namespace

// An unset variable gives no value; settings come through plat::ReadGSetting.
TDesktopSettings TDesktopSettings::System() {
    TDesktopSettings d;
    d.Env = [](const char* name) -> std::optional<std::string> {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    };
    d.GSetting = plat::ReadGSetting;
    return d;
}

std::optional<TProxyUrl> ParseProxyUrl(std::string_view Text) {
    while (!Text.empty() && std::isspace(static_cast<unsigned char>(Text.front()))) Text.remove_prefix(1);
    while (!Text.empty() && std::isspace(static_cast<unsigned char>(Text.back()))) Text.remove_suffix(1);
    if (size_t scheme = Text.find("://"); scheme != std::string_view::npos) {
        if (Lower(Text.substr(0, scheme)) != "http") return std::nullopt;
        Text.remove_prefix(scheme + 3);
    }
    Text = Text.substr(0, Text.find('/'));
    TProxyUrl u;
    if (size_t at = Text.rfind('@'); at != std::string_view::npos) {
        std::string_view credentials = Text.substr(0, at);
        size_t colon = credentials.find(':');
        u.User = PercentDecode(credentials.substr(0, colon));
        if (colon != std::string_view::npos) u.Password = PercentDecode(credentials.substr(colon + 1));
        Text.remove_prefix(at + 1);
    }
    // "[::1]:3128" keeps its brackets off the host.
    size_t portColon = Text.starts_with("[") ? Text.find("]:") : Text.rfind(':');
    // An opening bracket with no closing one refuses the text; "[::1]" with no port gets an empty
    // port here and then the 1080 default.
    if (Text.starts_with("[")) {
        size_t close = Text.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        u.Host = std::string(Text.substr(1, close - 1));
        u.Port = portColon != std::string_view::npos ? std::string(Text.substr(portColon + 2)) : "";
    } else {
        // With no colon, portColon is npos and the whole text is the host.
        u.Host = std::string(Text.substr(0, portColon));
        u.Port = portColon != std::string_view::npos ? std::string(Text.substr(portColon + 1)) : "";
    }
    // An empty port, as in "proxy" or "proxy:", becomes 1080; the host check comes after, so
    // ":8080" is refused.
    if (u.Port.empty()) u.Port = "1080";
    if (u.Host.empty()) return std::nullopt;
    return u;
}

// Short-circuits: GNOME is read only when no environment variable gave a usable proxy.
bool ReadDesktopProxyParam(TProxyParam& Param, const TDesktopSettings& Desktop) {
    return FromEnvironment(Param, Desktop) || FromGnome(Param, Desktop);
}

} // namespace heraldex
