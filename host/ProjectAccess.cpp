/*
 * Opens, creates, edits, prints and saves screensaver projects through the engine's project
 * objects. ReadAll copies every settings record and list out of the engine object into a
 * HostProject. Commands change those copies, and SetField checks each value against the field
 * catalog. Save pushes the copies back with WriteAll, has the engine save to a temporary file, and
 * renames that file over the project. NewObject sets either pcv_ (slideshow) or vcv_ (Flash) and
 * clears the other; which one is set decides which records and lists are read and written.
 */
#include "host/ProjectAccess.h"

#include <cctype>
#include <cerrno>
#include <fstream>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "host/FieldCatalog.h"
#include "platform/com/InprocServer.h"
#include "platform/fs/AtomicFile.h"
#include "platform/text/AnsiText.h"
#include "shared/ini/TypedText.h"
#include "somnex/EngineTools.h"
#include "somnex/Somnex.h"

namespace host {

namespace fs = std::filesystem;

namespace {

// Versions below this split picture lines at "|", but WriteProject labels the file "2.0": lines
// written in the same session would not read back, so such projects are not edited in place.
constexpr const char* kOldestEditableVersion = "1.4";

// The engine's defaults of a settings record, in the form the project object exchanges.
template <class Wire>
void Default(somnex::Record<Wire>& record) {
    // Fills the record's storage through Out() with the engine's default values.
    somnex::tools::Defaults(record.Out());
}

// The editor name written into new projects; Open also compares it to tell a Flash project apart.
const char* EditorOf(ProjectKind kind) {
    return kind == ProjectKind::Slideshow ? "Pictavio" : "Vectavio";
}

// Creates the slideshow or Flash object and sets the matching raw pointer, clearing the other. The
// pointer and the returned reference name the same object, so the pointer is usable only while
// that reference is held.
ComRef<IIniScrProject> NewObject(ProjectKind kind, IIniPCVScrProject*& pcv, IIniVCVScrProject*& vcv) {
    pcv = nullptr;
    vcv = nullptr;
    if (kind == ProjectKind::Slideshow) {
        pcv = static_cast<IIniPCVScrProject*>(
            CreateEngineObject(CLSID_IIniPCVScrProject, IID_IIniPCVScrProject));
        return ComRef<IIniScrProject>(pcv);
    }
    vcv = static_cast<IIniVCVScrProject*>(CreateEngineObject(CLSID_IIniVCVScrProject, IID_IIniVCVScrProject));
    return ComRef<IIniScrProject>(vcv);
}

std::string JsonString(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out += buf;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    return out + "\"";
}

// ForEachField picks one of these overloads by each field's type. Text fields print quoted and
// escaped; numbers and booleans print bare.
std::string ValueText(bool v) {
    return v ? "true" : "false";
}
std::string ValueText(int32_t v) {
    return std::to_string(v);
}
std::string ValueText(uint8_t v) {
    return std::to_string(v);
}
std::string ValueText(const char16_t* v) {
    return JsonString(Narrow(v));
}

// One JSON object, with a line per field in ForEachField's order. indent is the object's own
// indentation, and the fields go two spaces deeper.
template <class R>
std::string RecordJson(const R& r, const std::string& indent) {
    std::string out = "{";
    bool first = true;
    somnex::ForEachField(r, [&](const char* name, const auto& field) {
        out += first ? "\n" : ",\n";
        first = false;
        out += indent + "  " + JsonString(name) + ": " + ValueText(field);
    });
    return out + "\n" + indent + "}";
}

// The same fields as "name = value" lines for ToText; text values keep JSON quoting, so line
// breaks show as \n.
template <class R>
std::string RecordText(const R& r, const std::string& indent) {
    std::string out;
    somnex::ForEachField(r, [&](const char* name, const auto& field) {
        out += indent + name + " = " + ValueText(field) + "\n";
    });
    return out;
}

// An empty list prints as "[]" on one line; otherwise there is one item per line.
std::string ArrayJson(const std::vector<std::string>& items, const std::string& indent) {
    if (items.empty()) return "[]";
    std::string out = "[";
    for (size_t i = 0; i < items.size(); ++i)
        out += (i ? ",\n" : "\n") + indent + "  " + JsonString(items[i]);
    return out + "\n" + indent + "]";
}

// The new string is made before the old one is freed, so a failed conversion leaves the field as
// it was.
void Assign(BSTR& field, const std::string& text, const std::string&) {
    BSTR b = plat::AnsiToBstr(text);
    if (!b) throw std::bad_alloc();
    SysFreeString(field);
    field = b;
}

// Same letter-case-blind comparison as the field catalog's, used for record, field and key names
// here.
bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// The value as the field's kind takes it, into the field's type.
void AssignChecked(const FieldSpec&, bool& field, const std::string& text, const std::string& what) {
    // The overload is chosen by the target field's C++ type, which ForEachField hands over;
    // booleans need nothing from the spec.
    field = ParseBooleanValue(text, what);
}
void AssignChecked(const FieldSpec& desc, int32_t& field, const std::string& text, const std::string& what) {
    field = ParseNumberValue(desc, text, what);
}
void AssignChecked(const FieldSpec& desc, uint8_t& field, const std::string& text, const std::string& what) {
    // The range is checked before narrowing, so the cast keeps the value when the spec's range
    // lies within 0 to 255.
    field = static_cast<uint8_t>(ParseNumberValue(desc, text, what));
}
void AssignChecked(const FieldSpec& desc, BSTR& field, const std::string& text, const std::string& what) {
    // Fonts are parsed with the field's current text as a third argument; every other kind goes
    // through ParseTextValue. Caption and Readme then get CR LF line breaks, whatever breaks were
    // typed.
    std::string value = desc.Kind == FieldKind::Font ? somnex::ParseTypedFont(text, what, Narrow(field))
                                                     : ParseTextValue(desc, text, what);
    if (desc.Kind == FieldKind::Text && (SameName(desc.Field, "Caption") || SameName(desc.Field, "Readme")))
        value = CrLf(value);
    Assign(field, value, what);
}

// Sets the field of record r that `field` names; `record` is the catalog's record name.
// `label` names the field in messages; empty: what.FIELD.
template <class R>
void AssignField(R& r, const std::string& record, const std::string& field, const std::string& value,
                 const std::string& what, const std::string& label = "") {
    // An unknown field raises with the record's settable fields in table order, and a read-only
    // one is refused. Otherwise the record's members are walked to find the one whose name is the
    // catalog's spelling.
    const FieldSpec* desc = FindField(record, field);
    if (!desc) {
        std::string names;
        for (const FieldSpec& f : AllFields())
            if (record == f.Record && !f.ReadOnly) names += std::string(names.empty() ? "" : ", ") + f.Field;
        throw std::invalid_argument(what + " has no field '" + field + "' (fields: " + names + ")");
    }
    if (desc->ReadOnly) throw std::invalid_argument(what + "." + desc->Field + " cannot be changed");
    somnex::ForEachField(r, [&](const char* name, auto& target) {
        // Comparing exactly works because desc->Field holds the catalog's spelling, whatever case
        // the person typed.
        if (std::string_view(name) == desc->Field)
            AssignChecked(*desc, target, value, label.empty() ? what + "." + desc->Field : label);
    });
}

// "Image3" -> ("Image", 3); no index -> ("Image3", -1).
std::pair<std::string, int64_t> SplitEntry(const std::string& record) {
    // Counts the trailing digits. A name made only of digits, a name with no digits, or an index
    // longer than nine digits stays unsplit, which also keeps stoll in range. So "Image12" gives
    // ("Image", 12) and "Image" gives ("Image", -1).
    size_t digits = record.size();
    while (digits > 0 && std::isdigit(static_cast<unsigned char>(record[digits - 1]))) --digits;
    if (digits == record.size() || digits == 0 || record.size() - digits > 9) return {record, -1};
    return {record.substr(0, digits), std::stoll(record.substr(digits))};
}

// Callers pass only indexes of 0 or more. With count 3, list "Image" and index 5, it raises "there
// is no Image5: this project has 3 pictures (Image0 to Image2)".
void RequireEntry(int64_t index, size_t count, const std::string& list, const char* what) {
    if (index < static_cast<int64_t>(count)) return;
    std::string have = count == 0 ? std::string("no ") + what
                                  : std::to_string(count) + " " + what + " (" + list + "0 to " + list +
                                        std::to_string(count - 1) + ")";
    throw std::invalid_argument("there is no " + list + std::to_string(index) + ": this project has " + have);
}

} // namespace

// The registered class is tried first. Only a class-not-registered result falls back to the engine
// library beside the executable and its class factory; any other failure raises with the
// platform's last creation error. The factory is released whether or not the creation succeeded.
// The returned pointer carries the reference the caller must take over.
void* CreateEngineObject(const CLSID& clsid, const IID& iid) {
    void* object = nullptr;
    HRESULT hr = plat::CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, iid, &object);
    if (SUCCEEDED(hr) && object) return object;
    if (hr != REGDB_E_CLASSNOTREG) throw std::runtime_error(plat::LastCreateError());
    // Not registered: the library this host was built with.
    plat::InprocServer server = plat::LoadInprocServer(ExecutableFolder() + "libsomnex.so");
    IClassFactory* factory = nullptr;
    hr = server.GetClassObject(clsid, IID_IClassFactory, reinterpret_cast<void**>(&factory));
    if (FAILED(hr) || !factory) throw std::runtime_error("the engine library has no factory for this class");
    hr = factory->CreateInstance(nullptr, iid, &object);
    factory->Release();
    if (FAILED(hr) || !object) throw std::runtime_error("the engine library could not create the object");
    return object;
}

