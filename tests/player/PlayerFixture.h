#pragma once
// Real packages for the player's tests: solid-colour pictures and short tunes written into a
// slideshow project, compiled by the `somnex` binary exactly as a person does.
#include "engine/project/Unit_IniPcvProjectFile.h"
#include "engine/project/Unit_IniVcvProjectFile.h"
#include "examples/ExampleProject.h"
#include "platform/raster/Bitmap.h"
#include "platform/raster/BitmapFile.h"
#include "tests/support/HostRun.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace playertest {

namespace fs = std::filesystem;
using hosttest::HostRun;

constexpr plat::Color Red = plat::MakeColor(220, 0, 0), Green = plat::MakeColor(0, 200, 0),
                      Blue = plat::MakeColor(0, 0, 220);

struct PictureSpec {
    plat::Color colour;
    int32_t interval = 0, transition = -1, step = 0, delay = 0; // the entry's own options
};

class PlayerFixture : public ::testing::Test {
protected:
    // A picture of one colour at the build size.
    std::string Solid(const std::string& name, plat::Color colour, int w = 160, int h = 120) {
        plat::Bitmap bmp(w, h);
        bmp.Fill(colour);
        const std::string file = dir / name;
        plat::SaveBitmapFile(bmp, file);
        return file;
    }
    std::string Tune(const std::string& name, double seconds) {
        const std::string file = dir / name;
        example::WriteTune(file, seconds, 440);
        return file;
    }

    // A slideshow of `pictures` (160 x 120, black background, quick transitions) at dir/show.pcv;
    // `edit` changes further settings before it is written.
    std::string Project(const std::vector<PictureSpec>& pictures, const std::vector<std::string>& music = {},
                        const std::function<void(somnex::TIniPCVProjectFile&)>& edit = {}) {
        const std::string path = dir / "show.pcv";
        somnex::TIniPCVProjectFile p;
        p.NewProject(path);
        p.FileInfo.EditorName = "Pictavio";
        p.FileInfo.EditorVersion = "2.0";
        p.ScrInfo.Name = "Harbour";
        p.ScrInfo.Author = "Ada";
        p.ControlSetting.RestoreNormalKey = true;
        p.ControlSetting.RestoreMouse = true;
        p.ControlSetting.MouseSensitvity = 40;
        p.SplashScreen = {false, "", 118, 2, ""};
        p.ImageSetting = {0, 5, 2, 3, 0, 0, false};
        p.MusicSetting = {music.empty(), 0, 0, false, 0};
        p.Background = {0, 0, 2, 0, 0, 0, ""};
        // Effect 1 in steps of a whole screen: a transition is over at once.
        p.Effect = {2, "0", 0, 4096, 1};
        p.BuildSetting = {160, 120, 90, false};
        if (edit) edit(p);
        p.WriteProject();
        p.SetListCount(somnex::TListKind::Images, int32_t(pictures.size()));
        for (size_t i = 0; i < pictures.size(); ++i) {
            somnex::TImageRec r;
            r.FileName = Solid("p" + std::to_string(i) + ".bmp", pictures[i].colour);
            r.CaptionPos = -1;
            r.Opacity = 255;
            r.LogoTransform = -1;
            r.Interval = pictures[i].interval;
            r.TransformID = pictures[i].transition;
            r.EffectStep = pictures[i].step;
            r.EffectDelay = pictures[i].delay;
            p.WriteImage(int32_t(i), r);
        }
        p.SetListCount(somnex::TListKind::Music, int32_t(music.size()));
        for (size_t i = 0; i < music.size(); ++i) p.WriteMusic(int32_t(i), music[i]);
        p.CloseProject();
        return path;
    }

    // A Flash show of the given movies at dir/movies.vcv, each movie filling the screen.
    std::string FlashProject(const std::vector<std::string>& movies,
                             const std::function<void(somnex::TIniVCVProjectFile&)>& edit = {}) {
        const std::string path = dir / "movies.vcv";
        somnex::TIniVCVProjectFile p;
        p.NewProject(path);
        p.FileInfo.EditorName = "Vectavio";
        p.FileInfo.EditorVersion = "2.0";
        p.ScrInfo.Name = "Movies";
        p.ControlSetting.RestoreNormalKey = true;
        p.ControlSetting.RestoreMouse = true;
        p.FlashSetting = {2, 1, 0, "000000"};
        if (edit) edit(p);
        p.WriteProject();
        p.SetFlashCount(int32_t(movies.size()));
        for (size_t i = 0; i < movies.size(); ++i)
            p.WriteFlash(int32_t(i), {"movie" + std::to_string(i), movies[i]});
        p.CloseProject();
        return path;
    }

    // Compiles with the default player into dir/name; fails the test when it does not.
    std::string Compile(const std::string& project, const std::string& name = "show.scr") {
        const std::string output = dir / name;
        HostRun r = hosttest::RunHost(SOMNEX_HOST_PATH, fs::path(dir.Dir()),
                                      "compile '" + project + "' -o '" + output + "' --yes");
        EXPECT_EQ(r.status, 0) << r.err;
        return output;
    }

    // Runs a program (the package itself, or the player) headless; `env` is shell text.
    HostRun Run(const std::string& program, const std::string& args, const std::string& env = "") {
        return hosttest::RunHost(program, fs::path(dir.Dir()), args,
                                 "XDG_RUNTIME_DIR='" + runtime.string() + "' " + env);
    }

    void SetUp() override { fs::create_directories(runtime); }

    somnex::test::TempFolder dir;
    fs::path runtime = fs::path(dir.Dir()) / "runtime"; // where the player keeps its private folder
};

} // namespace playertest
