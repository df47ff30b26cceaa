// Edits through the real host binary: eight writers at once lose nothing, and an edit of a project
// a Windows host wrote changes only what it names, byte for byte.
#include "engine/project/Unit_IniPcvProjectFile.h"
#include "tests/engine/project/ProjectFixture.h"
#include "tests/support/HostSpawn.h"

namespace {

using projtest::ReadFile;

// Truncates and writes in binary mode, so CR LF pairs, NUL bytes and high bytes land exactly as
// given. The temporary stream flushes and closes at the end of the statement, and a failed write
// is not reported.
void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The text of section [name] up to the next section, "" when there is none.
std::string SectionText(const std::string& text, const std::string& name) {
    // The header must be followed by CR LF, and only the first section of that name is found. The
    // section ends where the next line starts with '['; end + 2 keeps the CR LF closing its last
    // line. Example: in "[A]\r\nx=1\r\n[B]", at is 0 and end is 8, so the length is 10 and the
    // result is "[A]\r\nx=1\r\n". With no later section, the rest of the text is returned.
    size_t at = text.find("[" + name + "]\r\n");
    if (at == std::string::npos) return "";
    size_t end = text.find("\r\n[", at);
    return text.substr(at, end == std::string::npos ? std::string::npos : end + 2 - at);
}

// Each call to Host() builds a new spawner for the host binary. It keeps its registry database
// under the test folder, so every test starts from its own registration state.
class HostEdit : public projtest::ProjectFixture {
protected:
    hosttest::HostSpawn Host() const { return {SOMNEX_HOST_PATH, dir + ".registry.db", dir}; }
    // Starts the host with these arguments; its output is kept under `tag` until Finish.
    pid_t Start(const std::vector<std::string>& args, const std::string& tag) {
        // Returns as soon as the process is started, without waiting, so several runs can overlap;
        // each run needs its own tag until it is finished.
        return Host().Start(args, tag);
    }
    // The exit status, or -1; what the run printed goes to err and out.
    int Finish(pid_t pid, const std::string& tag, std::string* err = nullptr, std::string* out = nullptr) {
        // Waits for the run and collects its output. err and out are filled only when a pointer is
        // given.
        hosttest::SpawnedRun r = Host().Finish(pid, tag);
        if (err) *err = r.err;
        if (out) *out = r.out;
        return r.status;
    }
    int Run(const std::vector<std::string>& args, std::string* err = nullptr, std::string* out = nullptr) {
        // Starts and finishes at once under the fixed tag "run", so only one run at a time may go
        // through this helper.
        return Finish(Start(args, "run"), "run", err, out);
    }
};

// The project is built with the file classes, not the host, so its Images and Music sections are a
// fixed reference. No concurrent set may ever rewrite those sections.
TEST_F(HostEdit, EightWritersAtOnceLoseNothing) {
    const std::string project = dir + "Sea.ini";
    {
        somnex::TIniPCVProjectFile p;
        p.NewProject(project);
        p.SetEditorInfo(0, "Pictavio");
        p.WriteProject();
        for (int i = 0; i < 5; ++i) {
            somnex::TImageRec rec;
            rec.FileName = dir + "pic" + std::to_string(i) + ".jpg";
            rec.Caption = "Picture " + std::to_string(i);
            rec.TransformID = -1;
            p.WriteImage(i, rec);
        }
        p.SetListCount(somnex::TListKind::Images, 5);
        p.WriteMusic(0, dir + "a.mp3");
        p.WriteMusic(1, dir + "b.mp3");
        p.SetListCount(somnex::TListKind::Music, 2);
        p.CloseProject();
    }
    // The bytes as the file classes wrote them, before any host run.
    const std::string original = ReadFile(project);
    const std::string images = SectionText(original, "Images"), music = SectionText(original, "Music");
    // Guards the comparisons below: if the section were not found, both sides would be "" and the
    // checks would always pass.
    ASSERT_NE(images.find("Image4="), std::string::npos);

    // Each round writes new values, so a write lost to a concurrent writer shows up as the
    // previous round's value. The eight fields lie in six different sections, and every process
    // rewrites the same file.
    for (int round = 0; round < 20; ++round) {
        const std::string r = std::to_string(round);
        const std::vector<std::string> sets = {"ImageSetting.Interval=" + std::to_string(1 + round),
                                               "BuildSetting.ImageWidth=" + std::to_string(640 + round),
                                               "BuildSetting.ImageHeight=" + std::to_string(480 + round),
                                               "MusicSetting.Pause=" + std::to_string(1 + round),
                                               "Effect.EffectStep=" + std::to_string(1 + round),
                                               "Effect.EffectDelay=" + std::to_string(10 + round),
                                               "ControlSetting.MouseSensitvity=" + std::to_string(1 + round),
                                               "ScrInfo.Author=Author " + r};
        std::vector<pid_t> writers;
        // All eight are started before any is awaited, so the writes race against each other.
        for (size_t i = 0; i < sets.size(); ++i)
            writers.push_back(Start({"set", project, sets[i]}, std::to_string(i)));
        for (size_t i = 0; i < writers.size(); ++i) {
            std::string err;
            // Each writer must exit 0 on its own; its stderr is attached to the failure message.
            EXPECT_EQ(Finish(writers[i], std::to_string(i), &err), 0)
                << "round " << r << ": " << sets[i] << err;
        }
        const std::string text = ReadFile(project);
        somnex::TIniPCVProjectFile p;
        ASSERT_TRUE(p.OpenProject(project)) << "round " << r << ":\n" << text;
        EXPECT_EQ(p.ImageSetting.Interval, 1 + round) << text;
        EXPECT_EQ(p.BuildSetting.ImageWidth, 640 + round);
        EXPECT_EQ(p.BuildSetting.ImageHeight, 480 + round);
        EXPECT_EQ(p.MusicSetting.Pause, 1 + round);
        EXPECT_EQ(p.Effect.EffectStep, 1 + round);
        EXPECT_EQ(p.Effect.EffectDelay, 10 + round);
        EXPECT_EQ(p.ControlSetting.MouseSensitvity, 1 + round);
        EXPECT_EQ(p.ScrInfo.Author, "Author " + r);
        // The picture count must survive even though no writer names the Images section.
        EXPECT_EQ(p.GetListCount(somnex::TListKind::Images), 5);
        p.CloseProject();
        // Byte comparison with the sections captured before the first round: the untouched lists
        // must come back exactly as written.
        EXPECT_EQ(SectionText(text, "Images"), images) << "round " << r;
        EXPECT_EQ(SectionText(text, "Music"), music) << "round " << r;
        // Only the project remains in the folder, so no temporary or lock file is left by any of
        // the eight writers.
        ASSERT_EQ(Listing(), "Sea.ini ") << "round " << r;
        // Stops after the first failing round instead of repeating the same failure twenty times.
        if (HasFailure()) break;
    }
}

// 18 fields of a picture line, each followed by the separator.
std::string PictureLine(const std::vector<std::string>& fields) {
    // The last field is also followed by the separator, so 18 fields give 18 separators.
    std::string line;
    for (const std::string& f : fields) line += f + "\x15";
    return line;
}

TEST_F(HostEdit, EditChangesOnlyWhatItNamesInAWindowsMadeProject) {
    const std::string project = dir + "Plage.ini";
    // The host creates a valid project first; everything below edits its text by hand.
    ASSERT_EQ(Run({"new", "slideshow", project, "--name", "X"}), 0);
    std::string text = ReadFile(project);
    // As a Windows host wrote it: code page 1252, a comment, a name longer than a read gives, text
    // after a NUL, a later section of the same name nobody reads.
    auto replace = [&](const std::string& from, const std::string& to) {
        // Only the first occurrence is replaced.
        size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
    };
    // More than 3000 bytes long, with code page bytes in the part before the run of 'n'.
    const std::string name = "Plage d'\xE9t\xE9 \xA9 " + std::string(3000, 'n');
    replace("\r\nName=X\r\n", "\r\nName=" + name + "\r\n");
    size_t web = text.find("\r\nWeb=");
    ASSERT_NE(web, std::string::npos);
    // web + 2 skips the CR LF in front of "Web=", so the search finds the CR LF that ends the Web
    // line. The string is built with an explicit length of 17 (one NUL plus the 16 characters
    // after it), because a plain literal would stop at the NUL.
    text.insert(text.find("\r\n", web + 2), std::string("\0ancienne adresse", 17));
    const std::string line0 =
        PictureLine({"caf\xE9.jpg", "\xC9t\xE9<br>\x80 5", "\"Arial\", 20, [Bold], [clWhite]", "1", "-1", "0",
                     "", "0", "", "255", "0", "", "0", "0", "0", "-1", "4", "40"});
    const std::string line1 =
        PictureLine({"mer.jpg", "Soir\xE9\x65", "\"Arial\", 20, [], [clWhite]", "1", "-1", "0", "", "0", "",
                     "255", "0", "", "0", "0", "7", "-1", "4", "40"});
    // The empty list becomes two entries, with a matching Count.
    replace("[Images]\r\nCount=0\r\n",
            "[Images]\r\nCount=2\r\nImage0=" + line0 + "\r\nImage1=" + line1 + "\r\n");
    replace("[Music]\r\nCount=0\r\n", "[Music]\r\nCount=1\r\nMusic0=chanson d'\xE9t\xE9.mp3\r\n");
    // The comment goes before the first section. The second [ImageSetting] comes after everything
    // else, so its Interval=99 must stay exactly as written.
    text = "; Pictavio 3.0\r\n" + text + "[ImageSetting]\r\nInterval=99\r\n";
    WriteFile(project, text);

    std::string err, out;
    // Exactly one value is changed; everything else in the file must survive byte for byte.
    ASSERT_EQ(Run({"set", project, "ImageSetting.Interval=8"}, &err), 0) << err;
    std::string expected = text;
    // The search starts at the first [ImageSetting], which is the host-written one, so the
    // appended duplicate keeps its 99. The replaced span runs from the CR LF before "Interval=" to
    // just before the CR LF that ends the line.
    size_t interval = expected.find("\r\nInterval=", expected.find("[ImageSetting]"));
    expected.replace(interval, expected.find("\r\n", interval + 2) - interval, "\r\nInterval=8");
    EXPECT_EQ(ReadFile(project), expected);
    // No helper file may be left next to the project.
    EXPECT_EQ(Listing(), "Plage.ini ");

    // Read as the code page it was written in, shown as UTF-8.
    ASSERT_EQ(Run({"show", project, "--json"}, &err, &out), 0) << err;
    // The name and the music file must appear converted to UTF-8. The run of 'n' shows that the
    // long name was not cut before its tail.
    EXPECT_NE(out.find("Plage d'\xC3\xA9t\xC3\xA9 \xC2\xA9 nnn"), std::string::npos) << out.substr(0, 400);
    // The caption's <br> appears in the JSON as an escaped CR LF.
    EXPECT_NE(out.find("\xC3\x89t\xC3\xA9\\r\\n\xE2\x82\xAC 5"), std::string::npos);
    EXPECT_NE(out.find("chanson d'\xC3\xA9t\xC3\xA9.mp3"), std::string::npos);

    // Removing a picture touches the picture list alone.
    ASSERT_EQ(Run({"remove", project, "images", "0"}, &err), 0) << err;
    const std::string after = ReadFile(project);
    // Cutting the Images section out of both texts lets every other byte be compared. This works
    // because SectionText starts at the same "[Images]" position that find returns.
    std::string outside = expected, outsideAfter = after;
    outside.erase(outside.find("[Images]"), SectionText(expected, "Images").size());
    outsideAfter.erase(outsideAfter.find("[Images]"), SectionText(after, "Images").size());
    EXPECT_EQ(outsideAfter, outside);
    somnex::TIniPCVProjectFile p;
    ASSERT_TRUE(p.OpenProject(project));
    // The former Image1 is now the only entry.
    ASSERT_EQ(p.GetListCount(somnex::TListKind::Images), 1);
    somnex::TImageRec rec;
    p.ReadImage(0, rec);
    // A bare file name is read back joined to the project's folder.
    EXPECT_EQ(rec.FileName, dir + "mer.jpg");
    EXPECT_EQ(plat::AnsiToWide(rec.Caption), u"Soir\u00E9e");
    // The 15th field of line1 is "7", while line0 has "0" there.
    EXPECT_EQ(rec.Interval, 7);
    p.CloseProject();
}

} // namespace
