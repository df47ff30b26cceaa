#pragma once
// The real `somnex` binary started with its arguments passed as they are (no shell in between), a
// private registry, and stdout and stderr in files; several may run at once.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace hosttest {

struct SpawnedRun {
    int status = -1; // the exit status, or -1 when the program did not exit normally
    std::string out, err;
};

class HostSpawn {
public:
    // `registry` is the registry file; the captured output goes to files starting with `capture`.
    HostSpawn(std::string host, std::string registry, std::string capture)
        : host_(std::move(host)), registry_(std::move(registry)), capture_(std::move(capture)) {}

    pid_t Start(const std::vector<std::string>& args, const std::string& tag) const {
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e)
            if (std::string_view(*e).rfind("SOMNEX_REGISTRY=", 0) != 0) env.push_back(*e);
        env.push_back("SOMNEX_REGISTRY=" + registry_);
        std::vector<char*> envp, argv{const_cast<char*>(host_.c_str())};
        for (std::string& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        std::vector<std::string> copy = args;
        for (std::string& a : copy) argv.push_back(a.data());
        argv.push_back(nullptr);
        const std::string out = Out(tag), err = Err(tag);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        pid_t pid = -1;
        if (posix_spawn(&pid, host_.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        return pid;
    }

    SpawnedRun Finish(pid_t pid, const std::string& tag) const {
        SpawnedRun r;
        int status = 0;
        if (pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status)) r.status = WEXITSTATUS(status);
        r.out = Read(Out(tag));
        r.err = Read(Err(tag));
        std::error_code ec;
        std::filesystem::remove(Out(tag), ec);
        std::filesystem::remove(Err(tag), ec);
        return r;
    }

    SpawnedRun Run(const std::vector<std::string>& args) const { return Finish(Start(args, "run"), "run"); }

private:
    std::string Out(const std::string& tag) const { return capture_ + ".out-" + tag; }
    std::string Err(const std::string& tag) const { return capture_ + ".err-" + tag; }
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    std::string host_, registry_, capture_;
};

} // namespace hosttest
