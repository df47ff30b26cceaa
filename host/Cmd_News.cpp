// somnex news: drive the news and update notifier through its COM class, as a host does.
#include "heraldex/Heraldex.h"
#include "host/ComRef.h"
#include "host/CommandLine.h"
#include "host/HostCommand.h"
#include "host/ServerEntry.h"
#include "platform/com/InprocServer.h"

#include "notifier/newsmake/NewsFileMake.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace host {

namespace {

// The third exit status in the help text (0 news, 1 nothing new, 2 failed), kept apart from kOk
// and kFailed.
constexpr int kCheckFailed = 2;

// The notifier's object as CoCreateInstance makes it; empty when it cannot. The extension
// interface tells a failed check from one that found nothing.
ComRef<IWhatNewCOM2> NewNewsObject() {
    // Receives the interface pointer from CoCreateInstance; it stays null when creation fails.
    void* object = nullptr;
    if (FAILED(plat::CoCreateInstance(CLSID_WhatNewCOM, nullptr, CLSCTX_INPROC_SERVER, IID_IWhatNewCOM2,
                                      &object)))
        return ComRef<IWhatNewCOM2>();
    return ComRef<IWhatNewCOM2>(static_cast<IWhatNewCOM2*>(object));
}

// 0 news or an update, 1 nothing new, 2 the check failed.
int CheckResult(IWhatNewCOM2& news) {
    // Reads the outcome recorded by the CheckUpdate or CheckUpdateAndShowNews call that News has
    // just made on the same object.
    switch (news.GetLastCheckOutcome()) {
    case IWhatNewCOM2::FoundNews:
        std::printf("the check found news or an update\n");
        return kOk;
    case IWhatNewCOM2::NothingNew:
        std::printf("the check found nothing new\n");
        // Nothing new gives kFailed, so a script can tell it from news (kOk) and from a failed
        // check (kCheckFailed).
        return kFailed;
    default:
        return Fail(std::string("the check failed: ") + news.GetLastCheckError(), kCheckFailed);
    }
}

// A file tool, like the picture commands: it uses the news file class directly.
int Make(const Args& args) {
    // -o takes one value; DESCRIPTION is the only operand.
    const ParsedArgs a = ParseArgs(args, {{"-o"}});
    if (a.Positional.size() != 1 || !a.Single("-o"))
        throw UsageError("news make needs DESCRIPTION -o OUTPUT");
    const std::string &description = a.Positional[0], &output = *a.Single("-o");
    std::error_code ec;
    // When the output does not exist yet, equivalent sets ec and returns false, so a new output
    // passes.
    if (std::filesystem::equivalent(description, output, ec))
        return Fail("the output '" + output + "' is the description itself");
    std::ifstream in(description, std::ios::binary);
    // The is_directory test stops a directory from being read as an empty description.
    if (!in || std::filesystem::is_directory(description)) return Fail("cannot read '" + description + "'");
    // Reads the whole description into memory before parsing it.
    std::string json(std::istreambuf_iterator<char>(in), {});
    try {
        // The description's folder is passed to ReadNewsDescription together with its text.
        std::filesystem::path folder = std::filesystem::path(description).parent_path();
        heraldex::TNewsDescription d = heraldex::ReadNewsDescription(json, folder);
        heraldex::MakeNewsFile(d, output);
        std::printf("wrote %s: %zu news item%s, %zu product%s, dated %s\n", output.c_str(), d.News.size(),
                    d.News.size() == 1 ? "" : "s", d.Products.size(), d.Products.size() == 1 ? "" : "s",
                    d.UpdateDate.empty() ? "today" : d.UpdateDate.c_str());
    } catch (const std::exception& e) {
        // Any exception from reading the description or writing the file becomes one message
        // prefixed with the description's path.
        return Fail(description + ": " + e.what());
    }
    return kOk;
}

int News(const Args& args) {
    // The first argument picks the action; everything after it belongs to that action.
    if (args.empty()) return Fail("news needs an action (see 'somnex news --help')", kUsage);
    const std::string& action = args[0];
    if (action == "register" || action == "unregister")
        return RunRegistration(Args(args.begin() + 1, args.end()), "libheraldex.so", action == "register");
    if (action == "make") return Make(Args(args.begin() + 1, args.end()));

    struct Action {
        const char* name;
        size_t operands;
    };
    // Operand counts after the action word: one PRODUCT, or PRODUCT VERSION URL for the two check
    // actions.
    static const Action actions[] = {
        {"due", 1}, {"show", 1}, {"options", 1}, {"check", 3}, {"check-show", 3}};
    const Action* found = nullptr;
    for (const Action& a : actions)
        if (action == a.name) found = &a;
    if (!found) return Fail("unknown news action '" + action + "'", kUsage);
    // The action word itself is counted too, so "news check foo 1.0" has three arguments where
    // four are needed and fails with kUsage.
    if (args.size() != found->operands + 1)
        return Fail("news " + action + " needs " + (found->operands == 1 ? "PRODUCT" : "PRODUCT VERSION URL"),
                    kUsage);
    // args[1] exists here because every action in the table needs at least one operand.
    const char* product = args[1].c_str();

    // The object is created only after the arguments are checked, so a usage error never loads the
    // notifier.
    ComRef<IWhatNewCOM2> news = NewNewsObject();
    if (!news) return Fail(plat::LastCreateError() + " (run 'somnex news register')");
    if (action == "due") {
        std::printf("%s\n", news->IsTimeToCheck(product) ? "a check is due" : "no check is due");
    } else if (action == "show") {
        news->ShowNews(product);
    } else if (action == "options") {
        news->ShowOptions(product);
    } else if (action == "check") {
        news->CheckUpdate(product, args[2].c_str(), args[3].c_str());
        // Only the check actions have an outcome to report; due, show and options fall through to
        // kOk.
        return CheckResult(*news.Get());
    } else {
        news->CheckUpdateAndShowNews(product, args[2].c_str(), args[3].c_str());
        return CheckResult(*news.Get());
    }
    return kOk;
}

const HostCommandRegistrar command(
    {"news", "ACTION [ARGS...]", "Check for news and updates and show them, through the notifier's class.",
     "Actions:\n"
     "  register [--library PATH]    register the notifier (PATH defaults to libheraldex.so beside this "
     "program)\n"
     "  unregister [--library PATH]  remove its registration\n"
     "  due PRODUCT                  whether an automatic check is due (may ask to confirm)\n"
     "  check PRODUCT VERSION URL    download the news file from URL and evaluate it; exit 0: news or an\n"
     "                               update, 1: nothing new, 2: the check failed (the local copy is kept)\n"
     "  check-show PRODUCT VERSION URL  the same, then the news window\n"
     "  show PRODUCT                 the news window from the local news file\n"
     "  options PRODUCT              the connection settings dialog\n"
     "  make DESCRIPTION -o OUTPUT   write a news file from a JSON description (see docs/news-file.md)\n"
     "Without a display the windows are printed instead of shown.",
     News});
} // namespace

} // namespace host
