#pragma once
// The built engine library loaded as a host loads it, and a private folder per test that is
// removed afterwards (opening a project moves the current folder into it; TempFolder restores it).
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/text/AnsiText.h"
#include "somnex/Somnex.h"
#include "tests/support/EngineLibrary.h"
#include "tests/support/TempFolder.h"

namespace projtest {

inline plat::InprocServer& Library() {
    return somnex::test::EngineLibrary();
}

// A BSTR result as 8-bit text, freed.
inline std::string Take(BSTR text) {
    somnex::BStr owned = somnex::BStr::Adopt(text);
    return plat::BstrToAnsi(owned.Get());
}

inline std::u16string W(const std::string& text) {
    return plat::AnsiToWide(text);
}

inline std::string N(const char16_t* text) {
    return plat::BstrToAnsi(text);
}

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class ProjectFixture : public ::testing::Test {
protected:
    template <class Itf>
    Itf* Create(const CLSID& clsid, const IID& iid) {
        return somnex::test::CreateEngineObject<Itf>(clsid, iid);
    }

    // Names in the test folder, sorted; the test's own dot files left out.
    std::string Listing() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir))
            if (e.path().filename().string()[0] != '.') names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        std::string out;
        for (const std::string& n : names) out += n + " ";
        return out;
    }

    somnex::test::TempFolder folder_;
    std::string dir = folder_.Dir();
};

} // namespace projtest