// Only section headers are looked at, in any letter case. A [Flashs] or [FlashSetting] section
// anywhere makes it Flash. Everything else, including a file that cannot be opened, counts as a
// slideshow.
ProjectKind KindOfProjectFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    for (std::string line; std::getline(in, line);) {
        size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] != '[') continue;
        size_t end = line.find(']', start);
        if (end == std::string::npos) continue;
        std::string section = line.substr(start + 1, end - start - 1);
        for (char& c : section) c = char(std::tolower(static_cast<unsigned char>(c)));
        if (section == "flashs" || section == "flashsetting") return ProjectKind::Flash;
    }
    return ProjectKind::Slideshow;
}

std::u16string Wide(const std::string& text) {
    return plat::AnsiToWide(text);
}

std::string Narrow(const char16_t* text) {
    return plat::BstrToAnsi(text);
}

// Relative paths resolve against the current folder at call time, not the start folder;
// is_regular_file follows links.
std::string ExistingFile(const std::string& path) {
    std::error_code ec;
    fs::path full = fs::absolute(path, ec).lexically_normal();
    if (ec || !fs::is_regular_file(full, ec))
        throw std::invalid_argument("'" + path + "' is not an existing file");
    return full.string();
}

// CR LF, a lone LF and a lone CR each become one CR LF, so text already in CR LF form passes
// unchanged: "a\nb\r\nc\rd" gives "a\r\nb\r\nc\r\nd".
std::string CrLf(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            out += "\r\n";
            ++i;
        } else if (text[i] == '\n' || text[i] == '\r') {
            out += "\r\n";
        } else {
            out += text[i];
        }
    }
    return out;
}

