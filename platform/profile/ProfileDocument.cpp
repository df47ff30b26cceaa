/*
 * Holds profile text as lines that keep their own line ends and indexes them into sections with a
 * header, an extent, key lines and a first-wins key map. Lookups and edits go through that index,
 * and any edit that shifts line positions calls Reindex, while appends at the end index only the
 * new lines with IndexLine. Write reports Append with the exact bytes added when the text only
 * grew at its end, Rewrite for any other change, and None when nothing changed. Names match after
 * trimming blanks and lower-casing ASCII letters.
 */
#include "platform/profile/ProfileDocument.h"

namespace plat {
namespace {

// CR and LF are not blanks: Parse has already split them off as line ends.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// Only ASCII letters fold, so bytes above 127 must match exactly.
std::string Lower(std::string_view s) {
    std::string r(s);
    for (char& c : r)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return r;
}

// "[Name]" gives Name; a header without "]" runs to the end of the line.
bool HeaderName(std::string_view line, std::string_view& name) {
    // Blanks before "[" still make a header; for "[Name" find gives npos and substr takes the
    // rest.
    line = Trim(line);
    if (line.empty() || line[0] != '[') return false;
    line.remove_prefix(1);
    size_t close = line.find(']');
    name = Trim(line.substr(0, close));
    return true;
}

std::string_view RawValue(std::string_view line) {
    // Callers pass only key lines, which hold an "=", so find + 1 lands just past it.
    return Trim(line.substr(line.find('=') + 1));
}

} // namespace

// A key line is "key=value" outside comments; the key is split off at the first "=".
bool ProfileDocument::KeyOf(std::string_view line, std::string_view& key) {
    line = Trim(line);
    // A line opening with ";" is a comment even when it holds an "="; "=x" has an empty key and is
    // no key line either.
    if (line.empty() || line[0] == ';') return false;
    size_t eq = line.find('=');
    if (eq == std::string_view::npos) return false;
    key = Trim(line.substr(0, eq));
    return !key.empty();
}

void ProfileDocument::Parse(std::string_view bytes) {
    lines_.clear();
    size_t start = 0;
    // CR, LF or CRLF each end a line; CRLF consumes both bytes. Example: "a\r\nb\n" gives "a"
    // ending "\r\n" and "b" ending "\n".
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\r' && bytes[i] != '\n') continue;
        std::string_view end = bytes[i] == '\n' ? "\n" : "\r";
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
            end = "\r\n";
            ++i;
        }
        // i is at the end's last byte, so the text runs from start to i + 1 minus the end's
        // length.
        lines_.push_back({std::string(bytes.substr(start, i + 1 - end.size() - start)), end});
        start = i + 1;
    }
    // Trailing text without a line end keeps an empty end, so Serialize gives back the same bytes.
    if (start < bytes.size()) lines_.push_back({std::string(bytes.substr(start)), {}});
    Reindex();
}

std::string ProfileDocument::Serialize() const {
    size_t total = 0;
    // Two bytes per line is the longest end, so the reserve covers every line.
    for (const auto& l : lines_) total += l.text.size() + 2;
    std::string out;
    out.reserve(total);
    for (const auto& l : lines_) {
        out += l.text;
        out += l.end;
    }
    return out;
}

std::string_view ProfileDocument::NewLine() const {
    for (const auto& l : lines_)
        if (!l.end.empty()) return l.end;
    return "\r\n";
}

std::string_view ProfileDocument::ValueOf(std::string_view line) {
    std::string_view v = RawValue(line);
    // Only a matching pair is stripped: "'a'" gives a, "\"a'" stays whole, and a lone quote is too
    // short to strip.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    return v;
}

void ProfileDocument::Reindex() {
    sections_.clear();
    sectionIndex_.clear();
    // Rebuilt from scratch because IndexLine only extends the last section.
    for (size_t i = 0; i < lines_.size(); ++i) IndexLine(i);
}

// Indexes line i, which must follow every line indexed so far.
void ProfileDocument::IndexLine(size_t i) {
    const std::string& line = lines_[i].text;
    std::string_view name;
    if (HeaderName(line, name)) {
        Section s;
        s.name = std::string(name);
        s.header = i;
        s.end = s.contentEnd = i + 1;
        // emplace keeps the first section of a repeated name, so lookups reach only that one.
        sectionIndex_.emplace(Lower(name), sections_.size());
        sections_.push_back(std::move(s));
        return;
    }
    // Lines before the first header belong to no section, and keys there are never found.
    if (sections_.empty()) return;
    Section& s = sections_.back();
    s.end = i + 1;
    // Blank lines extend end but not contentEnd, so Write inserts new keys before trailing blanks.
    if (!Trim(line).empty()) s.contentEnd = i + 1;
    std::string_view key;
    if (KeyOf(line, key)) {
        s.keyLines.push_back(i);
        // The first line of a repeated key wins the map; keyLines still lists every one.
        s.keys.emplace(Lower(key), i);
    }
}

