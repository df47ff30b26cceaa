/*
 * Defines one Defaults overload per project record type. Each overload fills the global record of
 * that name with the engine's default record of the same name, converted by ToCom.
 */
#include "somnex/EngineTools.h"

#include "engine/project/Com_IniScrProject.h"
#include "engine/project/FieldTable.h"

namespace somnex::tools {

// R names both types: ::R is the record the caller passes and somnex::R is the engine's. So each
// line below needs both types to exist with that same name.
#define SOMNEX_TOOLS_DEFAULTS(R)                                                                             \
    void Defaults(::R* record) {                                                                             \
        somnex::ToCom(somnex::DefaultRecord<somnex::R>(), record);                                           \
    }
SOMNEX_TOOLS_DEFAULTS(TControlSetting)
SOMNEX_TOOLS_DEFAULTS(TScreenSaverInterface)
SOMNEX_TOOLS_DEFAULTS(TInternetBanner)
SOMNEX_TOOLS_DEFAULTS(TPlayerLogo)
SOMNEX_TOOLS_DEFAULTS(TSplashScreen)
SOMNEX_TOOLS_DEFAULTS(TImageSetting)
SOMNEX_TOOLS_DEFAULTS(TMusicSetting)
SOMNEX_TOOLS_DEFAULTS(TScreenSaverBackground)
SOMNEX_TOOLS_DEFAULTS(TScreensaverEffect)
SOMNEX_TOOLS_DEFAULTS(TBuildSetting)
SOMNEX_TOOLS_DEFAULTS(TScreenSaverFlash)
#undef SOMNEX_TOOLS_DEFAULTS

} // namespace somnex::tools
