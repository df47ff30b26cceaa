/*
 * Reads and writes the news file through one INI accessor opened on the file name at construction.
 * The constructor loads the "Info" section and the list of product names at once. The Get methods
 * then read one news item or product at a time by its 1-based number, so a caller loops from 1 to
 * NewsCount or ProduceCount. The Save methods write the same sections and keys that the Get
 * methods read back.
 */
#include "notifier/core/Unit_Whatsnew.h"

#include <algorithm>

namespace heraldex {

namespace {
constexpr std::string_view kInfo = "Info";
constexpr std::string_view kNewsSection = "News";

// Builds a numbered key or section name: ("Produce", 3) gives "Produce3".
std::string Numbered(std::string_view name, int32_t n) {
    return std::string(name) + std::to_string(n);
}

// Letter case of ASCII letters only; two empty names are equal.
bool SameName(std::string_view a, std::string_view b) {
    // Only A to Z are folded, so every other byte must match exactly. std::equal is given both
    // ends, so names of different lengths never compare equal.
    auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; };
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [&](char x, char y) { return lower(x) == lower(y); });
}

// Keeps a count read from the file within 0..kMaxNewsFileEntries: a negative count reads as 0, and
// 5000 reads as 1000.
int32_t ClampCount(int32_t n) {
    return std::clamp(n, int32_t(0), kMaxNewsFileEntries);
}
} // namespace

TWhatsNew::TWhatsNew(std::string FileName, NowFunction now)
    : FileName_(std::move(FileName)), Ini_(FileName_), Now_(std::move(now)) {
    ReadInformation();
}

void TWhatsNew::ReadInformation() {
    // When the file has no UpdateDate, today's text from the clock stands in.
    UpdateDate = Ini_.ReadString(kInfo, "UpdateDate", TodayText(Now_));
    NewsCount = ClampCount(Ini_.ReadInteger(kInfo, "NewsCount", 0));
    ProduceCount = ClampCount(Ini_.ReadInteger(kInfo, "ProduceCount", 0));
    UpdateWhatsNewURL = Ini_.ReadBool(kInfo, "UpdateWhatsNewURL", false);
    WhatsNewURL = Ini_.ReadString(kInfo, "WhatsNewURL", "");
    // Must come after ProduceCount is read, because that count bounds the loop that fills
    // ProduceNames.
    GetProduceNameList(ProduceNames);
}

void TWhatsNew::GetProduceNameList(std::vector<std::string>& List) const {
    List.clear();
    // Clamped again because ProduceCount is a public field that a caller may change after loading.
    for (int32_t j = 1; j <= ClampCount(ProduceCount); ++j)
        List.push_back(Ini_.ReadString(Numbered("Produce", j), "Name", ""));
}

void TWhatsNew::GetNews(int32_t I, TNews& News) const {
    News.Date = Ini_.ReadString(kNewsSection, Numbered("Date", I), "");
    News.News = Ini_.ReadString(kNewsSection, Numbered("News", I), "");
    News.URL = Ini_.ReadString(kNewsSection, Numbered("URL", I), "");
}

int32_t TWhatsNew::FindProduce(std::string_view Name) const {
    for (size_t i = 0; i < ProduceNames.size(); ++i)
        if (SameName(ProduceNames[i], Name)) return int32_t(i);
    return -1;
}

void TWhatsNew::GetProduce(int32_t J, TProduct& Product) const {
    const std::string section = Numbered("Produce", J);
    Product.Name = Ini_.ReadString(section, "Name", "");
    Product.Version = Ini_.ReadString(section, "Version", "");
    Product.Size = Ini_.ReadString(section, "Size", "");
    Product.Date = Ini_.ReadString(section, "Date", "");
    // These words are used only when the key is absent; a key that is present but empty reads as
    // empty.
    Product.License = Ini_.ReadString(section, "License", "Shareware");
    Product.Category = Ini_.ReadString(section, "Category", "Product");
    Product.DownloadURL = Ini_.ReadString(section, "DownloadURL", "");
    Product.ScreenshotURL = Ini_.ReadString(section, "ScreenshotURL", "");
    // The two long texts are stored Base64-encoded and read back through the matching Base64 call.
    Product.WhatsNew = Ini_.ReadBase64String(section, "WhatsNew", "");
    Product.Description = Ini_.ReadBase64String(section, "Description", "");
}

bool TWhatsNew::IsProduceUpdate(std::string_view Name, std::string_view InstalledVersion) const {
    int32_t p = FindProduce(Name);
    if (p == -1) return false;
    TProduct product;
    // FindProduce counts from 0 while sections are numbered from 1, hence p + 1.
    GetProduce(p + 1, product);
    // Plain unsigned byte order, shorter prefix first: 1.10 does not update 1.9.
    return std::lexicographical_compare(
        InstalledVersion.begin(), InstalledVersion.end(), product.Version.begin(), product.Version.end(),
        [](char a, char b) { return static_cast<unsigned char>(a) < static_cast<unsigned char>(b); });
}

void TWhatsNew::SaveInformation() {
    Ini_.WriteString(kInfo, "UpdateDate", TodayText(Now_));
    // The counts are written as held, without clamping; the reader clamps them on load.
    Ini_.WriteInteger(kInfo, "NewsCount", NewsCount);
    Ini_.WriteInteger(kInfo, "ProduceCount", ProduceCount);
    Ini_.WriteBool(kInfo, "UpdateWhatsNewURL", UpdateWhatsNewURL);
    Ini_.WriteString(kInfo, "WhatsNewURL", WhatsNewURL);
}

void TWhatsNew::SaveNews(int32_t I, const TNews& News) {
    Ini_.WriteString(kNewsSection, Numbered("Date", I), News.Date);
    Ini_.WriteString(kNewsSection, Numbered("News", I), News.News);
    Ini_.WriteString(kNewsSection, Numbered("URL", I), News.URL);
}

void TWhatsNew::SaveProduce(int32_t J, const TProduct& Product) {
    const std::string section = Numbered("Produce", J);
    Ini_.WriteString(section, "Name", Product.Name);
    Ini_.WriteString(section, "Version", Product.Version);
    Ini_.WriteString(section, "Size", Product.Size);
    Ini_.WriteString(section, "Date", Product.Date);
    Ini_.WriteString(section, "License", Product.License);
    Ini_.WriteString(section, "Category", Product.Category);
    Ini_.WriteString(section, "DownloadURL", Product.DownloadURL);
    Ini_.WriteString(section, "ScreenshotURL", Product.ScreenshotURL);
    Ini_.WriteBase64String(section, "WhatsNew", Product.WhatsNew);
    Ini_.WriteBase64String(section, "Description", Product.Description);
}

} // namespace heraldex
