# Helpers shared by every folder's CMakeLists.txt.

# Adds every direct subfolder of the current folder that has a CMakeLists.txt, in name order, so
# that a new platform folder or test folder is picked up without editing its parent.
function(qs_add_subfolders)
  file(GLOB children RELATIVE "${CMAKE_CURRENT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}/*")
  list(SORT children)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}/${child}" AND EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt")
      qs_folder_wanted(${child} wanted)
      if(wanted)
        add_subdirectory(${child})
      endif()
    endif()
  endforeach()
endfunction()

# QS_ONLY (a list of folder names, e.g. "core;routine;scene") limits a developer build to those
# platform and test folders, so work in progress elsewhere does not stop it configuring. The
# folders the test world stands on (core, routine, scene) always come with them.
function(qs_folder_wanted folder out)
  if(NOT QS_ONLY OR "${folder}" IN_LIST QS_ONLY OR "${folder}" MATCHES "^(core|routine|scene)$")
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()

# qs_platform_library(NAME scene SOURCES a.cpp b.cpp DEPS platform_core fmt::fmt)
# Defines the library target platform_<NAME>; every include is rooted at the repository top
# ("platform/scene/Object.hpp").
function(qs_platform_library)
  cmake_parse_arguments(ARG "" "NAME" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  set(target platform_${ARG_NAME})
  set_property(GLOBAL APPEND PROPERTY QS_PLATFORM_TARGETS ${target})
  if(ARG_SOURCES)
    add_library(${target} STATIC ${ARG_SOURCES})
    target_include_directories(${target} PUBLIC "${CMAKE_SOURCE_DIR}")
    target_link_libraries(${target} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE "${CMAKE_SOURCE_DIR}")
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# qs_add_test(NAME test_scene SOURCES a.cpp DEPS platform_scene)
# One test executable per subsystem; natively each GoogleTest case becomes a CTest test, in the
# browser build the executable runs under node as one test.
function(qs_add_test)
  cmake_parse_arguments(ARG "" "NAME" "SOURCES;DEPS" ${ARGN})
  add_executable(${ARG_NAME} ${ARG_SOURCES})
  target_link_libraries(${ARG_NAME} PRIVATE ${ARG_DEPS} qs_testsupport qs_gtest_main)
  # Tests of the game (directly or through the app) get the game's switches reset by TestWorld.
  if(TARGET qs_game_testsupport AND ("game" IN_LIST ARG_DEPS OR "quillstead_app" IN_LIST ARG_DEPS))
    target_link_libraries(${ARG_NAME} PRIVATE qs_game_testsupport)
  endif()
  # Tests find fixtures and assets through the source tree (also under node, which passes no
  # environment to the browser build).
  target_compile_definitions(${ARG_NAME} PRIVATE QS_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  if(QS_WEB)
    target_link_options(${ARG_NAME} PRIVATE -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1)
    add_test(NAME ${ARG_NAME} COMMAND node --no-experimental-fetch $<TARGET_FILE:${ARG_NAME}>)
  else()
    gtest_discover_tests(${ARG_NAME} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                         PROPERTIES ENVIRONMENT "QS_TEST_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
  endif()
endfunction()
