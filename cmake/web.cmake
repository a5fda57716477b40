# The browser build (WebAssembly through emscripten): the C/C++ libraries the desktop takes from
# Debian's -dev packages come from NY_WEB_DEPS instead, built for WebAssembly from Debian's source
# packages by scripts/build-web. The targets keep the desktop's names, so no folder of src/ knows.
if(NOT NY_WEB_DEPS OR NOT EXISTS "${NY_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "the web build needs its libraries: NY_WEB_DEPS (\"${NY_WEB_DEPS}\") should be the "
    "folder scripts/build-web builds them into, with lib/libSDL2.a in it")
endif()

function(ny_web_library target)
  cmake_parse_arguments(A "" "" "LIBS;INCLUDES" ${ARGN})
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set(libs)
  foreach(lib ${A_LIBS})
    list(APPEND libs "${NY_WEB_DEPS}/lib/lib${lib}.a")
  endforeach()
  set(includes)
  foreach(dir ${A_INCLUDES})
    list(APPEND includes "${NY_WEB_DEPS}/include/${dir}")
  endforeach()
  set_target_properties(${target} PROPERTIES INTERFACE_LINK_LIBRARIES "${libs}"
    INTERFACE_INCLUDE_DIRECTORIES "${includes}")
endfunction()

ny_web_library(PkgConfig::BULLET LIBS BulletDynamics BulletCollision LinearMath INCLUDES bullet)
ny_web_library(PkgConfig::FREETYPE LIBS freetype INCLUDES freetype2)
ny_web_library(SQLite::SQLite3 LIBS sqlite3 INCLUDES .)
ny_web_library(PkgConfig::SDL2 LIBS SDL2 INCLUDES SDL2)
# Header-only: copied beside the libraries from Debian's -dev packages.
ny_web_library(nlohmann_json::nlohmann_json INCLUDES .)
# The game draws no threads of its own; the target is what platform/core names.
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)
if(EXISTS "${NY_WEB_DEPS}/lib/libgtest.a")
  ny_web_library(GTest::gtest LIBS gtest INCLUDES .)
  ny_web_library(GTest::gtest_main LIBS gtest_main INCLUDES .)
  ny_web_library(GTest::gmock LIBS gmock INCLUDES .)
endif()

# The game catches exceptions (a failed frame is logged, not fatal): emscripten ignores them unless asked.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# Coroutines under their older names in this C++ library (platform/core/routine.h) are expected.
add_compile_options(-Wno-deprecated-experimental-coroutine)

# A program run under node (the command-line game, the tests): the machine's own files, a heap that
# grows, and its exit status.
set(NY_WEB_NODE_LINK -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1 -sTOTAL_STACK=1048576)
