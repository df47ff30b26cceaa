// Hostile input for the .emf picture decoder: any bytes must decode or raise EngineError.
#include "engine/decoders/PictureFormats.h"

#include "brindlewood/EngineError.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        somnex::DecodePicture("emf", data, size, "fuzz.emf");
    } catch (const somnex::EngineError&) {
    }
    return 0;
}