HostProject::HostProject(ProjectKind kind) : kind_(kind) {}

// Reads at most the first 4096 bytes. That is enough to refuse an empty file, or UTF-16 text,
// recognised by a byte-order mark or a zero in the first two bytes. The whole file is then
// searched for a [FileInfo] header. "" means the file looks like a project. The permission message
// relies on the errno that access sets.
std::string NotAProjectReason(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return ::access(path.c_str(), R_OK) != 0 && errno == EACCES ? "permission denied" : "cannot be read";
    std::string head(4096, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<size_t>(in.gcount()));
    if (head.empty()) return "is empty, not a screensaver project";
    if (head.rfind("\xFF\xFE", 0) == 0 || head.rfind("\xFE\xFF", 0) == 0 ||
        (head.size() > 1 && (head[0] == '\0' || head[1] == '\0')))
        return "is UTF-16 text, not a screensaver project (projects are 8-bit INI files)";
    return LineOfKey(path, "FileInfo", "") > 0
               ? ""
               : "is not a screensaver project (it has no [FileInfo] section)";
}

// Returns the 1-based line of a key within a section, or of the section header when the key is
// empty, and 0 when there is none. Names compare in any letter case. A CR left by CR LF line ends
// is dropped, and so are spaces before '='. inSection is reset at every header, so a later section
// of the same name is searched too.
int LineOfKey(const std::string& path, const std::string& section, const std::string& key) {
    std::ifstream in(path, std::ios::binary);
    bool inSection = false;
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos) continue;
        if (line[start] == '[') {
            size_t end = line.find(']', start);
            inSection =
                end != std::string::npos && SameName(line.substr(start + 1, end - start - 1), section);
            // An empty key asks for the section itself.
            if (inSection && key.empty()) return number;
            continue;
        }
        size_t eq = line.find('=');
        if (!inSection || key.empty() || eq == std::string::npos) continue;
        std::string name = line.substr(start, eq - start);
        name.erase(name.find_last_not_of(" \t") + 1);
        if (SameName(name, key)) return number;
    }
    return 0;
}

