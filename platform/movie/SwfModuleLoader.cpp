// SWF movies for the engine library: the emulator's controls live in a module beside it, loaded
// when the first movie is to be played. The web engine they need makes loading the library
// noticeably slower for every process that never plays a movie (a compile, a slideshow).
#include "platform/movie/RuffleMovieControl.h"
#include "platform/movie/SwfModule.h"
#include "platform/movie/UnplayableSwfControl.h"

#include <dlfcn.h>

#include <filesystem>
#include <mutex>
#include <string>

namespace plat {

namespace {

struct LoadedModule {
    MovieControlFactory Controls; // empty when the module cannot be loaded
    bool HasEmulator = false;
    std::string Why;
};

const LoadedModule& Module() {
    static LoadedModule module;
    static std::once_flag once;
    std::call_once(once, [] {
        Dl_info self{};
        if (!dladdr(reinterpret_cast<void*>(&Module), &self) || !self.dli_fname) {
            module.Why = "the SWF player's module cannot be found";
            return;
        }
        const std::string path =
            (std::filesystem::path(self.dli_fname).parent_path() / kSwfModuleFile).string();
        // Kept loaded for the process: controls made by it may live until the end.
        void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        auto entry = handle ? reinterpret_cast<SwfModuleEntry>(dlsym(handle, kSwfModuleEntry)) : nullptr;
        if (!entry) {
            const char* error = dlerror();
            module.Why =
                "the SWF player's module cannot be loaded (" + std::string(error ? error : path) + ")";
            return;
        }
        module.HasEmulator = entry(&module.Controls);
    });
    return module;
}

} // namespace

MovieControlFactory RuffleMovieControls() {
    return [](void* parent) -> std::unique_ptr<MovieControl> {
        const LoadedModule& module = Module();
        if (module.Controls) return module.Controls(parent);
        return UnplayableSwfControls(module.Why)(parent);
    };
}

bool HaveSwfPlayer() {
    return Module().HasEmulator;
}

} // namespace plat
