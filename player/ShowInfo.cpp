/*
 * Renders a show's settings as the plain text --info prints: one "name value" line per setting,
 * grouped under bracketed headings. DescribeShow fills a Lines buffer with the fields both kinds
 * share and the control section. It then adds either the Flash section and returns early, or the
 * slideshow's image, music, effect, splash and background sections. Integer settings print in
 * decimal, colours as six hex digits and Booleans as yes or no.
 */
#include "player/ShowInfo.h"

#include <cstdio>

namespace player {

namespace {

std::string YesNo(bool value) {
    return value ? "yes" : "no";
}

// Only the low 24 bits are shown, so the top byte of a colour is dropped: 0x12ABCDEF prints as
// ABCDEF.
std::string Hex(int32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%06X", uint32_t(value) & 0xFFFFFF);
    return text;
}

class Lines {
public:
    void Add(const std::string& name, const std::string& value) {
        text_ += name;
        // Values start in column 23: "Name" (4 characters) gets 18 spaces; a name of 22 or more
        // characters gets a single space.
        text_.append(name.size() < 22 ? 22 - name.size() : 1, ' ');
        text_ += value + "\n";
    }
    void Add(const std::string& name, int32_t value) { Add(name, std::to_string(value)); }
    // The leading newline leaves a blank line before each heading.
    void Heading(const std::string& name) { text_ += "\n[" + name + "]\n"; }
    std::string text_;
};

} // namespace

std::string DescribeShow(const PackageShow& Show) {
    Lines l;
    const somnex::TScrBaseParamsFile& c = Show.Common();
    const bool slideshow = Show.Kind() == ShowKind::Slideshow;
    l.Add("Name", c.ScrInfo.Name);
    l.Add("Author", c.ScrInfo.Author);
    l.Add("Copyright", c.ScrInfo.Copyright);
    l.Add("Website", c.ScrInfo.Web);
    l.Add("Email", c.ScrInfo.Email);
    l.Add("Kind", slideshow ? "slideshow" : "Flash");
    l.Add("Pictures", Show.PictureCount());
    l.Add("Music", Show.MusicCount());
    l.Add("Movies", Show.MovieCount());
    // Only a slideshow carries a build size, read from the slideshow parameters.
    if (slideshow)
        l.Add("Build size",
              std::to_string(Show.Slideshow().Width) + "x" + std::to_string(Show.Slideshow().Height));
    // Editor and version are joined by one space even when either is empty.
    l.Add("Made with", c.EditorInfo.Editor + " " + c.EditorInfo.Version);
    if (!c.ScrInfo.Readme.empty()) l.Add("Readme", c.ScrInfo.Readme);

    l.Heading("Control");
    l.Add("Exit by key", YesNo(c.ControlSetting.RestoreNormalKey));
    l.Add("Exit by mouse", YesNo(c.ControlSetting.RestoreMouse));
    l.Add("Mouse sensitivity", c.ControlSetting.MouseSensitvity);
    l.Add("Show mouse cursor", YesNo(c.ControlSetting.ShowMouseCursor));
    l.Add("Allow mouse events", YesNo(c.ControlSetting.AllowMouseEvent));
    l.Add("Auto adjust", YesNo(c.ControlSetting.AutoAdjust));
    if (!slideshow) {
        const somnex::TScreenSaverFlash& f = Show.Flash().FlashSetting;
        l.Heading("Flash");
        l.Add("Order mode", f.OrderMode);
        l.Add("Scale mode", f.ScaleMode);
        l.Add("Quality", f.Quality);
        l.Add("Background colour", f.DefBackgroundColor);
        return l.text_;
    }
    const somnex::TScrPcvParamsFile& p = Show.Slideshow();
    l.Heading("Images");
    l.Add("Interval mode", p.ImageSetting.IntervalMode);
    l.Add("Interval", p.ImageSetting.Interval);
    l.Add("Order mode", p.ImageSetting.OrderMode);
    l.Add("Clear old image", YesNo(p.ImageSetting.ClearOldImage));
    l.Heading("Music");
    l.Add("Mute", YesNo(p.MusicSetting.MuteSound));
    l.Add("Play mode", p.MusicSetting.PlayMode);
    l.Add("Order mode", p.MusicSetting.OrderMode);
    l.Add("Loop", YesNo(p.MusicSetting.IsLoop));
    l.Add("Pause", p.MusicSetting.Pause);
    l.Heading("Effect");
    l.Add("Effect mode", p.Effect.EffectMode);
    l.Add("Custom effects", p.Effect.CustomEffect);
    l.Add("Order mode", p.Effect.OrderMode);
    l.Add("Step", p.Effect.EffectStep);
    l.Add("Delay", p.Effect.EffectDelay);
    l.Heading("Splash screen");
    l.Add("Splash screen", YesNo(p.SplashScreen.UseSplashScreen));
    l.Add("Interval", p.SplashScreen.SplashScreenInterval);
    l.Add("Transition", p.SplashScreen.SplashTransformID);
    // Only whether a splash sound is set is shown, not its name; the wallpaper line below works
    // the same way.
    l.Add("Sound", YesNo(!p.SplashScreen.SplashScreenSound.empty()));
    l.Heading("Background");
    l.Add("Background mode", p.Background.BackgroundMode);
    l.Add("Background colour", Hex(p.Background.BackgroundColor));
    // Mode 1 adds the wallpaper lines and mode 2 the gradient lines; any other mode shows just the
    // mode and the colour.
    if (p.Background.BackgroundMode == 1) {
        l.Add("Wallpaper", YesNo(!p.Background.ImageFile.empty()));
        l.Add("Wallpaper mode", p.Background.ImageWallpaperMode);
    } else if (p.Background.BackgroundMode == 2) {
        l.Add("Gradient direction", p.Background.GradientDirection);
        l.Add("Gradient colours",
              Hex(p.Background.GradientColor_01) + " " + Hex(p.Background.GradientColor_02));
    }
    return l.text_;
}

} // namespace player
