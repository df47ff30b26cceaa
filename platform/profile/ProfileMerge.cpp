#include "platform/profile/ProfileDocument.h"

#include "platform/text/TextCodec.h"

#include <optional>

namespace plat {
namespace {

constexpr size_t kReadLimit = 2047; // what a plain read of the platform returns at most
constexpr char kListSeparator = '\x15';

std::string Lower(std::string_view s) {
    std::string r(s);
    for (char& c : r)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return r;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

// A read ends at a NUL, as the platform's reads into a character buffer do.
std::string_view UpToNul(std::string_view v) {
    return v.substr(0, v.find('\0'));
}

bool SameText(std::string_view a, std::string_view b) {
    return a == b || AnsiToWide(a) == AnsiToWide(b);
}

// True when a value written as `edited` is what a reader got from `base`: the same text in either
// code set, or the start of a longer line that a read cut off.
bool ReadsAlike(std::string_view base, std::string_view edited) {
    base = UpToNul(base);
    edited = UpToNul(edited);
    if (SameText(base, edited)) return true;
    return base.size() > kReadLimit && SameText(CutBytes(base, kReadLimit), edited);
}

std::vector<std::string_view> Fields(std::string_view v) {
    std::vector<std::string_view> fields;
    for (size_t at; (at = v.find(kListSeparator)) != std::string_view::npos; v.remove_prefix(at + 1))
        fields.push_back(v.substr(0, at));
    fields.push_back(v);
    return fields;
}

// The value to store for a key whose base and edited values differ: a list line of as many fields
// keeps every base field that reads like its edited one; anything else is the edited value.
std::string MergedValue(std::string_view base, std::string_view edited) {
    std::vector<std::string_view> b = Fields(base), e = Fields(edited);
    if (b.size() < 2 || b.size() != e.size()) return std::string(edited);
    std::string out;
    for (size_t i = 0; i < e.size(); ++i) {
        if (i) out += kListSeparator;
        out += ReadsAlike(b[i], e[i]) ? b[i] : e[i];
    }
    return out;
}

} // namespace

std::string KeepReadAlike(std::string_view previous, std::string_view value) {
    return ReadsAlike(previous, value) ? std::string(previous) : MergedValue(previous, value);
}

namespace {

// "key = " of a key line: everything before its value.
std::string_view KeyPart(std::string_view line) {
    size_t p = line.find('=') + 1;
    while (p < line.size() && IsBlank(line[p])) ++p;
    return line.substr(0, p);
}

} // namespace

void ProfileDocument::MergeFrom(const ProfileDocument& edited) {
    const size_t n = lines_.size();
    std::vector<std::optional<std::string>> replaced(n);
    std::vector<bool> dropped(n);
    std::vector<std::vector<std::string>> insertedBefore(n + 1);

    for (size_t si = 0; si < sections_.size(); ++si) {
        const Section& base = sections_[si];
        if (FindSection(base.name) != &base) continue; // a later namesake nobody reads
        const Section* now = edited.FindSection(base.name);
        if (!now) {
            // Erased: every namesake goes too, or the next one would be read in its place.
            const std::string lower = Lower(base.name);
            for (const Section& s : sections_)
                if (Lower(s.name) == lower)
                    for (size_t i = s.header; i < s.end; ++i) dropped[i] = true;
            continue;
        }
        for (const auto& [key, line] : base.keys) {
            auto it = now->keys.find(key);
            if (it == now->keys.end()) {
                for (size_t l : base.keyLines) {
                    std::string_view name;
                    if (KeyOf(lines_[l].text, name) && Lower(name) == key) dropped[l] = true;
                }
                continue;
            }
            std::string_view was = ValueOf(lines_[line].text);
            std::string_view is = ValueOf(edited.lines_[it->second].text);
            if (ReadsAlike(was, is)) continue;
            replaced[line] = std::string(KeyPart(lines_[line].text)) + KeepReadAlike(was, is);
        }
        for (size_t l : now->keyLines) {
            std::string_view name;
            KeyOf(edited.lines_[l].text, name);
            const std::string key = Lower(name);
            if (now->keys.at(key) == l && !base.keys.count(key))
                insertedBefore[base.contentEnd].push_back(edited.lines_[l].text);
        }
    }
    std::vector<std::string> appended;
    for (const Section& s : edited.sections_) {
        if (edited.FindSection(s.name) != &s || FindSection(s.name)) continue;
        for (size_t l = s.header; l < s.contentEnd; ++l) appended.push_back(edited.lines_[l].text);
    }

    const std::string_view newLine = NewLine();
    std::vector<Line> out;
    out.reserve(n + appended.size());
    for (size_t i = 0; i <= n; ++i) {
        for (std::string& text : insertedBefore[i]) out.push_back({std::move(text), newLine});
        if (i < n && !dropped[i])
            out.push_back({replaced[i] ? std::move(*replaced[i]) : lines_[i].text, lines_[i].end});
    }
    for (std::string& text : appended) out.push_back({std::move(text), newLine});
    for (size_t i = 0; i + 1 < out.size(); ++i)
        if (out[i].end.empty()) out[i].end = newLine;
    lines_ = std::move(out);
    Reindex();
}

} // namespace plat
