/*
 * Finds the problems in a project file that a person can fix, and collects them into a
 * ProjectReport. CheckProject opens the project and records each read failure as a problem that
 * empties its entry. It then runs CheckRecord over each record that ForEachRecord yields, and
 * walks either the picture list or the movie list, checking each entry's files. CheckRecord looks
 * up every visited field in the field catalog: numbers go to NumberProblem, and texts go to
 * TextProblem only while the setting that uses them is on. CheckPicture adds a picture entry's own
 * file and font checks at the requested depth.
 */
#include "host/ProjectCheck.h"

#include "host/FieldCatalog.h"
#include "host/FileCheck.h"
#include "host/ProjectAccess.h"
#include "shared/ini/TypedText.h"

#include <exception>
#include <type_traits>

namespace host {

namespace {

// Files a setting names only matter when the setting is in use.
bool FileInUse(HostProject& p, const std::string& record, const std::string& field) {
    // While its switch is off, every text field of these four records is skipped, not only the one
    // naming a file. For InterfaceSetting, UsePreview true with PreviewType 2 still skips them.
    if (record == "InterfaceSetting")
        return p.InterfaceSetting->UsePreview && p.InterfaceSetting->PreviewType != 2;
    if (record == "InternetBanner") return p.InternetBanner->UseInternetBanner;
    if (record == "PlayerLogoSetting") return p.PlayerLogo->Customize;
    if (record == "SplashScreen") return p.SplashScreen->UseSplashScreen;
    // Only ImageFile depends on the background mode. With BackgroundMode 0 it is skipped, while
    // any other text of BackgroundSetting is still checked.
    if (record == "BackgroundSetting" && field == "ImageFile") return p.Background->BackgroundMode == 1;
    return true;
}

// Fields with no catalog entry are ignored, and Boolean and byte fields match neither branch, so
// they are never checked. In a list entry (entryOfList), numbers are still checked but texts are
// skipped, because CheckPicture checks that entry's files instead.
template <class R>
void CheckRecord(HostProject& p, const std::string& record, const R& r, const std::string& where,
                 std::vector<ProjectProblem>& out, bool entryOfList = false) {
    somnex::ForEachField(r, [&](const char* name, const auto& value) {
        const FieldSpec* desc = FindField(record, name);
        if (!desc) return;
        const std::string place = where + "." + name;
        using T = std::decay_t<decltype(value)>;
        if constexpr (std::is_same_v<T, int32_t>) {
            if (std::string why = NumberProblem(*desc, value); !why.empty()) out.push_back({place, why});
        } else if constexpr (std::is_same_v<T, BSTR>) {
            std::string text = Narrow(value);
            if (text.empty() || entryOfList || !FileInUse(p, record, name)) return;
            // The spec is copied, so overriding Kind for this one check leaves the catalog's spec
            // unchanged.
            FieldSpec kind = *desc;
            // A preview of type 0 is made from a picture.
            if (record == "InterfaceSetting" && p.InterfaceSetting->PreviewType == 0)
                kind.Kind = FieldKind::Picture;
            if (std::string why = TextProblem(kind, text); !why.empty())
                out.push_back({place, "'" + text + "': " + why});
        }
    });
}

// Only a missing or failing main picture empties the entry (third member true). Problems with the
// overlay, mask, logo or caption font are reported but keep the entry.
void CheckPicture(const TImageRec& e, const std::string& where, CheckDepth depth,
                  std::vector<ProjectProblem>& out) {
    std::string file = Narrow(e.FileName);
    if (file.empty()) {
        out.push_back({where, "names no picture file", true});
    } else if (std::string why = FileProblem(FieldKind::Picture, file, depth); !why.empty()) {
        out.push_back({where, "picture '" + file + "': " + why, true});
    }
    struct Extra {
        const char* Field;
        BSTR Value;
        bool Used;
        FieldKind Kind;
    };
    // Each extra file is checked only while its switch is on: OverlayMode not 0, Transparent set,
    // or LogoPos above 0 (so LogoPos 0 skips the logo). The logo must be a bitmap; the other two
    // may be any picture.
    for (const Extra& x : {Extra{"OverlayFile", e.OverlayFile, e.OverlayMode != 0, FieldKind::Picture},
                           Extra{"MaskFile", e.MaskFile, e.Transparent, FieldKind::Picture},
                           Extra{"LogoFile", e.LogoFile, e.LogoPos > 0, FieldKind::Bitmap}}) {
        std::string path = Narrow(x.Value);
        if (!x.Used || path.empty()) continue;
        if (std::string why = FileProblem(x.Kind, path, depth); !why.empty())
            out.push_back({where + "." + x.Field, "'" + path + "': " + why});
    }
    std::string font = Narrow(e.CaptionFont);
    if (!font.empty()) {
        // The font text is parsed only to see whether it throws; the exception's message becomes
        // the problem text.
        try {
            somnex::ParseTypedFont(font, "CaptionFont");
        } catch (const std::exception& ex) {
            out.push_back({where + ".CaptionFont", ex.what()});
        }
    }
}

} // namespace

// Counts problems flagged as emptying an entry, not distinct entries.
size_t ProjectReport::EmptiedEntries() const {
    size_t n = 0;
    for (const ProjectProblem& p : Problems) n += p.EmptiesEntry;
    return n;
}

std::string ProblemLine(const ProjectProblem& problem) {
    return problem.Where.empty() ? problem.Text : problem.Where + ": " + problem.Text;
}

ProjectReport CheckProject(const std::string& path, CheckDepth depth) {
    ProjectReport report;
    std::unique_ptr<HostProject> p;
    // If the file cannot be opened, the report has IsProject false and a single problem with an
    // empty Where, which ProblemLine prints as the text alone.
    try {
        p = HostProject::Open(path, true);
    } catch (const std::exception& e) {
        report.IsProject = false;
        report.Problems.push_back({"", e.what()});
        return report;
    }
    auto& out = report.Problems;
    for (const auto& [where, why] : p->ReadProblems) out.push_back({where, "cannot be read: " + why, true});
    // A key matches a read problem whose place starts with the key and a space. So key "Image1"
    // matches "Image1 ..." but not "Image10 ...".
    auto readable = [&](const std::string& key) {
        for (const auto& [where, why] : p->ReadProblems)
            if (where.rfind(key + " ", 0) == 0) return false;
        return true;
    };

    p->ForEachRecord([&](const char* name, auto& r) { CheckRecord(*p, name, r, name, out); });
    if (p->Kind() == ProjectKind::Slideshow) {
        report.Entries = p->Images.size();
        report.Music = p->Music.size();
        if (p->Images.empty())
            out.push_back(
                {"Images", "the picture list is empty: the screensaver would show only its background"});
        for (size_t i = 0; i < p->Images.size(); ++i) {
            const std::string key = "Image" + std::to_string(i);
            // An unreadable entry was already reported as emptied above, so its fields are not
            // checked again.
            if (!readable(key)) continue;
            const std::string where =
                key + " (line " + std::to_string(LineOfKey(p->Path(), "Images", key)) + ")";
            CheckRecord(*p, "Image", *p->Images[i], where, out, true);
            CheckPicture(*p->Images[i], where, depth, out);
        }
        // This is computed before the mute test. Muting skips the music file checks below, and
        // either muting or an empty music list counts as silence for the interval check.
        const bool silent = p->MusicSetting->MuteSound || p->Music.empty();
        if (!p->MusicSetting->MuteSound) {
            for (size_t i = 0; i < p->Music.size(); ++i) {
                const std::string key = "Music" + std::to_string(i);
                const std::string where =
                    key + " (line " + std::to_string(LineOfKey(p->Path(), "Music", key)) + ")";
                if (std::string why = FileProblem(FieldKind::Sound, p->Music[i]); !why.empty())
                    out.push_back({where, "music '" + p->Music[i] + "': " + why, true});
            }
        }
        if (silent && (p->ImageSetting->IntervalMode == 1 || p->ImageSetting->IntervalMode == 2))
            out.push_back(
                {"ImageSetting.IntervalMode",
                 "pictures change with the music, but no music plays: the show would stay on its first "
                 "screen"});
    } else {
        // Movie projects leave Music at 0. A failing main movie file empties its entry; attachment
        // problems do not.
        report.Entries = p->Movies.size();
        if (p->Movies.empty())
            out.push_back({"Flashs", "the movie list is empty: the screensaver would show nothing"});
        for (size_t i = 0; i < p->Movies.size(); ++i) {
            const std::string key = "Flash" + std::to_string(i);
            if (!readable(key)) continue;
            const std::string where =
                key + " (line " + std::to_string(LineOfKey(p->Path(), "Flashs", key)) + ")";
            std::string file = Narrow(p->Movies[i].Flash->FileName);
            // An empty file name gets the message without the "movie '...'" prefix.
            if (std::string why = file.empty() ? "names no movie file" : FileProblem(FieldKind::Movie, file);
                !why.empty())
                out.push_back({where, (file.empty() ? "" : "movie '" + file + "': ") + why, true});
            for (const std::string& a : p->Movies[i].Attachments)
                if (std::string why = FileProblem(FieldKind::File, a); !why.empty())
                    out.push_back({where, "attachment '" + a + "': " + why});
        }
    }
    return report;
}

} // namespace host
