#pragma once
// A file interface that fails its Nth call with EIO, and the replay loop that runs a writer with
// N = 1, 2, ... until it meets no failure. Shared by every writer's fault test.
#include "platform/fs/FileIo.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <set>
#include <string>

namespace testing_io {

class FaultyFileIo : public plat::FileIo {
public:
    // withoutUnnamed: behave like a file system without O_TMPFILE, so the named path is taken.
    explicit FaultyFileIo(int failAt, bool withoutUnnamed = false)
        : failAt_(failAt), noTmp_(withoutUnnamed) {}
    bool Failed() const { return failed_; }
    int Calls() const { return calls_; }

    int Open(const std::string& p, int f, mode_t m) override {
        if (noTmp_ && (f & O_TMPFILE) == O_TMPFILE) {
            errno = EOPNOTSUPP;
            return -1;
        }
        return Fault() ? -1 : FileIo::Open(p, f, m);
    }
    ssize_t Write(int fd, const void* d, size_t n) override { return Fault() ? -1 : FileIo::Write(fd, d, n); }
    int Close(int fd) override {
        // The descriptor is gone either way, as with the real call.
        int rc = FileIo::Close(fd);
        return Fault() ? -1 : rc;
    }
    int Fchmod(int fd, mode_t m) override { return Fault() ? -1 : FileIo::Fchmod(fd, m); }
    int Link(int fd, const std::string& p) override { return Fault() ? -1 : FileIo::Link(fd, p); }
    int Rename(const std::string& a, const std::string& b) override {
        return Fault() ? -1 : FileIo::Rename(a, b);
    }
    int RenameNoReplace(const std::string& a, const std::string& b) override {
        return Fault() ? -1 : FileIo::RenameNoReplace(a, b);
    }
    int Unlink(const std::string& p) override { return Fault() ? -1 : FileIo::Unlink(p); }
    int MakeDir(const std::string& p, mode_t m) override { return Fault() ? -1 : FileIo::MakeDir(p, m); }
    int RemoveDir(const std::string& p) override { return Fault() ? -1 : FileIo::RemoveDir(p); }

private:
    bool Fault() {
        if (++calls_ != failAt_) return false;
        failed_ = true;
        errno = EIO;
        return true;
    }
    int failAt_;
    bool noTmp_;
    int calls_ = 0;
    bool failed_ = false;
};

// The names in a folder.
inline std::set<std::string> Listing(const std::string& dir) {
    std::set<std::string> names;
    if (DIR* d = ::opendir(dir.c_str())) {
        while (dirent* e = ::readdir(d)) {
            std::string n = e->d_name;
            if (n != "." && n != "..") names.insert(n);
        }
        ::closedir(d);
    }
    return names;
}

// Runs attempt with the Nth file call failing for N = 1, 2, ... until a run meets no injected
// failure. attempt returns whether the writer reported success (an exception counts as failure).
// After every run that met a failure, check(n, ok) looks at the disk: a writer may get over a
// failed call (then the new content must be there) or report failure (then the old content must).
// Returns the number of runs that met a failure.
inline int ReplayWithFaults(const std::function<bool()>& attempt,
                            const std::function<void(int n, bool ok)>& check, bool withoutUnnamed = false,
                            int limit = 10000) {
    for (int n = 1; n <= limit; ++n) {
        FaultyFileIo io(n, withoutUnnamed);
        bool ok = false;
        {
            plat::ScopedFileIo scope(io);
            try {
                ok = attempt();
            } catch (const std::exception&) {
                ok = false;
            }
        }
        if (!io.Failed()) {
            EXPECT_TRUE(ok) << "the run without a failure did not succeed";
            return n - 1;
        }
        check(n, ok);
        if (::testing::Test::HasFailure()) return n;
    }
    ADD_FAILURE() << "no run succeeded";
    return limit;
}

} // namespace testing_io
