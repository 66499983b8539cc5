# The libraries for the emscripten build, under the same target names the desktop build finds. They are
# built from Debian's source packages by tools/web/deps.sh into SPIREL_WEB_DEPS (a cache folder); the
# header-only ones reach the compiler through that folder's include prefix.
set(SPIREL_WEB_DEPS "${PROJECT_SOURCE_DIR}/build/web-deps" CACHE PATH "Where tools/web/deps.sh built the web libraries")
set(web_prefix "${SPIREL_WEB_DEPS}/prefix")
if(NOT EXISTS "${web_prefix}/lib/libSDL2.a")
  message(FATAL_ERROR "No web libraries in ${web_prefix}: run bash tools/web.sh, which builds them first")
endif()

function(spirel_web_library name)
  cmake_parse_arguments(arg "" "" "LIBS;INCLUDES;DEFINES;LINK" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(libs)
  foreach(lib ${arg_LIBS})
    list(APPEND libs "${web_prefix}/lib/lib${lib}.a")
  endforeach()
  target_link_libraries(${name} INTERFACE ${libs} ${arg_LINK})
  target_include_directories(${name} SYSTEM INTERFACE "${web_prefix}/include" ${arg_INCLUDES})
  target_compile_definitions(${name} INTERFACE ${arg_DEFINES})
endfunction()

spirel_web_library(Threads::Threads)
spirel_web_library(nlohmann_json::nlohmann_json)
# Debian's spdlog is built against an external fmt: both header-only here.
spirel_web_library(spdlog::spdlog DEFINES SPDLOG_HEADER_ONLY SPDLOG_FMT_EXTERNAL FMT_HEADER_ONLY)
spirel_web_library(CLI11::CLI11)
spirel_web_library(SQLite::SQLite3 LIBS sqlite3)
spirel_web_library(SDL2::SDL2 LIBS SDL2 INCLUDES "${web_prefix}/include/SDL2")
spirel_web_library(OpenSSL::Crypto LIBS crypto_md5)
spirel_web_library(PkgConfig::BULLET LIBS Bullet INCLUDES "${web_prefix}/include/bullet")
spirel_web_library(PkgConfig::GLES)
spirel_web_library(PkgConfig::STB LIBS stb)
spirel_web_library(GTest::gtest LIBS gtest)
spirel_web_library(GTest::gmock)
set(GTest_DIR "${PROJECT_SOURCE_DIR}/cmake/web" CACHE PATH "" FORCE)

# Exceptions are caught (content errors are reported, not fatal): emscripten's JavaScript-based
# exception handling, the kind its bundled libraries are built for.
add_compile_options(-fexceptions)
# clang 14 finds the coroutine types in std::experimental (libc++ 13 has no <coroutine>) and says so at
# every routine; engine/routine/Coroutine.h is where that is decided.
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions -sALLOW_MEMORY_GROWTH=1 -sMAX_WEBGL_VERSION=2)
# Every executable but the page runs under node on the real file system: the suites, and the game's
# headless runs.
add_link_options("$<$<NOT:$<STREQUAL:$<TARGET_PROPERTY:NAME>,spirel_page>>:-sNODERAWFS=1;-sEXIT_RUNTIME=1>")
# Only the page is built for speed. At -O3 binaryen's passes take about a minute per linked executable
# and the test sources compile at twice the cost: the suites and the headless runs link at -O1 (no
# binaryen passes, no assertions) and the test sources compile at -O1, over the page's own libraries.
add_link_options("$<$<NOT:$<STREQUAL:$<TARGET_PROPERTY:NAME>,spirel_page>>:-O1>")
set(SPIREL_TEST_COMPILE_OPTIONS -O1)
