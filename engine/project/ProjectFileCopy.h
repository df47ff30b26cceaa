#pragma once
// Whole-file copies and writes of project files and their working copies.
#include <string>

namespace somnex {

/// Copies source onto target through a temporary file in target's folder, so target is either
/// untouched or complete. Without overwrite an existing target makes it fail. Leaves no temporary file.
bool CopyProjectFile(const std::string& source, const std::string& target, bool overwrite);
/// Writes content as target the same way; the new file gets the permissions of modeOf.
bool WriteProjectFile(const std::string& content, const std::string& target, bool overwrite,
                      const std::string& modeOf);
/// The whole of a regular file; false when it cannot be read.
bool ReadProjectFile(const std::string& path, std::string& content);

} // namespace somnex
