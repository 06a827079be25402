# The browser build's forms of the qs_dep_* targets (included by Dependencies.cmake under
# Emscripten). Nothing here downloads anything: Emscripten's ports need the network, so only what
# is built into it (GLFW, WebGL 2, OpenAL) is used, and the header-only libraries come from the
# host's Debian packages.

# Header-only host libraries are reached through a folder of symlinks to just their own include
# folders: -I/usr/include would put the host's C library headers in front of Emscripten's.
set(QS_WEB_INCLUDE_DIR "${CMAKE_BINARY_DIR}/web-include")
file(MAKE_DIRECTORY "${QS_WEB_INCLUDE_DIR}")

function(qs_web_link_headers name host_dir)
  if(NOT IS_DIRECTORY "${host_dir}")
    message(FATAL_ERROR "The browser build needs the headers in ${host_dir}; "
                        "run scripts/install-deps first.")
  endif()
  file(CREATE_LINK "${host_dir}" "${QS_WEB_INCLUDE_DIR}/${name}" SYMBOLIC)
endfunction()

qs_web_link_headers(glm /usr/include/glm)
qs_web_link_headers(nlohmann /usr/include/nlohmann)
qs_web_link_headers(fmt /usr/include/fmt)
qs_web_link_headers(CLI /usr/include/CLI)
# stb is included as <stb_image_write.h>, so its own folder is the include root. The link is
# kept in a folder of its own so that folder holds nothing else.
file(MAKE_DIRECTORY "${QS_WEB_INCLUDE_DIR}/stb-root")
qs_web_link_headers(stb-root/stb /usr/include/stb)

# Exceptions on everywhere: a JSON parse error has to be catchable at the loading edge instead of
# aborting the module. Coroutines come from <experimental/coroutine> in this libc++, which clang
# flags as deprecated.
add_compile_options(-fexceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)

add_library(qs_dep_fmt INTERFACE)
target_include_directories(qs_dep_fmt SYSTEM INTERFACE "${QS_WEB_INCLUDE_DIR}")
target_compile_definitions(qs_dep_fmt INTERFACE FMT_HEADER_ONLY)

add_library(qs_dep_json INTERFACE)
target_include_directories(qs_dep_json SYSTEM INTERFACE "${QS_WEB_INCLUDE_DIR}")

add_library(qs_dep_glm INTERFACE)
target_include_directories(qs_dep_glm SYSTEM INTERFACE "${QS_WEB_INCLUDE_DIR}")
target_compile_definitions(qs_dep_glm INTERFACE GLM_FORCE_CXX17 GLM_ENABLE_EXPERIMENTAL)

add_library(qs_dep_cli INTERFACE)
target_include_directories(qs_dep_cli SYSTEM INTERFACE "${QS_WEB_INCLUDE_DIR}")

add_library(qs_dep_stb INTERFACE)
target_include_directories(qs_dep_stb SYSTEM INTERFACE "${QS_WEB_INCLUDE_DIR}/stb-root/stb")

# The preference store keeps its values in the browser's storage, so there is no SQLite here; the
# target stays so that shared CMake code can name it.
add_library(qs_dep_sqlite INTERFACE)

# No threads in the browser build: background writes run at the end of the frame.
add_library(qs_dep_threads INTERFACE)

add_library(qs_dep_glfw INTERFACE)
target_link_options(qs_dep_glfw INTERFACE -sUSE_GLFW=3)

add_library(qs_dep_gl INTERFACE)
target_link_options(qs_dep_gl INTERFACE
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sFULL_ES3)

add_library(qs_dep_openal INTERFACE)
target_link_options(qs_dep_openal INTERFACE -lopenal)

