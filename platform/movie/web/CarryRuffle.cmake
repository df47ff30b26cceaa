# Compresses the emulator's files a program carries (every .js of FROM and the one WASM variant)
# into OUT and writes OUT/CarriedRuffle.cpp, which places them in the program's read-only data.
file(GLOB scripts RELATIVE ${FROM} ${FROM}/*.js)
if(NOT scripts OR NOT EXISTS ${FROM}/${WASM})
  message(FATAL_ERROR "The SWF emulator in ${FROM} has no ${WASM}: the pinned version changed, so "
                      "find out again which WebAssembly file the web engine loads and name it in "
                      "platform/movie/CMakeLists.txt")
endif()
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
set(asm "")
set(symbols "")
set(table "")
set(i 0)
foreach(name IN LISTS scripts WASM)
  file(ARCHIVE_CREATE OUTPUT ${OUT}/${name}.gz PATHS ${FROM}/${name} FORMAT raw COMPRESSION GZip
       COMPRESSION_LEVEL 9)
  string(APPEND asm "    \"somnex_ruffle_${i}:\\n.incbin \\\"${OUT}/${name}.gz\\\"\\nsomnex_ruffle_${i}_end:\\n\"\n")
  string(APPEND symbols "SOMNEX_CARRIED(somnex_ruffle_${i});\n")
  string(APPEND table "    {\"${name}\", somnex_ruffle_${i}, somnex_ruffle_${i}_end},\n")
  math(EXPR i "${i} + 1")
endforeach()
file(WRITE ${OUT}/CarriedRuffle.cpp "// Made by CarryRuffle.cmake from the installed emulator.
#include \"platform/movie/CarriedRuffle.h\"

__asm__(\".pushsection .rodata,\\\"a\\\"\\n\"
${asm}    \".popsection\\n\");

#define SOMNEX_CARRIED(name)                                                                        \\
    extern \"C\" [[gnu::visibility(\"hidden\")]] const unsigned char name[], name##_end[]
${symbols}
namespace plat {

std::span<const CarriedFile> CarriedRuffleFiles() {
    static const CarriedFile files[] = {
${table}    };
    return files;
}

} // namespace plat
")
