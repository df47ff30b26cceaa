#pragma once
// Where a Linux desktop keeps its proxy, in place of the browser settings key that nothing fills
// here: the environment's http_proxy family, and GNOME's proxy settings.
#include "notifier/core/NotifierRecords.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace heraldex {

struct TDesktopSettings {
    std::function<std::optional<std::string>(const char* Name)> Env;
    std::function<std::optional<std::string>(const std::string& Schema, const std::string& Key)> GSetting;
    // The process's environment and the gsettings tool.
    static TDesktopSettings System();
};

struct TProxyUrl {
    std::string Host, Port, User, Password;
};

// "[http://][user[:password]@]host[:port][/]" with percent-escapes in the credentials; the port
// defaults to 1080 as curl's does. None for an empty text or a proxy that is not an HTTP one
// (socks, https).
std::optional<TProxyUrl> ParseProxyUrl(std::string_view Text);

// Takes the proxy from the first place that names one: http_proxy (then HTTP_PROXY, all_proxy,
// ALL_PROXY, https_proxy, HTTPS_PROXY) with no_proxy (or NO_PROXY), else the desktop's settings
// (GNOME: mode 'manual' with its HTTP host, port, credentials and ignored hosts; 'none' means
// no proxy). Sets Enable, ProxyServer, ProxyPort, UsePwd, ProxyUserID, ProxyPassword and NoProxy,
// and returns true; false, with Param unchanged, when neither says anything.
bool ReadDesktopProxyParam(TProxyParam& Param, const TDesktopSettings& Desktop);

} // namespace heraldex