if(QS_BUILD_TESTS)
  if(NOT EXISTS /usr/src/googletest/CMakeLists.txt)
    message(FATAL_ERROR "The browser build's tests need GoogleTest's sources in "
                        "/usr/src/googletest; run scripts/install-deps first.")
  endif()
  # Built from Debian's sources with this toolchain; without threads, as the tests run under node.
  set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL SYSTEM)
  add_library(qs_gtest INTERFACE)
  target_link_libraries(qs_gtest INTERFACE gtest gmock)
  add_library(qs_gtest_main INTERFACE)
  target_link_libraries(qs_gtest_main INTERFACE gtest_main gmock)
  # Every test executable links qs_gtest_main, so this reaches them all: node's environment is
  # handed to the module (see web/test-pre.js.in).
  configure_file("${CMAKE_SOURCE_DIR}/web/test-pre.js.in" "${CMAKE_BINARY_DIR}/web-test-pre.js" @ONLY)
  target_link_options(qs_gtest_main INTERFACE "SHELL:--pre-js ${CMAKE_BINARY_DIR}/web-test-pre.js")
endif()

# The browser implementations of platform interfaces are the files named *Web.cpp in the
# platform folders. Each goes into its folder's library here, in this build only, so a folder's
# own CMakeLists.txt lists just its native sources (and leaves out, under QS_WEB, the native
# implementation a *Web.cpp replaces).
function(qs_web_add_platform_sources)
  file(GLOB web_sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/platform/*/*Web.cpp")
  foreach(source IN LISTS web_sources)
    get_filename_component(folder "${source}" DIRECTORY)
    get_filename_component(folder "${folder}" NAME)
    set(target platform_${folder})
    if(NOT TARGET ${target})
      message(WARNING "${source} is a browser implementation for platform/${folder}, "
                      "which defines no library ${target} yet; it is left out.")
      continue()
    endif()
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
      message(FATAL_ERROR "${source} needs ${target} to be a library with sources; "
                          "platform/${folder} declares it header-only.")
    endif()
    get_target_property(listed ${target} SOURCES)
    get_filename_component(file_name "${source}" NAME)
    if(NOT file_name IN_LIST listed AND NOT source IN_LIST listed)
      target_sources(${target} PRIVATE "${source}")
    endif()
  endforeach()
endfunction()

# The game executable's browser settings: app/CMakeLists.txt applies them through
# cmake/WebApp.cmake. Once the whole tree is read, a small stand-in under web/ takes the name
# `quillstead` if app/ has defined no such target, so the page, the server and the browser tests
# can be exercised end to end.
function(qs_web_game_settings target)
  set_property(GLOBAL PROPERTY QS_WEB_GAME_CONFIGURED ON)
  set_target_properties(${target} PROPERTIES SUFFIX ".js")
  target_link_options(${target} PRIVATE
    -sALLOW_MEMORY_GROWTH=1
    -sENVIRONMENT=web
    -sFORCE_FILESYSTEM=1
    -lidbfs.js
    "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/pre.js")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${CMAKE_SOURCE_DIR}/web/pre.js")
  # The game's data files, packed into quillstead.data and mounted at /assets; re-packed when
  # any of them changes. The packer refuses an empty folder, so that case packs nothing.
  file(GLOB_RECURSE asset_files CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/*")
  if(asset_files)
    target_link_options(${target} PRIVATE "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets")
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${asset_files})
  endif()
  # The interface fonts, cut down at build time to the characters the game's texts hold
  # (web/font-subset), go into the package at the host's font path, so the text code finds them
  # there unchanged. They are cut again when a scene, data file or source changes.
  find_program(QS_PYFTSUBSET pyftsubset)
  find_package(Python3 COMPONENTS Interpreter REQUIRED)
  if(NOT QS_PYFTSUBSET)
    message(FATAL_ERROR "The browser build cuts its fonts with pyftsubset; run scripts/install-deps --web first.")
  endif()
  set(font_dir "${CMAKE_BINARY_DIR}/fonts")
  set(font_sources "")
  set(font_outputs "")
  foreach(font DejaVuSans.ttf DejaVuSans-Bold.ttf)
    set(font_path "/usr/share/fonts/truetype/dejavu/${font}")
    if(NOT EXISTS "${font_path}")
      message(FATAL_ERROR "The browser build packs ${font_path}; run scripts/install-deps first.")
    endif()
    list(APPEND font_sources "${font_path}")
    list(APPEND font_outputs "${font_dir}/${font}")
    target_link_options(${target} PRIVATE "SHELL:--preload-file ${font_dir}/${font}@${font_path}")
  endforeach()
  file(GLOB_RECURSE text_files CONFIGURE_DEPENDS
    "${CMAKE_SOURCE_DIR}/assets/*.json"
    "${CMAKE_SOURCE_DIR}/game/*.cpp" "${CMAKE_SOURCE_DIR}/game/*.hpp"
    "${CMAKE_SOURCE_DIR}/app/*.cpp" "${CMAKE_SOURCE_DIR}/app/*.hpp"
    "${CMAKE_SOURCE_DIR}/platform/*.cpp" "${CMAKE_SOURCE_DIR}/platform/*.hpp")
  add_custom_command(OUTPUT ${font_outputs} "${font_dir}/characters.txt"
    COMMAND "${Python3_EXECUTABLE}" "${CMAKE_SOURCE_DIR}/web/font-subset" "${font_dir}" ${font_sources}
            --sources "${CMAKE_SOURCE_DIR}/assets" "${CMAKE_SOURCE_DIR}/game" "${CMAKE_SOURCE_DIR}/app"
            "${CMAKE_SOURCE_DIR}/platform"
    DEPENDS "${CMAKE_SOURCE_DIR}/web/font-subset" ${font_sources} ${text_files}
    COMMENT "Cutting the interface fonts to the game's characters"
    VERBATIM)
  add_custom_target(${target}_fonts DEPENDS ${font_outputs})
  add_dependencies(${target} ${target}_fonts)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${font_outputs})
  # The game's browser-only parts in app/ (its frame loop), in this build only.
  file(GLOB app_web_sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/app/*Web.cpp")
  get_target_property(listed ${target} SOURCES)
  foreach(source IN LISTS app_web_sources)
    get_filename_component(file_name "${source}" NAME)
    if(NOT file_name IN_LIST listed AND NOT source IN_LIST listed)
      target_sources(${target} PRIVATE "${source}")
    endif()
  endforeach()
endfunction()

function(qs_web_finish)
  qs_web_add_platform_sources()
  # A folder-limited build (QS_ONLY) has no game program to package.
  if(TARGET quillstead)
    get_property(configured GLOBAL PROPERTY QS_WEB_GAME_CONFIGURED)
    if(NOT configured)
      qs_web_game_settings(quillstead)
    endif()
  endif()
  if(QS_BUILD_TESTS)
    # Tests of the browser implementations: tests/platform/<folder>/*WebTest.cpp, one executable
    # per folder, run under node like the others.
    file(GLOB web_tests CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/tests/platform/*/*WebTest.cpp")
    set(web_test_folders "")
    foreach(source IN LISTS web_tests)
      get_filename_component(folder "${source}" DIRECTORY)
      get_filename_component(folder "${folder}" NAME)
      list(APPEND web_test_folders ${folder})
      list(APPEND web_test_sources_${folder} "${source}")
    endforeach()
    list(REMOVE_DUPLICATES web_test_folders)
    foreach(folder IN LISTS web_test_folders)
      if(TARGET platform_${folder})
        qs_add_test(NAME test_${folder}_web SOURCES ${web_test_sources_${folder}} DEPS platform_${folder})
      endif()
    endforeach()
    # Every header set taken from the host, compiled and run with this toolchain.
    qs_add_test(NAME test_web_toolchain SOURCES "${CMAKE_SOURCE_DIR}/web/probe/ToolchainTest.cpp"
      DEPS qs_dep_fmt qs_dep_json qs_dep_glm qs_dep_cli qs_dep_stb)
  endif()
endfunction()
cmake_language(DEFER CALL qs_web_finish)
