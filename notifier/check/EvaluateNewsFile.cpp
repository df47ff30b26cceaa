/*
 * Interprets a downloaded news file for the user. TWhatsNew reads the file; its date is compared
 * with the stored one to set HasNews and the news URL fields, and its product list decides
 * HasUpdate. The user is then shown either the update prompt or a "nothing found" message.
 */
#include "notifier/check/EvaluateNewsFile.h"

#include "notifier/core/Unit_Whatsnew.h"
#include "platform/ui/MessageBox.h"

namespace heraldex {

std::string UpdatePromptText(std::string_view CurrentProduct, std::string_view InstalledVersion,
                             const TProduct& Product) {
    std::string first = std::string(CurrentProduct) + " is Update!";
    std::string text;
    text += first + "\r";
    // The dash line matches the first line's length: "Foo is Update!" has 14 characters and gets
    // 14 dashes.
    text += std::string(first.size(), '-') + "\r";
    text += " Currently Version: " + std::string(InstalledVersion) + "\r";
    text += "\r";
    text += "* New Version: " + Product.Version + "\r";
    text += "* File Size: " + Product.Size + "\r";
    text += "* Date: " + Product.Date + "\r";
    return text;
}

bool EvaluateNewsFile(const std::string& FileName, TBaseParam& B, std::string_view CurrentProduct,
                      std::string_view InstalledVersion, const NowFunction& Now) {
    {
        TWhatsNew w(FileName, Now);
        // Both are "yyyy-mm-dd", so byte order is date order; the same day counts as news.
        if (!(w.UpdateDate < B.PreviousDate)) B.HasNews = true;
        if (B.HasNews) {
            B.PreviousDate = w.UpdateDate;
            B.UseNewURL = w.UpdateWhatsNewURL;
            B.WhatsNewURL = w.WhatsNewURL;
        }
        B.HasUpdate = w.IsProduceUpdate(CurrentProduct, InstalledVersion);
        if (B.HasUpdate) {
            TProduct product;
            // The record shown is the entry right after the one FindProduce returns for
            // CurrentProduct; a find of 3 reads entry 4.
            w.GetProduce(w.FindProduce(CurrentProduct) + 1, product);
            plat::ShowMessageBox("Prompt", UpdatePromptText(CurrentProduct, InstalledVersion, product),
                                 plat::MB_OK | plat::MB_ICONINFORMATION);
        }
    }
    if (!B.HasNews && !B.HasUpdate) {
        plat::ShowMessageBox("Prompt", "Can't fond any upgrade.", plat::MB_OK | plat::MB_ICONINFORMATION);
        return false;
    }
    return true;
}

} // namespace heraldex