std::string HostProject::EntryPlace(const char* section, const std::string& key) const {
    int line = LineOfKey(path_, section, key);
    return key + (line > 0 ? " (line " + std::to_string(line) + ")" : " (no line for it in the file)");
}

// Order matters. First come the path checks and a content sniff. Next, a probe object learns
// whether the file is marked as a project, and a slideshow object opens it. If the editor name or
// a movie section says Flash, that object is closed and a Flash object reopens the file. ReadAll
// then copies everything out; tolerant decides whether an unreadable list entry raises or is
// noted.
std::unique_ptr<HostProject> HostProject::Open(const std::string& path, bool tolerant) {
    std::error_code ec;
    fs::path full = fs::absolute(path, ec).lexically_normal();
    if (ec || !fs::exists(full, ec)) throw std::invalid_argument("'" + path + "' does not exist");
    if (!fs::is_regular_file(full, ec)) throw std::invalid_argument("'" + path + "' is not a file");
    if (std::string why = NotAProjectReason(full.string()); !why.empty())
        throw std::invalid_argument("'" + path + "' " + why);
    std::u16string name = Wide(full.string());

    // A slideshow object accepts every project, and any file without a version as an old one;
    // a file counts when it is marked as a project or really names an old version.
    ComRef<IIniScrProject> probe(
        static_cast<IIniScrProject*>(CreateEngineObject(CLSID_IIniScrProject, IID_IIniScrProject)));
    bool marked = probe->IsProjectFile(name.c_str());
    auto project = std::make_unique<HostProject>(ProjectKind::Slideshow);
    project->path_ = full.string();
    project->object_ = NewObject(ProjectKind::Slideshow, project->pcv_, project->vcv_);
    const std::string notProject = "'" + path + "' is not a screensaver project";
    if (!project->object_->IsProjectFile(name.c_str())) throw std::invalid_argument(notProject);
    if (!project->object_->OpenProject(name.c_str()))
        throw std::runtime_error("'" + path + "' could not be opened (its folder must be writable)");
    project->object_->GetFileInfo(project->FileInfo.Out());
    // A file without the project mark is accepted only as an old version. Version is compared as
    // text, so anything sorting at or after "2.0" is refused.
    if (!marked && Narrow(project->FileInfo->Version) >= "2.0") throw std::invalid_argument(notProject);
    // Editors other than ours name themselves differently; a movie list tells as well.
    if (Narrow(project->FileInfo->EditorName) == EditorOf(ProjectKind::Flash) ||
        KindOfProjectFile(full.string()) == ProjectKind::Flash) {
        project->object_->CloseProject();
        project->kind_ = ProjectKind::Flash;
        project->object_ = NewObject(ProjectKind::Flash, project->pcv_, project->vcv_);
        if (!project->object_->OpenProject(name.c_str()))
            throw std::runtime_error("'" + path + "' could not be opened as a Flash project");
    }
    project->ReadAll(tolerant);
    return project;
}

