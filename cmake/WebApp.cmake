# Included by app/CMakeLists.txt in the browser build once `quillstead` is defined: its link
# settings, packed data files and browser-only sources (see WebDependencies.cmake).
qs_web_game_settings(quillstead)
