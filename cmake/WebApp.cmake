# Included by app/CMakeLists.txt in the browser build once `quillstead` is defined: its link
# settings, packed data files and browser-only sources (see WebDependencies.cmake).
qs_web_game_settings(quillstead)
# The page is assembled from the top of the build folder, where the stand-in program lands too.
set_target_properties(quillstead PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}")
