# tavo_layered_library(<target> <folder> [LINKS <library>...] [PRIVATE <library>...])
# A static library of the .cpp files in <folder> of the calling directory,
# whose include root holds only that folder: its own files and its dependents
# include "<folder>/x.hpp", and reach lower folders only through the roots of
# the libraries they link, so an include that goes up a layer does not compile.
function(tavo_layered_library target folder)
  cmake_parse_arguments(arg "" "" "LINKS;PRIVATE" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp")
  set(root "${CMAKE_CURRENT_BINARY_DIR}/layers/${folder}")
  file(MAKE_DIRECTORY "${root}")
  file(CREATE_LINK "${CMAKE_CURRENT_SOURCE_DIR}/${folder}" "${root}/${folder}" SYMBOLIC)
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC "${root}")
  target_link_libraries(${target} PUBLIC ${arg_LINKS} PRIVATE ${arg_PRIVATE})
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-missing-field-initializers)
endfunction()
