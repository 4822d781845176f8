# Installs the build into a fresh prefix and checks the layout of a desktop
# application: the executable, a valid launcher entry "Tavo.desktop", the
# hicolor icons, and no engine (the fake one sits beside the built executable).
# Usage: cmake -DBUILD=<build dir> -DPREFIX=<empty dir> -P install_layout.cmake
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD}" --prefix "${PREFIX}" OUTPUT_QUIET RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${rc}")
endif()

set(expected
  bin/tavo-desktop
  share/applications/Tavo.desktop
  share/icons/hicolor/32x32/apps/tavo-desktop.png
  share/icons/hicolor/128x128/apps/tavo-desktop.png
  share/icons/hicolor/128x128@2/apps/tavo-desktop.png)
file(GLOB_RECURSE installed RELATIVE "${PREFIX}" "${PREFIX}/*")
list(SORT installed)
list(SORT expected)
if(NOT installed STREQUAL expected)
  message(FATAL_ERROR "installed files differ.\n  expected: ${expected}\n  installed: ${installed}")
endif()

execute_process(COMMAND desktop-file-validate "${PREFIX}/share/applications/Tavo.desktop" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0 OR out MATCHES "error")
  message(FATAL_ERROR "Tavo.desktop does not validate:\n${out}")
endif()
file(REMOVE_RECURSE "${PREFIX}")
