#pragma once
// Whether a file named in a project can be used for what its field says: found, readable, and
// read by the picture loader or recognised as music or a movie by its header.
#include "host/FieldCatalog.h"

#include <string>

namespace host {

// How far a picture is read: whole, or (JPEG) only its header, when a decode follows anyway and
// reports what the header could not show.
enum class CheckDepth { Whole, Header };

// Empty when fine, else the reason: "not found", "permission denied", "is a folder", or what the
// picture loader or the media header check says.
std::string FileProblem(FieldKind kind, const std::string& path, CheckDepth depth = CheckDepth::Whole);

} // namespace host
