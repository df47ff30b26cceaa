/*
 * Decides whether an automatic news check is due. IsTimeToCheck reads the product's update
 * settings and tests them against today's date through IsCheckDue. When the settings ask for it,
 * the user must also confirm with OK.
 */
#include "notifier/check/UpdateSchedule.h"

#include "notifier/core/Unit_WhatsNewCommFun.h"
#include "platform/ui/MessageBox.h"

#include <cmath>
#include <exception>
#include <string>

namespace heraldex {

bool IsCheckDue(const TUpdateParam& Param, TDateTime Today) {
    double minimum;
    switch (Param.UpdateType) {
    case 0:
        return true;
    case 1:
        minimum = 7.0;
        break;
    case 2:
        minimum = 30.0;
        break;
    default:
        return false;
    }
    double days = Today - Param.LastUpdateDate;
    // Written as a negation so that a NaN difference, which fails every comparison, counts as due.
    // For example, a last check of 40010 and today 40005 give -5, which is due.
    return !(days >= 0.0) || days >= minimum;
}

bool IsTimeToCheck(std::string_view ProductName, const TCheckEnvironment& Env) {
    TUpdateParam param;
    try {
        ReadUpdateParam(ProductName, param, Env.Store);
    } catch (const std::exception&) {
        param = TUpdateParam{};
    }
    if (!IsCheckDue(param, std::floor(Env.Now()))) return false;
    if (!param.ShowCfgDialog) return true;
    std::string text =
        std::string(ProductName) + " is about to check for updates to Brindlewood Web Services.";
    return plat::ShowMessageBox("Auto-Update", text, plat::MB_OKCANCEL | plat::MB_ICONQUESTION) == plat::IDOK;
}

} // namespace heraldex