// Refuses an existing path or a missing folder, then builds the file through a new engine object.
// The engine object gets editor info, defaults for every settings record, the size mode and the
// optional name and author, before it writes and closes. On any exception the file is removed,
// ignoring a failed removal, and the exception is rethrown.
void HostProject::Create(ProjectKind kind, const std::string& path, const std::string* name,
                         const std::string* author, bool enlarge) {
    std::error_code ec;
    fs::path full = fs::absolute(path, ec).lexically_normal();
    if (ec) throw std::invalid_argument("'" + path + "' is not a usable path");
    if (fs::exists(full, ec)) throw std::invalid_argument("'" + path + "' already exists");
    if (!fs::is_directory(full.parent_path(), ec))
        throw std::invalid_argument("the folder of '" + path + "' does not exist");

    HostProject project(kind);
    project.path_ = full.string();
    project.object_ = NewObject(kind, project.pcv_, project.vcv_);
    try {
        project.object_->NewProject(Wide(project.path_).c_str());
        project.object_->SetEditorInfo(Wide(EditorOf(kind)).c_str(), u"2.0");
        project.object_->GetFileInfo(project.FileInfo.Out());
        project.object_->GetScrInfo(project.ScrInfo.Out());
        project.SetDefaults();
        // The file format's default keeps every picture at its own size, which crops photos.
        project.ImageSetting->SizeMode = enlarge ? 3 : 0;
        if (name) Assign(project.ScrInfo->Name, *name, "--name");
        if (author) Assign(project.ScrInfo->Author, *author, "--author");
        project.WriteAll();
        project.object_->CloseProject();
    } catch (...) {
        fs::remove(full, ec);
        throw;
    }
}

// FileInfo and ScrInfo are not touched here; Create reads them from the engine before calling
// this.
void HostProject::SetDefaults() {
    // What the file format reads for a missing key, so a new project plays as a default one.
    Default(ControlSetting);
    Default(InterfaceSetting);
    Default(InternetBanner);
    Default(PlayerLogo);
    Default(SplashScreen);
    Default(ImageSetting);
    Default(MusicSetting);
    Default(Background);
    Default(Effect);
    Default(BuildSetting);
    Default(FlashSetting);
}

