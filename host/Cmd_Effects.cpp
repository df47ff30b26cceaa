// somnex effects: the transition catalogue rendered without a window, as one contact sheet or as
// every frame of one transition.
#include "host/CommandLine.h"
#include "host/PngOut.h"
#include "platform/raster/Canvas.h"
#include "somnex/EngineTools.h"

#include <cmath>
#include <cstdio>
#include <filesystem>

namespace host::pictures {

namespace {
namespace fs = std::filesystem;

// The sheet's grid as EffectsContactSheet lays it out: 10 columns, a 4-pixel gap, a 16-pixel label.
constexpr int kColumns = 10, kGap = 4, kLabel = 16;
// Rows are rounded up so a partly filled last row still counts: 150 effects in 10 columns give 15
// rows, 151 would give 16.
const int kRows = (somnex::tools::EffectCount() + kColumns - 1) / kColumns;
constexpr PictureSize kMinimumCell{16, 12};
constexpr PictureSize kDefaultCell{160, 120};
constexpr PictureSize kDefaultFrame{640, 480};

// The inverse of the cell computation in Sheet: each column takes a cell plus a gap, each row a
// cell, a label and a gap, plus one outer gap. The default 160x120 cell with 15 rows gives
// 10*164+4 = 1644 by 15*140+4 = 2104, the default in the help.
PictureSize SheetFor(PictureSize cell) {
    return {kColumns * (cell.Width + kGap) + kGap, kRows * (cell.Height + kLabel + kGap) + kGap};
}

std::string SizeText(PictureSize s) {
    return std::to_string(s.Width) + "x" + std::to_string(s.Height);
}

// The built-in "from" picture: a diagonal gradient.
plat::Bitmap GradientPicture(PictureSize size) {
    return somnex::tools::GradientPicture(size.Width, size.Height, 2, plat::MakeColor(20, 40, 160),
                                          plat::MakeColor(250, 210, 80));
}

// The built-in "to" picture: checks with rings, so every edge of an effect shows.
plat::Bitmap PatternPicture(PictureSize size) {
    plat::Bitmap b(size.Width, size.Height);
    // The check is an eighth of the shorter side, never under 4 pixels: 640x480 gives 60, the
    // minimum 16x12 cell gives 4.
    const int check = std::max(4, std::min(size.Width, size.Height) / 8);
    const double cx = size.Width / 2.0, cy = size.Height / 2.0;
    for (int y = 0; y < size.Height; ++y)
        for (int x = 0; x < size.Width; ++x) {
            const bool dark = ((x / check) + (y / check)) % 2 != 0;
            // Rings alternate every check-width of distance from the centre, so ring colours and
            // check colours interlace.
            const bool ring = int(std::hypot(x - cx, y - cy) / check) % 2 == 0;
            b.SetPixel(x, y,
                       ring ? (dark ? plat::MakeColor(150, 20, 40) : plat::MakeColor(240, 240, 230))
                            : (dark ? plat::MakeColor(20, 110, 60) : plat::MakeColor(200, 230, 120)));
        }
    return b;
}

plat::Bitmap Stretched(const plat::Bitmap& src, PictureSize size) {
    // A picture already of the right size is returned unchanged rather than redrawn.
    if (src.Width() == size.Width && src.Height() == size.Height) return src;
    plat::Bitmap out(size.Width, size.Height);
    plat::Canvas(out).StretchDraw(out.ClipRect(), src);
    return out;
}

// --from and --to, or the built-in pictures; both of `size` when given, else of the "to" picture.
void LoadPair(const ParsedArgs& a, const PictureSize* size, plat::Bitmap& from, plat::Bitmap& to) {
    if (const std::string* f = a.Single("--from")) from = somnex::tools::LoadPicture(*f);
    if (const std::string* t = a.Single("--to")) to = somnex::tools::LoadPicture(*t);
    // The size is chosen in order: the size given, then the loaded "to" picture, then the loaded
    // "from" picture, then 640x480.
    PictureSize target = size            ? *size
                         : !to.Empty()   ? PictureSize{to.Width(), to.Height()}
                         : !from.Empty() ? PictureSize{from.Width(), from.Height()}
                                         : kDefaultFrame;
    // A picture not given is generated at the target size; a loaded one is stretched to it, so
    // both always match.
    from = from.Empty() ? GradientPicture(target) : Stretched(from, target);
    to = to.Empty() ? PatternPicture(target) : Stretched(to, target);
}

int StyleOf(const std::string& text) {
    // All-digit text is an effect number checked against 1..EffectCount; anything else, including
    // empty text, is looked up as a name, where a result below 1 means no match.
    if (!text.empty() && text.find_first_not_of("0123456789") == std::string::npos)
        return ParseInt(text, "--style", 1, somnex::tools::EffectCount());
    const int style = somnex::tools::EffectStyleByName(text);
    if (style < 1) throw UsageError("no transition effect is named '" + text + "'");
    return style;
}

int Sheet(const ParsedArgs& a) {
    // Frame-mode options are refused here rather than silently ignored.
    for (const char* o : {"--step", "-o"})
        if (a.Single(o)) throw UsageError(std::string(o) + " belongs to --style, not --sheet");
    const int progress =
        a.Single("--progress") ? ParseInt(*a.Single("--progress"), "--progress", 0, 100) : 50;
    const PictureSize minimum = SheetFor(kMinimumCell);
    const PictureSize size = a.Single("--size") ? ParseSize(*a.Single("--size")) : SheetFor(kDefaultCell);
    if (size.Width < minimum.Width || size.Height < minimum.Height)
        throw UsageError("--size is too small for the effects sheet (at least " + SizeText(minimum) + ")");
    // Integer division drops the remainder: the default 1644x2104 gives (1640)/10-4 = 160 by
    // 2100/15-16-4 = 120; a width of 1650 gives the same 160 and leaves 6 pixels over.
    const PictureSize cell{(size.Width - kGap) / kColumns - kGap,
                           (size.Height - kGap) / kRows - kLabel - kGap};
    plat::Bitmap from, to;
    LoadPair(a, &cell, from, to);
    const plat::Bitmap grid = somnex::tools::EffectsContactSheet(from, to, progress, kColumns);
    // The grid fills whole cells; what is left of the requested size becomes an even border.
    plat::Bitmap sheet(size.Width, size.Height, grid.Format());
    sheet.Fill(plat::MakeColor(48, 48, 48));
    // Centring splits the leftover pixels between both sides; with 6 pixels over, the grid starts
    // 3 pixels in.
    plat::Canvas(sheet).Draw((size.Width - grid.Width()) / 2, (size.Height - grid.Height()) / 2, grid);
    // --sheet is present here because Effects only calls Sheet when it was given.
    WritePng(sheet, *a.Single("--sheet"));
    return kOk;
}

int Frames(const ParsedArgs& a) {
    if (a.Single("--progress")) throw UsageError("--progress belongs to --sheet, not --style");
    const std::string* dirArg = a.Single("-o");
    if (!dirArg) throw UsageError("effects --style needs -o DIR");
    const int style = StyleOf(*a.Single("--style"));
    const int step = a.Single("--step") ? ParseInt(*a.Single("--step"), "--step", 1, 100) : 4;
    PictureSize size;
    if (const std::string* s = a.Single("--size")) size = ParseSize(*s);
    plat::Bitmap from, to;
    // A null size lets LoadPair take the frame size from the pictures instead of the zero-valued
    // size.
    LoadPair(a, a.Single("--size") ? &size : nullptr, from, to);

    const fs::path dir = *dirArg;
    std::error_code ec;
    // Remembered so that cleanup after a failure removes the folder only when this run made it.
    const bool created = !fs::exists(dir, ec);
    if (!created && !fs::is_directory(dir, ec)) return Fail(dir.string() + " exists and is not a folder");
    if (created && !fs::create_directories(dir, ec))
        return Fail("cannot create " + dir.string() + ": " + ec.message());
    std::vector<fs::path> written;
    try {
        somnex::tools::ForEachTransitionFrame(style, from, to, step,
                                              [&](int progress, const plat::Bitmap& frame) {
                                                  char name[16];
                                                  // Three zero-padded digits keep name order equal to
                                                  // progress order: progress 4 gives 004.png, 100
                                                  // gives 100.png.
                                                  std::snprintf(name, sizeof name, "%03d.png", progress);
                                                  WritePng(frame, (dir / name).string());
                                                  written.push_back(dir / name);
                                              });
    } catch (...) {
        // A half-written sequence is worse than none.
        for (const fs::path& p : written) fs::remove(p, ec);
        // The folder is removed only if this run created it; a folder the user already had is
        // kept.
        if (created) fs::remove(dir, ec);
        throw;
    }
    std::printf("%zu frames of %d %s in %s\n", written.size(), style,
                somnex::tools::EffectName(style).c_str(), dir.string().c_str());
    return kOk;
}

int Effects(const Args& args) {
    const ParsedArgs a = ParseArgs(
        args,
        {{"--sheet"}, {"--style"}, {"--from"}, {"--to"}, {"-o"}, {"--step"}, {"--size"}, {"--progress"}});
    if (!a.Positional.empty()) throw UsageError("unexpected argument '" + a.Positional[0] + "'");
    const bool sheet = a.Single("--sheet"), style = a.Single("--style");
    // Equal flags mean both were given or neither was; exactly one mode is allowed.
    if (sheet == style) throw UsageError("effects needs either --sheet OUT.png or --style S");
    return sheet ? Sheet(a) : Frames(a);
}

const HostCommandRegistrar command(
    {"effects", "--sheet OUT.png [--size WxH] [--progress P] | --style S -o DIR [--step K] [--size WxH]",
     "Render the transition effects: all at one progress on a contact sheet, or every frame of one.",
     "--sheet OUT.png  every effect at progress P (0..100, default 50), labelled with number and name;\n"
     "                 --size is the sheet's size (default 1644x2104)\n"
     "--style S        effect number (1..150) or name; writes one PNG per progress value into DIR,\n"
     "                 named by that value (004.png ... 100.png); --step K as the player takes it\n"
     "                 (1..100, default 4); --size is the frame size (default: the --to picture's,\n"
     "                 else 640x480)\n"
     "--from A --to B  the two pictures (any format the engine reads; default: a built-in gradient\n"
     "                 and a built-in pattern)",
     Effects});
} // namespace

} // namespace host::pictures
