#pragma once
// Everything wrong with a project that a person can fix before building it: files that are
// missing, unreadable or not of their kind, values out of range, an empty list, entries the
// engine cannot read, or a file that is no project at all.
#include "host/FileCheck.h"

#include <cstddef>
#include <string>
#include <vector>

namespace host {

struct ProjectProblem {
    std::string Where; // "Image3 (line 14)", "BackgroundSetting.GradientDirection"; empty: the file
    std::string Text;
    bool EmptiesEntry = false; // the build leaves this list entry empty (or skips it)
};

struct ProjectReport {
    bool IsProject = true;
    std::vector<ProjectProblem> Problems;
    size_t Entries = 0; // pictures or movies
    size_t Music = 0;
    size_t EmptiedEntries() const;
};

// With CheckDepth::Header, JPEG pictures are judged by their headers alone (a build decodes them
// anyway and leaves out, with a warning, what fails then).
ProjectReport CheckProject(const std::string& path, CheckDepth depth = CheckDepth::Whole);
// "Where: text", or the text alone.
std::string ProblemLine(const ProjectProblem& problem);

} // namespace host