// Reads the records shared by both kinds through the base interface, then either the slideshow
// records and lists through pcv_ or the movie setting and list through vcv_. An entry that fails
// to read keeps an empty record in its slot, so indexes still match the file. A tolerant read
// notes the problem in ReadProblems, which later blocks Save.
void HostProject::ReadAll(bool tolerant) {
    // One entry that cannot be read: where it is and why, raised or noted.
    auto unreadable = [&](const char* section, const char* list, const std::string& key,
                          const std::exception& e) {
        std::string where = EntryPlace(section, key);
        if (!tolerant)
            throw std::runtime_error("'" + path_ + "': " + where + " of the " + list + ": " + e.what());
        ReadProblems.emplace_back(where, e.what());
    };
    IIniScrProject* o = object_.Get();
    o->GetFileInfo(FileInfo.Out());
    o->GetScrInfo(ScrInfo.Out());
    o->GetControlSetting(ControlSetting.Out());
    o->GetInterfaceSetting(InterfaceSetting.Out());
    o->GetInternetBanner(InternetBanner.Out());
    o->GetPlayerLogo(PlayerLogo.Out());
    if (pcv_) {
        pcv_->GetSplashScreen(SplashScreen.Out());
        pcv_->GetImageSetting(ImageSetting.Out());
        pcv_->GetMusicSetting(MusicSetting.Out());
        pcv_->GetBackground(Background.Out());
        pcv_->GetEffect(Effect.Out());
        pcv_->GetBuildSetting(BuildSetting.Out());
        for (int32_t i = 0, n = pcv_->GetImageCount(); i < n; ++i) {
            Images.emplace_back();
            try {
                pcv_->GetImage(i, Images.back().Out());
            } catch (const std::exception& e) {
                unreadable("Images", "picture list", "Image" + std::to_string(i), e);
            }
        }
        for (int32_t i = 0, n = pcv_->GetMusicCount(); i < n; ++i) {
            // Adopt takes over the returned string, so it is freed after narrowing.
            somnex::BStr music = somnex::BStr::Adopt(pcv_->GetMusic(i));
            Music.push_back(Narrow(music.Get()));
        }
    } else {
        vcv_->GetFlashSetting(FlashSetting.Out());
        for (int32_t i = 0, n = vcv_->GetFlashCount(); i < n; ++i) {
            Movies.emplace_back();
            try {
                vcv_->GetFlash(i, Movies.back().Flash.Out());
            } catch (const std::exception& e) {
                unreadable("Flashs", "movie list", "Flash" + std::to_string(i), e);
            }
            // Attachments are read even when the movie's own record could not be.
            somnex::Record<TStrArray> files;
            vcv_->GetAttachments(i, files.Out());
            for (int32_t k = 0; k < files->Count; ++k)
                Movies.back().Attachments.push_back(Narrow(files->Items[k]));
        }
    }
}

// Records are set on the object first, then WriteProject writes them. Only after that are the
// slideshow lists set entry by entry and then given their counts, because WriteProject clears
// those lists.
void HostProject::WriteAll() {
    IIniScrProject* o = object_.Get();
    o->SetEditorInfo(FileInfo->EditorName, FileInfo->EditorVersion);
    o->SetScrInfo(ScrInfo.Out());
    o->SetControlSetting(ControlSetting.Out());
    o->SetInterfaceSetting(InterfaceSetting.Out());
    o->SetInternetBanner(InternetBanner.Out());
    o->SetPlayerLogo(PlayerLogo.Out());
    if (pcv_) {
        pcv_->SetSplashScreen(SplashScreen.Out());
        pcv_->SetImageSetting(ImageSetting.Out());
        pcv_->SetMusicSetting(MusicSetting.Out());
        pcv_->SetBackground(Background.Out());
        pcv_->SetEffect(Effect.Out());
        pcv_->SetBuildSetting(BuildSetting.Out());
    } else {
        vcv_->SetFlashSetting(FlashSetting.Out());
    }
    // WriteProject erases the slideshow lists: they are written afresh after it.
    if (!o->WriteProject()) throw std::runtime_error("the project's settings could not be written");
    if (pcv_) {
        for (size_t i = 0; i < Images.size(); ++i) pcv_->SetImage(static_cast<int32_t>(i), Images[i].Out());
        pcv_->SetImageCount(static_cast<int32_t>(Images.size()));
        for (size_t i = 0; i < Music.size(); ++i)
            pcv_->SetMusic(static_cast<int32_t>(i), Wide(Music[i]).c_str());
        pcv_->SetMusicCount(static_cast<int32_t>(Music.size()));
    } else {
        // The old count is read before any change, so slots past the new end can have their
        // attachments cleared.
        int32_t before = vcv_->GetFlashCount();
        for (size_t i = 0; i < Movies.size(); ++i) {
            auto index = static_cast<int32_t>(i);
            vcv_->SetFlash(index, Movies[i].Flash.Out());
            std::vector<std::u16string> wide;
            std::vector<BSTR> items;
            for (const std::string& a : Movies[i].Attachments) wide.push_back(Wide(a));
            // wide is complete before any pointer into it is taken, so no reallocation can move
            // the strings items points at.
            for (std::u16string& w : wide) items.push_back(w.data());
            TStrArray files{static_cast<int32_t>(items.size()), items.empty() ? nullptr : items.data()};
            vcv_->SetAttachments(index, &files);
        }
        // Movies removed from the end keep no attachments for a movie added there later.
        TStrArray none{0, nullptr};
        for (auto i = static_cast<int32_t>(Movies.size()); i < before; ++i) vcv_->SetAttachments(i, &none);
        vcv_->SetFlashCount(static_cast<int32_t>(Movies.size()));
    }
}

