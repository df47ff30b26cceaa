/*
 * Draws captions onto a bitmap. A font description text is turned into a canvas font, and caption
 * options choose a shadow colour that contrasts with the text colour. SplitTextLines breaks text
 * into lines. DrawTextBlock places the block, then paints background and frame, then shadow, then
 * text, in that order.
 */
#include "engine/imaging/TextBlock.h"

#include "engine/imaging/ImgColor.h"
#include "engine/imaging/ImgGeometry.h"
#include "platform/raster/Canvas.h"
#include "shared/ini/FontText.h"

namespace somnex {

// TextToFont fills info from the text, with its third argument true; only the listed fields are
// copied, and the colour goes through ColorToRGB.
plat::FontSpec FontFromText(const std::string& text) {
    TFontInfo info;
    TextToFont(text, info, true);
    plat::FontSpec font;
    font.Name = info.Name;
    font.Size = info.Size;
    font.FontColor = ColorToRGB(info.Color);
    font.Bold = info.Bold;
    font.Italic = info.Italic;
    font.Underline = info.Underline;
    font.StrikeOut = info.StrikeOut;
    return font;
}

TTextOption CaptionOption(const std::string& font) {
    TTextOption option;
    option.Font = font;
    option.TransparentBack = true;
    option.Shadow = true;
    const plat::Color c = FontFromText(font).FontColor;
    // Weighted brightness scaled by 100: pure white gives 30*255+59*255+11*255 = 25500, at least
    // 12800, so the shadow is black; pure black gives 0 and a white shadow.
    const int32_t luma = 30 * plat::RedOf(c) + 59 * plat::GreenOf(c) + 11 * plat::BlueOf(c);
    option.ShadowColor = luma >= 128 * 100 ? 0x000000 : 0xFFFFFF;
    option.ShadowX = 1;
    option.ShadowY = 1;
    return option;
}

// Splits on CR, LF or CRLF, a CRLF counting as one break. Empty lines between breaks are kept, a
// trailing break adds no empty line, and empty text gives no lines; "a\r\n\nb" gives "a", "", "b".
std::vector<std::string> SplitTextLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') continue;
        lines.push_back(text.substr(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

void DrawTextBlock(plat::Bitmap& bitmap, const std::vector<std::string>& lines, const TTextOption& option) {
    // A position of 0 or below draws nothing and takes no placement.
    if (option.Position <= 0) return;
    if (lines.empty() && option.TransparentBack && option.BorderWidth <= 0) {
        // Nothing would be drawn, but a random place still takes its draws, which the placements
        // after it follow.
        PlaceRect(option.Position, bitmap.Width(), bitmap.Height(), 4, 0, 0);
        return;
    }
    plat::Canvas canvas(bitmap);
    canvas.SetFont(FontFromText(option.Font));

    // The width is measured in the font set just above, so the font must be set before measuring.
    const int32_t blockWidth = canvas.TextWidth(LongestLine(lines));
    // The height is one line's height, measured on a sample word, times the line count.
    const int32_t blockHeight = canvas.TextHeight("Height") * int32_t(lines.size());
    plat::Rect block =
        PlaceRect(option.Position, bitmap.Width(), bitmap.Height(), 4, blockWidth, blockHeight);

    if (option.TransparentBack) {
        canvas.SetBackgroundMode(plat::BackgroundMode::Transparent);
        canvas.SetBrush({plat::ColorWhite, plat::BrushStyle::Clear});
    } else {
        canvas.SetBackgroundMode(plat::BackgroundMode::Opaque);
        canvas.SetBrush({ColorToRGB(option.BackColor), plat::BrushStyle::Solid});
    }
    // The frame lies two pixels outside the text block on each side.
    const plat::Rect frame = block.Inflate(2, 2);
    if (option.BorderWidth > 0) {
        canvas.SetPen({ColorToRGB(option.BorderColor), option.BorderWidth, plat::PenStyle::Solid});
        canvas.Rectangle(frame);
    } else if (!option.TransparentBack) {
        canvas.SetPen({plat::ColorBlack, 1, plat::PenStyle::Clear});
        canvas.Rectangle(frame);
    }

    std::string whole;
    // Each line ends in CRLF, so one DrawText call lays out the whole block.
    for (const std::string& line : lines) whole += line + "\r\n";
    // The shadow is drawn first at its offset with a clear brush, so the text drawn over it covers
    // all but the offset edge; the saved font restores the text's own colour.
    if (option.Shadow) {
        canvas.SetBrush({plat::ColorWhite, plat::BrushStyle::Clear});
        const plat::FontSpec font = canvas.Font();
        canvas.Font().FontColor = ColorToRGB(option.ShadowColor);
        plat::Rect shadow = block.Offset(option.ShadowX, option.ShadowY);
        canvas.DrawText(shadow, whole, option.Format);
        canvas.SetFont(font);
    }
    canvas.DrawText(block, whole, option.Format);
    canvas.SetBackgroundMode(plat::BackgroundMode::Opaque);
}

} // namespace somnex
