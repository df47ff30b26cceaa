#pragma once
// What a file really is, for decisions that must not trust a lenient open: the slideshow class
// opens any file without a version as an old slideshow, a text file or random bytes included.
#include <string>

namespace somnex {

enum class TProjectKind { None, Slideshow, Flash };

/// A project is marked as one (FileInfo IsScrProject) or is an old slideshow that names its
/// version, below 2.0; a Flash project has Flash settings or movies. Anything else is None.
TProjectKind ProjectKindOf(const std::string& FileName);

} // namespace somnex
