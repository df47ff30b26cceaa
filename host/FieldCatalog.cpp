/*
 * Builds one table of every project field and answers lookups, parsing and checks from it. Each
 * entry holds the field's record, name, kind, range, word names and help line. A record name is
 * matched in any letter case, after older spellings are mapped to current ones. The Parse*
 * functions turn a person's text into the stored form and raise std::invalid_argument naming the
 * field. NumberProblem and TextProblem check values already stored and return the reason as text.
 * File values are resolved against the folder StartFolder captures on its first call, so that call
 * must come before anything changes the current folder.
 */
#include "host/FieldCatalog.h"

#include "host/FileCheck.h"
#include "shared/ini/TypedText.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <filesystem>
#include <stdexcept>

namespace host {

namespace {

namespace fs = std::filesystem;
using K = FieldKind;

// kAny as Min and kAll as Max mark an open end of a range, which RangeText turns into words
// instead of printing the extreme numbers.
constexpr int32_t kAny = INT32_MIN;
constexpr int32_t kAll = INT32_MAX;

// The eleven placements shared by caption and logo position fields; a function-local static, so
// the vector is built once and each field's Names receives a copy of it.
const std::vector<NamedValue>& Grid() {
    static const std::vector<NamedValue> grid = {
        {"none", 0},   {"random", 1}, {"top-left", 2},    {"top", 3},    {"top-right", 4},    {"left", 5},
        {"centre", 6}, {"right", 7},  {"bottom-left", 8}, {"bottom", 9}, {"bottom-right", 10}};
    return grid;
}

// Takes the names by value and puts "project" = -1 in front, so a per-picture field can defer to
// the project-wide setting; Image.CaptionPos therefore spans -1 to 10 with "project" listed first.
std::vector<NamedValue> WithProjectDefault(std::vector<NamedValue> names) {
    names.insert(names.begin(), {"project", -1});
    return names;
}

// The table lists records in the order of the project file's sections, and a record's fields stay
// together, because FieldHelp starts a new heading whenever the record name changes. Entries are
// positional: record, field, kind, Min, Max, word names, meaning, and an optional read-only flag
// set only on IsScrProject and Version. Text and file kinds carry 0, 0 because their range is
// never read. OrderMode appears in four records, so every lookup pairs record with field.
std::vector<FieldSpec> MakeFields() {
    // order is shared by the picture and movie order fields. In transform, "none" is -1, which is
    // why LogoTransform's range starts at -1.
    const std::vector<NamedValue> order = {{"list", 0}, {"random", 1}, {"first", 2}};
    const std::vector<NamedValue> transform = {{"none", -1},      {"rotate180", 0}, {"rotate90ccw", 1},
                                               {"rotate90cw", 2}, {"mirror", 3},    {"flip", 4}};
    return {
        {"FileInfo", "IsScrProject", K::Boolean, 0, 1, {}, "marks the file as a project", true},
        {"FileInfo", "EditorName", K::Text, 0, 0, {}, "the program that edits this project"},
        {"FileInfo", "EditorVersion", K::Text, 0, 0, {}, "that program's version"},
        {"FileInfo", "Version", K::Text, 0, 0, {}, "the file format's version", true},

        {"Basic", "Name", K::Text, 0, 0, {}, "the screensaver's name"},
        {"Basic", "Copyright", K::Text, 0, 0, {}, "copyright line"},
        {"Basic", "Author", K::Text, 0, 0, {}, "author's name"},
        {"Basic", "AuthorPhoto", K::Picture, 0, 0, {}, "picture of the author"},
        {"Basic", "Web", K::Text, 0, 0, {}, "web address"},
        {"Basic", "Email", K::Text, 0, 0, {}, "e-mail address"},
        {"Basic", "Readme", K::Text, 0, 0, {}, "read-me text; line breaks are kept"},

        {"ControlSetting", "ShowMouseCursor", K::Boolean, 0, 1, {}, "the mouse pointer stays visible"},
        {"ControlSetting", "AllowMouseEvent", K::Boolean, 0, 1, {}, "clicks reach the show"},
        {"ControlSetting", "UseSetting", K::Boolean, 0, 1, {}, "use these control settings"},
        {"ControlSetting", "RestoreMouse", K::Boolean, 0, 1, {}, "moving the mouse ends the screensaver"},
        {"ControlSetting", "RestoreNormalKey", K::Boolean, 0, 1, {}, "any key ends the screensaver"},
        {"ControlSetting", "RestoreCustom", K::Boolean, 0, 1, {}, "only CustomKey ends the screensaver"},
        {"ControlSetting", "AutoAdjust", K::Boolean, 0, 1, {}, "switch the screen to the slides' size"},
        {"ControlSetting", "CustomKey", K::Number, 0, 0xFFFF, {}, "key code that ends the screensaver"},
        {"ControlSetting", "MouseSensitvity", K::Number, 0, kAll, {}, "pixels the mouse may move"},

        {"InterfaceSetting", "Icon", K::Text, 0, 0, {}, "icon of the screensaver file"},
        {"InterfaceSetting", "UsePreview", K::Boolean, 0, 1, {}, "show a preview in the settings"},
        {"InterfaceSetting", "ShowAuthorName", K::Boolean, 0, 1, {}, "the preview names the author"},
        {"InterfaceSetting", "ShowScrName", K::Boolean, 0, 1, {}, "the preview names the screensaver"},
        {"InterfaceSetting",
         "PreviewType",
         K::Number,
         0,
         2,
         {{"picture", 0}, {"media", 1}, {"none", 2}},
         "preview: a picture made small, a media file as it is, or none"},
        {"InterfaceSetting", "PreviewMediaFile", K::File, 0, 0, {}, "the preview's picture or media file"},

        {"InternetBanner", "UseInternetBanner", K::Boolean, 0, 1, {}, "show a banner"},
        {"InternetBanner", "BannerImage", K::Picture, 0, 0, {}, "banner picture"},
        {"InternetBanner", "BannerTip", K::Text, 0, 0, {}, "banner tool tip"},
        {"InternetBanner", "BannerURL", K::Text, 0, 0, {}, "address the banner opens"},

        {"PlayerLogoSetting",
         "Customize",
         K::Boolean,
         0,
         1,
         {},
         "use the pictures below as the player's logo"},
        {"PlayerLogoSetting", "LogoPic_Nor", K::Picture, 0, 0, {}, "logo picture"},
        {"PlayerLogoSetting", "LogoPic_In", K::Picture, 0, 0, {}, "logo picture under the mouse"},
        {"PlayerLogoSetting", "LogoPic_Clk", K::Picture, 0, 0, {}, "logo picture when clicked"},
        {"PlayerLogoSetting", "EnableTran", K::Boolean, 0, 1, {}, "the logo's white is transparent"},
        {"PlayerLogoSetting",
         "OnClickMode",
         K::Number,
         -1,
         kAll,
         {{"none", -1}},
         "what a click on the logo does"},
        {"PlayerLogoSetting", "LogoHint", K::Text, 0, 0, {}, "logo tool tip"},
        {"PlayerLogoSetting", "LogoComments", K::Text, 0, 0, {}, "logo comments"},

        {"SplashScreen", "UseSplashScreen", K::Boolean, 0, 1, {}, "show a splash picture first"},
        {"SplashScreen", "SplashScreen", K::Picture, 0, 0, {}, "the splash picture"},
        {"SplashScreen", "SplashTransformID", K::Number, 0, 150, {{"none", 0}}, "its transition effect"},
        {"SplashScreen", "SplashScreenInterval", K::Number, 0, kAll, {}, "seconds it stays"},
        {"SplashScreen", "SplashScreenSound", K::Sound, 0, 0, {}, "sound played with it"},

        {"ImageSetting",
         "IntervalMode",
         K::Number,
         0,
         2,
         {{"interval", 0}, {"music-start", 1}, {"music-end", 2}},
         "next picture after its interval, when a music file starts, or when one ends"},
        {"ImageSetting", "Interval", K::Number, 0, kAll, {}, "seconds each picture stays"},
        {"ImageSetting",
         "SizeMode",
         K::Number,
         0,
         3,
         {{"fit", 0}, {"stretch", 1}, {"own", 2}, {"enlarge", 3}},
         "fit inside the slide (small pictures keep their size), stretch to the slide, keep the "
         "picture's own size, or fit inside the slide enlarging small pictures"},
        {"ImageSetting", "CaptionPos", K::Number, 0, 10, Grid(), "where captions go"},
        {"ImageSetting", "OrderMode", K::Number, 0, 2, order,
         "picture order: list, random, always the first"},
        {"ImageSetting",
         "ImagePos",
         K::Number,
         0,
         1,
         {{"centre", 0}, {"random", 1}},
         "where the picture goes"},
        {"ImageSetting", "ClearOldImage", K::Boolean, 0, 1, {}, "clear the screen before each picture"},

        {"MusicSetting", "MuteSound", K::Boolean, 0, 1, {}, "play no music"},
        {"MusicSetting",
         "PlayMode",
         K::Number,
         0,
         1,
         {{"list", 0}, {"one", 1}},
         "play the list, or one randomly chosen file over and over"},
        {"MusicSetting", "OrderMode", K::Number, 0, 1, {{"list", 0}, {"random", 1}}, "music order"},
        {"MusicSetting", "IsLoop", K::Boolean, 0, 1, {}, "start the list over at its end"},
        {"MusicSetting", "Pause", K::Number, 0, kAll, {}, "seconds between two music files"},

        {"BackgroundSetting",
         "BackgroundMode",
         K::Number,
         0,
         2,
         {{"colour", 0}, {"wallpaper", 1}, {"gradient", 2}},
         "background: plain colour, wallpaper picture, or gradient"},
        {"BackgroundSetting", "BackgroundColor", K::Colour, 0, 0, {}, "background colour"},
        {"BackgroundSetting",
         "GradientDirection",
         K::Number,
         0,
         12,
         {},
         "gradient pattern ('somnex gradients')"},
        {"BackgroundSetting", "GradientColor_01", K::Colour, 0, 0, {}, "gradient start colour"},
        {"BackgroundSetting", "GradientColor_02", K::Colour, 0, 0, {}, "gradient end colour"},
        {"BackgroundSetting",
         "ImageWallpaperMode",
         K::Number,
         0,
         2,
         {{"stretch", 0}, {"centre", 1}, {"tile", 2}},
         "wallpaper stretched, centred or tiled"},
        {"BackgroundSetting", "ImageFile", K::Picture, 0, 0, {}, "wallpaper picture"},

        {"EffectSetting",
         "EffectMode",
         K::Number,
         0,
         2,
         {{"none", 0}, {"all", 1}, {"custom", 2}},
         "transitions: none, all 150, or those in CustomEffect"},
        {"EffectSetting", "CustomEffect", K::Effects, 0, 0, {}, "effects to use, e.g. 0,5,9 (0 to 149)"},
        {"EffectSetting",
         "OrderMode",
         K::Number,
         0,
         2,
         {{"list", 0}, {"random", 1}, {"none", 2}},
         "effect order"},
        {"EffectSetting", "EffectStep", K::Number, 1, kAll, {}, "transition step"},
        {"EffectSetting", "EffectDelay", K::Number, 0, kAll, {}, "milliseconds between transition frames"},

        {"BuildSetting", "ImageWidth", K::Number, 1, 16384, {}, "slide width in pixels"},
        {"BuildSetting", "ImageHeight", K::Number, 1, 16384, {}, "slide height in pixels"},
        {"BuildSetting", "ImageQuality", K::Number, 0, 100, {}, "JPEG quality of the slides"},
        {"BuildSetting", "Compress", K::Boolean, 0, 1, {}, "compress the package's libraries"},

        {"FlashSetting", "ScaleMode", K::Number, 0, kAll, {}, "handed to the movie player"},
        {"FlashSetting", "Quality", K::Number, 0, kAll, {}, "handed to the movie player"},
        {"FlashSetting", "OrderMode", K::Number, 0, 2, order, "movie order: list, random, always the first"},
        {"FlashSetting",
         "DefBackgroundColor",
         K::HexColour,
         0,
         0,
         {},
         "background colour, RRGGBB or #RRGGBB"},

        {"Image", "FileName", K::Picture, 0, 0, {}, "the picture"},
        {"Image", "Caption", K::Text, 0, 0, {}, "caption; line breaks are kept"},
        {"Image", "CaptionFont", K::Font, 0, 0, {}, "caption font: \"Arial, 24, [fsBold], [clYellow]\""},
        {"Image",
         "CaptionAlign",
         K::Number,
         0,
         2,
         {{"left", 0}, {"centre", 1}, {"right", 2}},
         "caption lines"},
        {"Image", "CaptionPos", K::Number, -1, 10, WithProjectDefault(Grid()), "where the caption goes"},
        {"Image",
         "OverlayMode",
         K::Number,
         0,
         2,
         {{"none", 0}, {"picture", 1}, {"screen", 2}},
         "overlay over the picture or the whole slide"},
        {"Image", "OverlayFile", K::Picture, 0, 0, {}, "overlay picture; its white is transparent"},
        {"Image", "Transparent", K::Boolean, 0, 1, {}, "blend the picture onto the background"},
        {"Image", "MaskFile", K::Picture, 0, 0, {}, "mask picture for the blend"},
        {"Image", "Opacity", K::Number, 0, 255, {}, "blend level: 0 background only, 255 picture"},
        {"Image", "LogoPos", K::Number, 0, 10, Grid(), "where the logo goes"},
        {"Image",
         "LogoFile",
         K::Bitmap,
         0,
         0,
         {},
         "logo, a Windows bitmap (.bmp); its corner colour is transparent"},
        {"Image", "LogoAlpha", K::Number, 0, 255, {}, "logo blend level"},
        {"Image", "LogoTransform", K::Number, -1, 4, transform, "logo rotation or mirror"},
        {"Image", "Interval", K::Number, 0, kAll, {{"project", 0}}, "seconds this picture stays"},
        {"Image", "TransformID", K::Number, -1, 150, {{"project", -1}, {"none", 0}}, "its transition effect"},
        {"Image", "EffectStep", K::Number, 0, kAll, {}, "its transition step"},
        {"Image", "EffectDelay", K::Number, 0, kAll, {}, "its transition frame delay, milliseconds"},

        {"Music", "FileName", K::Sound, 0, 0, {}, "the music file"},

        {"Flash", "Name", K::Text, 0, 0, {}, "the movie's label"},
        {"Flash", "FileName", K::Movie, 0, 0, {}, "the movie file"},
    };
}

// An older record spelling and the spelling the project file uses now; CanonicalRecord checks this
// list before the table.
struct Alias {
    const char* Old;
    const char* Now;
};
constexpr Alias kAliases[] = {{"ScrInfo", "Basic"},
                              {"PlayerLogo", "PlayerLogoSetting"},
                              {"Background", "BackgroundSetting"},
                              {"Effect", "EffectSetting"}};

// Compares in any letter case. The bytes are cast to unsigned char because std::tolower on a
// negative char is undefined. Sizes are compared first, so std::equal never reads past the end of
// b.
bool SameText(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Strips only spaces and tabs, at both ends; all-blank or empty text returns "" rather than
// reaching substr with npos.
std::string Trim(const std::string& text) {
    size_t b = text.find_first_not_of(" \t");
    if (b == std::string::npos) return "";
    size_t e = text.find_last_not_of(" \t");
    return text.substr(b, e - b + 1);
}

// True only when the whole text is one decimal integer that fits in 64 bits: from_chars must
// succeed and stop at the end. So "12x", " 12" and "+12" fail, while "-3" passes. Empty text is
// refused explicitly.
bool WholeNumber(const std::string& text, int64_t& value) {
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, value);
    return !text.empty() && ec == std::errc() && p == end;
}

// Both ends open gives "any whole number"; only Max open gives e.g. "0 or more"; otherwise e.g. "1
// to 16384". A kAny Min with a real Max falls to the last form.
std::string RangeText(const FieldSpec& desc) {
    if (desc.Min == kAny && desc.Max == kAll) return "any whole number";
    if (desc.Max == kAll) return std::to_string(desc.Min) + " or more";
    return std::to_string(desc.Min) + " to " + std::to_string(desc.Max);
}

// Joins the word names as "value name" pairs, e.g. "0 list, 1 random, 2 first"; callers test for
// "" to leave out the list.
std::string NamesText(const FieldSpec& desc) {
    std::string out;
    for (const NamedValue& n : desc.Names)
        out += (out.empty() ? "" : ", ") + std::to_string(n.Value) + " " + n.Name;
    return out;
}

// The kind's word in FieldHelp; the return after the switch covers a value outside the
// enumerators.
const char* KindText(FieldKind kind) {
    switch (kind) {
    case K::Boolean:
        return "yes/no";
    case K::Number:
        return "number";
    case K::Colour:
        return "colour";
    case K::Text:
        return "text";
    case K::Font:
        return "font";
    case K::Picture:
        return "picture file";
    case K::Bitmap:
        return "bitmap file (.bmp)";
    case K::Sound:
        return "music file";
    case K::Movie:
        return "movie file";
    case K::File:
        return "file";
    case K::Effects:
        return "effect list";
    case K::HexColour:
        return "RRGGBB";
    }
    return "";
}

} // namespace

// Built on the first call and kept for the program's life, so FindField may hand out pointers into
// it that stay valid.
const std::vector<FieldSpec>& AllFields() {
    static const std::vector<FieldSpec> fields = MakeFields();
    return fields;
}

// Aliases are tried first, then the table's own record names, and the table's spelling is
// returned: "background" and "BACKGROUNDSETTING" both give "BackgroundSetting". An unknown name
// gives "", which equals no Record.
std::string CanonicalRecord(std::string_view name) {
    for (const Alias& a : kAliases)
        if (SameText(name, a.Old)) return a.Now;
    for (const FieldSpec& f : AllFields())
        if (SameText(name, f.Record)) return f.Record;
    return "";
}

// The record is compared by its canonical spelling, and the field in any case; the first match
// wins. Null when the record or the field is unknown.
const FieldSpec* FindField(std::string_view record, std::string_view field) {
    std::string canonical = CanonicalRecord(record);
    for (const FieldSpec& f : AllFields())
        if (canonical == f.Record && SameText(field, f.Field)) return &f;
    return nullptr;
}

// Four spellings each way, in any letter case; anything else, the empty text included, raises
// naming the field.
bool ParseBooleanValue(const std::string& text, const std::string& what) {
    for (const char* yes : {"1", "true", "yes", "on"})
        if (SameText(text, yes)) return true;
    for (const char* no : {"0", "false", "no", "off"})
        if (SameText(text, no)) return false;
    throw std::invalid_argument(what + ": '" + text +
                                "' is not yes or no (1, 0, true, false, yes, no, on, off)");
}

// Colour fields go to the INI layer's colour parser and skip both Names and the range. Otherwise a
// word name is returned before any number parsing, so word values are not range-checked. Numbers
// are read into 64 bits, so a value beyond int32 fails the range test instead of wrapping. For
// MusicSetting.OrderMode, "random" gives 1, while "5" raises "5 is out of range (0 to 1: 0 list, 1
// random)".
int32_t ParseNumberValue(const FieldSpec& desc, const std::string& text, const std::string& what) {
    if (desc.Kind == K::Colour) return somnex::ParseTypedColour(text, what);
    for (const NamedValue& n : desc.Names)
        if (SameText(text, n.Name)) return n.Value;
    int64_t v = 0;
    if (!WholeNumber(text, v)) {
        std::string names = NamesText(desc);
        throw std::invalid_argument(what + ": '" + text + "' is not a whole number" +
                                    (names.empty() ? "" : " or one of " + names));
    }
    if (v < desc.Min || v > desc.Max) {
        std::string names = NamesText(desc);
        throw std::invalid_argument(what + ": " + text + " is out of range (" + RangeText(desc) +
                                    (names.empty() ? "" : ": " + names) + ")");
    }
    return static_cast<int32_t>(v);
}

// Checks a number already stored. Only Number kinds are range-tested; every other kind gives "".
std::string NumberProblem(const FieldSpec& desc, int32_t value) {
    if (desc.Kind != K::Number || (value >= desc.Min && value <= desc.Max)) return "";
    return std::to_string(value) + " is out of range (" + RangeText(desc) + ")";
}

// Plain text, and any kind without a case here, comes back unchanged.
std::string ParseTextValue(const FieldSpec& desc, const std::string& text, const std::string& what) {
    switch (desc.Kind) {
    case K::Font:
        return somnex::ParseTypedFont(text, what);
    // Splits at commas, trims each item and requires 0 to 149; the result rejoins the trimmed
    // items with bare commas, so " 0, 5 ,9" is stored as "0,5,9". Empty text returns "". An empty
    // item, as in "1,,2" or a trailing comma, fails because WholeNumber refuses empty text.
    case K::Effects: {
        std::string out;
        size_t at = 0;
        while (!text.empty()) {
            // With no comma left, find gives npos, and min clamps it to the size so the last item
            // runs to the end.
            size_t end = std::min(text.find(',', at), text.size());
            std::string item = Trim(text.substr(at, end - at));
            int64_t v = -1;
            if (!WholeNumber(item, v) || v < 0 || v > 149)
                throw std::invalid_argument(what + ": '" + item +
                                            "' is not an effect position from 0 to 149");
            out += (out.empty() ? "" : ",") + item;
            if (end == text.size()) break;
            at = end + 1;
        }
        return out;
    }
    // Trims, drops one leading '#', and stores the six digits in the letter case typed, so
    // "#a0B1c2" becomes "a0B1c2".
    case K::HexColour: {
        std::string hex = Trim(text);
        if (!hex.empty() && hex[0] == '#') hex = hex.substr(1);
        if (hex.size() != 6 ||
            !std::all_of(hex.begin(), hex.end(), [](unsigned char c) { return std::isxdigit(c); }))
            throw std::invalid_argument(what + ": '" + text +
                                        "' is not a colour of six hexadecimal digits (RRGGBB)");
        return hex;
    }
    // File kinds: empty text means no file and skips every check. Otherwise the path is made
    // absolute against the start folder, checked by FileProblem at whole depth, and stored
    // absolute.
    case K::Picture:
    case K::Bitmap:
    case K::Sound:
    case K::Movie:
    case K::File: {
        if (text.empty()) return "";
        std::string full = FromStartFolder(text);
        std::string problem = FileProblem(desc.Kind, full);
        if (!problem.empty()) throw std::invalid_argument(what + ": '" + text + "': " + problem);
        return full;
    }
    default:
        return text;
    }
}

// The stored-value counterpart of ParseTextValue. File kinds are checked at the stored path as it
// is, without resolving it. Effect lists and hex colours reuse ParseTextValue with "x" as the
// field name, then drop the first three characters ("x: ") so only the reason remains. Fonts and
// plain text give "".
std::string TextProblem(const FieldSpec& desc, const std::string& value) {
    switch (desc.Kind) {
    case K::Picture:
    case K::Bitmap:
    case K::Sound:
    case K::Movie:
    case K::File:
        return value.empty() ? "" : FileProblem(desc.Kind, value);
    case K::Effects:
    case K::HexColour:
        try {
            ParseTextValue(desc, value, "x");
            return "";
        } catch (const std::invalid_argument& e) {
            return std::string(e.what()).substr(3);
        }
    default:
        return "";
    }
}

// Skips read-only fields and prints a heading whenever the record changes; list records get an N
// suffix because their keys carry an index. Number fields add their range and word names, e.g. "
// OrderMode  number 0 to 1 (0 list, 1 random): music order".
std::string FieldHelp() {
    std::string out;
    std::string record;
    for (const FieldSpec& f : AllFields()) {
        if (f.ReadOnly) continue;
        if (record != f.Record) {
            record = f.Record;
            if (record == "Image")
                out += "\nImageN (picture entry N, from 0; also add-picture options):\n";
            else if (record == "Music")
                out += "\nMusicN (music entry N):\n";
            else if (record == "Flash")
                out += "\nFlashN (movie entry N):\n";
            else
                out += "\n" + record + ":\n";
        }
        std::string type = KindText(f.Kind);
        if (f.Kind == K::Number) {
            type += " " + RangeText(f);
            std::string names = NamesText(f);
            if (!names.empty()) type += " (" + names + ")";
        }
        out += "  " + std::string(f.Field) + "  " + type + ": " + f.Meaning + "\n";
    }
    return out;
}

// The current folder is read once, on the first call, and never again. If it cannot be read, "/"
// is used instead.
const std::string& StartFolder() {
    static const std::string folder = [] {
        std::error_code ec;
        std::string f = fs::current_path(ec).string();
        return ec ? std::string("/") : f;
    }();
    return folder;
}

// Absolute paths pass through; relative ones are joined to the start folder. lexically_normal
// removes "." and "dir/.." parts without touching the file system, so links are not resolved.
std::string FromStartFolder(const std::string& path) {
    fs::path p(path);
    if (p.is_relative()) p = fs::path(StartFolder()) / p;
    return p.lexically_normal().string();
}

} // namespace host