// Refuses a project with noted read problems, and a version below 1.4 (compared as text). WriteAll
// runs before the replacement, so the object holds the current copies when it saves.
void HostProject::Save() {
    // A tolerant read left unreadable entries empty; writing them back would lose their lines.
    if (!ReadProblems.empty()) throw std::logic_error("a project read with problems is not saved");
    std::string version = Narrow(FileInfo->Version);
    if (version < kOldestEditableVersion)
        throw std::runtime_error("'" + path_ + "' is a version " + version +
                                 " project; projects older than 1.4 are not edited in place");
    // SaveProject never overwrites, so it saves to a fresh temporary file that then replaces the
    // project in one rename. Closing lets the next writer in, so it comes after the replacement.
    WriteAll();
    std::string error;
    bool saved = plat::ReplaceFileByName(
        path_,
        [&](const std::string& temp) {
            // The engine writes to the temporary path; success is judged by the file existing
            // afterwards.
            object_->SaveProject(Wide(temp).c_str());
            std::error_code ec;
            if (!fs::is_regular_file(temp, ec)) throw std::runtime_error("the project could not be saved");
            return true;
        },
        &error);
    // Closed whether or not the replacement succeeded, and before any error about it is raised.
    object_->CloseProject();
    if (!saved) throw std::runtime_error("cannot save '" + path_ + "': " + error);
}

void SetImageField(TImageRec& entry, const std::string& field, const std::string& value,
                   const std::string& what) {
    // The caller's what is passed as the label too, so messages name the field exactly as given
    // instead of what.FIELD.
    AssignField(entry, "Image", field, value, what, what);
}

void SetField(HostProject& project, const std::string& assignment) {
    // Uses the first '.' and the first '=', and the dot must come before '='. The value may
    // therefore hold dots and '=': "Image3.Caption=a=b" sets Caption to "a=b".
    size_t eq = assignment.find('=');
    size_t dot = assignment.find('.');
    if (eq == std::string::npos || dot == std::string::npos || dot > eq)
        throw std::invalid_argument("'" + assignment + "' is not of the form RECORD.FIELD=VALUE");
    std::string record = assignment.substr(0, dot);
    std::string field = assignment.substr(dot + 1, eq - dot - 1);
    std::string value = assignment.substr(eq + 1);

    auto [list, index] = SplitEntry(record);
    bool slideshow = project.Kind() == ProjectKind::Slideshow;
    // ImageN and MusicN apply only to slideshows and FlashN only to Flash projects; the list name
    // matches in any letter case.
    if (index >= 0 && SameName(list, "Image") && slideshow) {
        RequireEntry(index, project.Images.size(), "Image", "pictures");
        AssignField(*project.Images[index], "Image", field, value, record);
        return;
    }
    if (index >= 0 && SameName(list, "Music") && slideshow) {
        RequireEntry(index, project.Music.size(), "Music", "music files");
        // A music entry is only a file name, and FileName is the Music record's one field. The
        // path is resolved and checked like any file value, and empty is refused.
        const FieldSpec* desc = FindField("Music", field);
        if (!desc) throw std::invalid_argument(record + " has no field '" + field + "' (fields: FileName)");
        project.Music[index] = ParseTextValue(*desc, value, record + ".FileName");
        if (project.Music[index].empty()) throw std::invalid_argument(record + ".FileName cannot be empty");
        return;
    }
    if (index >= 0 && SameName(list, "Flash") && !slideshow) {
        RequireEntry(index, project.Movies.size(), "Flash", "movies");
        AssignField(*project.Movies[index].Flash, "Flash", field, value, record);
        return;
    }

    // Everything else is a settings record, matched by its canonical name among the records this
    // project's ForEachRecord visits.
    std::string canonical = CanonicalRecord(record);
    bool recordFound = false;
    project.ForEachRecord([&](const char* name, auto& r) {
        if (canonical != name) return;
        recordFound = true;
        AssignField(r, canonical, field, value, canonical);
    });
    // Also reached for a record the catalog knows but this project kind lacks. The message lists
    // this project's records plus the list forms.
    if (!recordFound) {
        std::string names;
        project.ForEachRecord(
            [&](const char* name, auto&) { names += std::string(names.empty() ? "" : ", ") + name; });
        names += slideshow ? ", ImageN, MusicN" : ", FlashN";
        throw std::invalid_argument("this project has no record '" + record + "' (records: " + names + ")");
    }
}