const ProfileDocument::Section* ProfileDocument::FindSection(std::string_view name) const {
    auto it = sectionIndex_.find(Lower(Trim(name)));
    return it == sectionIndex_.end() ? nullptr : &sections_[it->second];
}

bool ProfileDocument::Find(std::string_view section, std::string_view key, std::string& value) const {
    const Section* s = FindSection(section);
    if (!s) return false;
    auto it = s->keys.find(Lower(Trim(key)));
    if (it == s->keys.end()) return false;
    value.assign(ValueOf(lines_[it->second].text));
    return true;
}

std::vector<std::string_view> ProfileDocument::Keys(std::string_view section) const {
    std::vector<std::string_view> keys;
    if (const Section* s = FindSection(section)) {
        for (size_t line : s->keyLines) {
            std::string_view key;
            KeyOf(lines_[line].text, key);
            keys.push_back(key);
        }
    }
    return keys;
}

std::vector<std::string_view> ProfileDocument::Sections() const {
    std::vector<std::string_view> names;
    for (const auto& s : sections_) names.emplace_back(s.name);
    return names;
}

ProfileDocument::Change ProfileDocument::Write(std::string_view section, std::string_view key,
                                               std::string_view value, std::string& appended) {
    section = Trim(section);
    key = Trim(key);
    value = Trim(value);
    const Section* found = FindSection(section);
    if (found) {
        auto it = found->keys.find(Lower(key));
        if (it != found->keys.end()) {
            std::string& line = lines_[it->second].text;
            // Example: the line "k = v" and value "v" give None and nothing is written.
            if (RawValue(line) == value) return Change::None;
            std::string_view spelling;
            KeyOf(line, spelling);
            // Keeps the file's spelling of the key and the line's end, but drops the blanks around
            // "=".
            line = std::string(spelling) + "=" + std::string(value);
            return Change::Rewrite; // same line, same keys: the index stands
        }
    }
    std::string keyLine = std::string(key) + "=" + std::string(value);
    const std::string_view newLine = NewLine();
    // Any line after the section's last non-blank line, even a trailing blank, means the key must
    // be inserted mid-file, which shifts positions and needs a full reindex.
    if (found && found->contentEnd != lines_.size()) {
        lines_.insert(lines_.begin() + std::ptrdiff_t(found->contentEnd), {std::move(keyLine), newLine});
        Reindex();
        return Change::Rewrite;
    }
    appended.clear();
    // A last line without an end gets one first, and those bytes lead the append so the file
    // matches the document.
    if (!lines_.empty() && lines_.back().end.empty()) {
        lines_.back().end = newLine;
        appended = newLine;
    }
    if (!found) {
        lines_.push_back({"[" + std::string(section) + "]", newLine});
        appended += lines_.back().text;
        appended += newLine;
        IndexLine(lines_.size() - 1);
    }
    appended += keyLine;
    appended += newLine;
    lines_.push_back({std::move(keyLine), newLine});
    // IndexLine is enough here, since every new line follows all indexed ones.
    IndexLine(lines_.size() - 1);
    return Change::Append;
}

ProfileDocument::Change ProfileDocument::DeleteKey(std::string_view section, std::string_view key) {
    const Section* s = FindSection(section);
    if (!s) return Change::None;
    auto it = s->keys.find(Lower(Trim(key)));
    if (it == s->keys.end()) return Change::None;
    // Only the first line of that key goes; after Reindex a later duplicate becomes the key's
    // line.
    lines_.erase(lines_.begin() + std::ptrdiff_t(it->second));
    Reindex();
    return Change::Rewrite;
}

ProfileDocument::Change ProfileDocument::EraseSection(std::string_view section) {
    // Every section of that name goes, so the name no longer exists at all afterwards.
    std::string lower = Lower(Trim(section));
    bool erased = false;
    // Going from the last section back, an erased range never shifts the header and end of
    // sections still to visit.
    for (size_t i = sections_.size(); i-- > 0;) {
        if (Lower(sections_[i].name) != lower) continue;
        lines_.erase(lines_.begin() + std::ptrdiff_t(sections_[i].header),
                     lines_.begin() + std::ptrdiff_t(sections_[i].end));
        erased = true;
    }
    if (!erased) return Change::None;
    Reindex();
    return Change::Rewrite;
}

} // namespace plat
