#pragma once
// A private folder for intermediate files, named PREFIX-PID-XXXXXX so that the next run can
// remove it when this process was killed before it could (RemoveStaleTempFolders).
#include <string>

namespace plat {

class TempFolder {
public:
    TempFolder() = default;
    // Makes the folder in parent (the system's temporary folder when empty); false on failure.
    bool Create(const std::string& parent, const std::string& prefix);
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    // Empty until created; no trailing separator.
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

// The system's temporary folder ($TMPDIR or /tmp).
std::string SystemTempFolder();

// Removes the folders PREFIX-PID-XXXXXX in parent whose process is gone, with what they hold.
void RemoveStaleTempFolders(const std::string& parent, const std::string& prefix);

} // namespace plat