// Kind and path come first, then every record ForEachRecord visits, then the lists of the
// project's kind. Movies show name, file name and attachments only, and an empty list closes on
// the line it opens.
std::string ToJson(HostProject& project) {
    std::string out = "{\n  \"Kind\": ";
    out += project.Kind() == ProjectKind::Slideshow ? "\"slideshow\"" : "\"flash\"";
    out += ",\n  \"FileName\": " + JsonString(project.Path());
    project.ForEachRecord(
        [&](const char* name, auto& r) { out += ",\n  " + JsonString(name) + ": " + RecordJson(r, "  "); });
    if (project.Kind() == ProjectKind::Slideshow) {
        out += ",\n  \"Images\": [";
        for (size_t i = 0; i < project.Images.size(); ++i)
            out += (i ? ",\n    " : "\n    ") + RecordJson(*project.Images[i], "    ");
        out += project.Images.empty() ? "]" : "\n  ]";
        out += ",\n  \"Music\": " + ArrayJson(project.Music, "  ");
    } else {
        out += ",\n  \"Movies\": [";
        for (size_t i = 0; i < project.Movies.size(); ++i) {
            const Movie& m = project.Movies[i];
            out += std::string(i ? ",\n" : "\n") + "    {\n      \"Name\": " + ValueText(m.Flash->Name) +
                   ",\n      \"FileName\": " + ValueText(m.Flash->FileName) +
                   ",\n      \"Attachments\": " + ArrayJson(m.Attachments, "      ") + "\n    }";
        }
        out += project.Movies.empty() ? "]" : "\n  ]";
    }
    return out + "\n}\n";
}

// Same content as sections of "name = value" lines; list values are JSON-quoted, so line breaks
// and quotes stay visible.
std::string ToText(HostProject& project) {
    std::string out = "Project " + project.Path() + " (" +
                      (project.Kind() == ProjectKind::Slideshow ? "slideshow" : "flash") + ")\n";
    project.ForEachRecord(
        [&](const char* name, auto& r) { out += std::string("\n[") + name + "]\n" + RecordText(r, "  "); });
    if (project.Kind() == ProjectKind::Slideshow) {
        out += "\n[Images] " + std::to_string(project.Images.size()) + "\n";
        for (size_t i = 0; i < project.Images.size(); ++i)
            out += "  Image" + std::to_string(i) + "\n" + RecordText(*project.Images[i], "    ");
        out += "\n[Music] " + std::to_string(project.Music.size()) + "\n";
        for (size_t i = 0; i < project.Music.size(); ++i)
            out += "  Music" + std::to_string(i) + " = " + JsonString(project.Music[i]) + "\n";
    } else {
        out += "\n[Movies] " + std::to_string(project.Movies.size()) + "\n";
        for (size_t i = 0; i < project.Movies.size(); ++i) {
            const Movie& m = project.Movies[i];
            out += "  Flash" + std::to_string(i) + "\n" + RecordText(*m.Flash, "    ");
            for (const std::string& a : m.Attachments) out += "    Attachment = " + JsonString(a) + "\n";
        }
    }
    return out;
}

} // namespace host
