/*
 * Reads and writes the notifier's settings through plat::Registry in the given store: the proxy
 * settings, the browser's proxy, each product's update schedule, the base news parameters and the
 * news window size. Each function opens its own Registry on the store path, so the calls need no
 * particular order and share no state beyond the store. Readers fall back to defaults when a value
 * or group is missing. ReadDate raises EngineError for a date that is not 8 bytes long.
 */
#include "notifier/core/Unit_WhatsNewCommFun.h"

#include "brindlewood/EngineError.h"

#include <bit>
#include <cstring>
#include <string>

namespace heraldex {

namespace {
using plat::Registry;

std::string UpdateKey(std::string_view productName) {
    // The name goes in as the host spells it; a backslash in it opens a deeper key.
    return std::string(kUpdateKey) + std::string(productName) + "\\";
}

// Dates are 8 bytes of REG_BINARY: the little-endian IEEE-754 double.
TDateTime ReadDate(Registry& reg, std::string_view name) {
    std::vector<uint8_t> bytes = reg.ReadBinary(name);
    // Any length other than 8, an empty value included, is rejected rather than read past its end.
    if (bytes.size() != 8) throw somnex::EngineError("Invalid data type for '" + std::string(name) + "'");
    uint64_t bits = 0;
    // Bytes are assembled from the last to the first, so byte 0 ends up lowest. This gives
    // little-endian order on any host.
    for (int i = 7; i >= 0; --i) bits = (bits << 8) | bytes[size_t(i)];
    return std::bit_cast<double>(bits);
}

void WriteDate(Registry& reg, std::string_view name, TDateTime value) {
    uint64_t bits = std::bit_cast<uint64_t>(value);
    uint8_t bytes[8];
    // Byte i takes bits 8i to 8i+7, lowest first, matching the order ReadDate expects.
    for (int i = 0; i < 8; ++i) bytes[i] = uint8_t(bits >> (8 * i));
    reg.WriteBinary(name, bytes, sizeof bytes);
}

std::string ReadStringOr(Registry& reg, std::string_view name, std::string_view def) {
    // Only absence selects the default; an existing empty string stays empty.
    return reg.ValueExists(name) ? reg.ReadString(name) : std::string(def);
}
} // namespace

void ReadProxyParam(TProxyParam& Param, const std::filesystem::path& store) {
    Registry reg(plat::HKEY_CURRENT_USER, store);
    reg.OpenKey(kProxyKey, true);
    Param.Port = ReadStringOr(reg, "Port", "80");
    // The server is read whenever "Enable" exists, even when off: the dialog shows it greyed.
    if (reg.ValueExists("Enable")) {
        Param.Enable = reg.ReadBool("Enable");
        Param.ProxyServer = reg.ReadString("ProxyServer");
        Param.ProxyPort = reg.ReadString("ProxyPort");
    } else {
        Param.Enable = false;
        Param.ProxyServer.clear();
        Param.ProxyPort.clear();
    }
    // UsePwd plays the same part for the user name and password that Enable plays for the server
    // and port.
    if (reg.ValueExists("UsePwd")) {
        Param.UsePwd = reg.ReadBool("UsePwd");
        Param.ProxyUserID = reg.ReadString("ProxyUserID");
        Param.ProxyPassword = reg.ReadString("ProxyPassword");
    } else {
        Param.UsePwd = false;
        Param.ProxyUserID.clear();
        Param.ProxyPassword.clear();
    }
    Param.NoProxy = ReadStringOr(reg, "NoProxy", "");
}

void SaveProxyParam(const TProxyParam& Param, const std::filesystem::path& store) {
    Registry reg(plat::HKEY_CURRENT_USER, store);
    reg.OpenKey(kProxyKey, true);
    reg.WriteString("Port", Param.Port);
    reg.WriteBool("Enable", Param.Enable);
    reg.WriteString("ProxyServer", Param.ProxyServer);
    reg.WriteString("ProxyPort", Param.ProxyPort);
    reg.WriteBool("UsePwd", Param.UsePwd);
    reg.WriteString("ProxyUserID", Param.ProxyUserID);
    reg.WriteString("ProxyPassword", Param.ProxyPassword);
    // NoProxy is removed rather than stored empty, so an absent value and an empty list read back
    // the same.
    if (!Param.NoProxy.empty())
        reg.WriteString("NoProxy", Param.NoProxy);
    else if (reg.ValueExists("NoProxy"))
        reg.DeleteValue("NoProxy");
}

void ReadIEProxyParam(TProxyParam& Param, const std::filesystem::path& store) {
    // Reads from the users hive, read-only. A missing key or a missing ProxyEnable reads as no
    // proxy.
    Registry reg(plat::HKEY_USERS, store);
    if (!reg.OpenKeyReadOnly(kBrowserKey) || !reg.ValueExists("ProxyEnable")) {
        Param.Enable = false;
        return;
    }
    try {
        // A zero ProxyEnable returns without touching Param, so its fields stay as the caller left
        // them.
        if (reg.ReadInteger("ProxyEnable") == 0) return;
        Param.Enable = true;
        if (reg.ValueExists("ProxyServer")) {
            // "host:port"; a per-protocol list is not taken apart.
            std::string s = reg.ReadString("ProxyServer");
            size_t colon = s.find(':');
            // For example, "host:8080" gives server "host" and port "8080". With no colon, the
            // whole text becomes the port and the server is left empty.
            Param.ProxyServer = colon == std::string::npos ? std::string() : s.substr(0, colon);
            Param.ProxyPort = colon == std::string::npos ? s : s.substr(colon + 1);
        }
    } catch (const somnex::EngineError&) {
        // An EngineError from these reads turns the browser proxy off instead of reaching the
        // caller; any fields already set stay as they are.
        Param.Enable = false;
    }
}

void ReadUpdateParam(std::string_view ProductName, TUpdateParam& Param, const std::filesystem::path& store) {
    // Reset first, so a missing key or value leaves the defaults: monthly, confirmed, and a last
    // check of 1 January 2000.
    Param = TUpdateParam{};
    Registry reg(plat::HKEY_CURRENT_USER, store);
    if (!reg.OpenKeyReadOnly(UpdateKey(ProductName))) return;
    if (reg.ValueExists("UpdateType")) Param.UpdateType = reg.ReadInteger("UpdateType");
    if (reg.ValueExists("ShowCfgDialog")) Param.ShowCfgDialog = reg.ReadBool("ShowCfgDialog");
    if (reg.ValueExists("LastUpdateDate")) Param.LastUpdateDate = ReadDate(reg, "LastUpdateDate");
}

void SaveUpdateParam(std::string_view ProductName, const TUpdateParam& Param,
                     const std::filesystem::path& store) {
    Registry reg(plat::HKEY_CURRENT_USER, store);
    reg.OpenKey(UpdateKey(ProductName), true);
    reg.WriteInteger("UpdateType", Param.UpdateType);
    reg.WriteBool("ShowCfgDialog", Param.ShowCfgDialog);
    // All three values are written every time, whereas SaveLastUpdateDate touches only the date.
    WriteDate(reg, "LastUpdateDate", Param.LastUpdateDate);
}

void SaveLastUpdateDate(std::string_view ProductName, TDateTime Date, const std::filesystem::path& store) {
    Registry reg(plat::HKEY_CURRENT_USER, store);
    reg.OpenKey(UpdateKey(ProductName), true);
    WriteDate(reg, "LastUpdateDate", Date);
}

void ReadBaseParam(TBaseParam& Param, const std::filesystem::path& store) {
    Registry reg(plat::HKEY_CURRENT_USER, store);
    reg.OpenKey(kWhatsNewKey, true);
    // PreviousDate alone decides: when it is present, UseNewURL and WhatsNewURL are read too, and
    // when it is absent all three take defaults. HasUpdate and HasNews are left as they were.
    if (reg.ValueExists("PreviousDate")) {
        Param.PreviousDate = reg.ReadString("PreviousDate");
        Param.UseNewURL = reg.ReadBool("UseNewURL");
        Param.WhatsNewURL = reg.ReadString("WhatsNewURL");
    } else {
        Param.PreviousDate = "2000-01-01";
        Param.UseNewURL = false;
        Param.WhatsNewURL.clear();
    }
}

void SaveBaseParam(const TBaseParam& Param, const std::filesystem::path& store) {
    Registry reg(plat::HKEY_CURRENT_USER, store);
    reg.OpenKey(kWhatsNewKey, true);
    reg.WriteString("PreviousDate", Param.PreviousDate);
    reg.WriteBool("UseNewURL", Param.UseNewURL);
    reg.WriteString("WhatsNewURL", Param.WhatsNewURL);
}

void ReadWindowSize(int32_t& Width, int32_t& Height, const std::filesystem::path& store) {
    Registry reg(plat::HKEY_CURRENT_USER, store);
    reg.OpenKey(kWindowKey, true);
    // Width alone decides whether both values are read; the defaults are 500 by 420.
    if (reg.ValueExists("Width")) {
        Width = reg.ReadInteger("Width");
        Height = reg.ReadInteger("Height");
    } else {
        Width = 500;
        Height = 420;
    }
}

void SaveWindowSize(int32_t Width, int32_t Height, const std::filesystem::path& store) {
    Registry reg(plat::HKEY_CURRENT_USER, store);
    reg.OpenKey(kWindowKey, true);
    reg.WriteInteger("Width", Width);
    reg.WriteInteger("Height", Height);
}

} // namespace heraldex
