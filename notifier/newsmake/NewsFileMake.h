#pragma once
// Makes a news file from a small JSON description, so a publisher need not write the INI form,
// its numbering, counts and Base64 long texts by hand. The format is in docs/news-file.md.
#include "notifier/core/NotifierRecords.h"

#include <filesystem>
#include <string>
#include <vector>

namespace heraldex {

struct TNewsDescription {
    std::string UpdateDate; // "yyyy-mm-dd"; empty for today
    std::string NewsUrl;    // non-empty: hosts are asked to fetch the news from here from now on
    std::vector<TNews> News;
    std::vector<TProduct> Products;
};

// Reads a description (JSON text); Folder resolves "whatsNewFile" and "descriptionFile". Raises
// somnex::EngineError naming the place of the first problem: not JSON, an unknown key (a typo
// would otherwise drop a field), a value that is not text, a line break in a one-line field, a
// bad date, a product without a name or named twice.
TNewsDescription ReadNewsDescription(const std::string& Json, const std::filesystem::path& Folder);

// Writes the news file to Output through a temporary file beside it and one rename, so a failure
// leaves an earlier file whole. Raises somnex::EngineError.
void MakeNewsFile(const TNewsDescription& Description, const std::filesystem::path& Output);

} // namespace heraldex
