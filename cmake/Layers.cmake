# One library per source folder, and includes that can only follow the
# layer diagram.
#
# Every folder's headers are reached as "<folder>/<file>.h" (for example
# "engine/gfx/Renderer.h"). Instead of putting all of src/ on the include
# path, each library publishes a staging directory of its own that holds a
# single link to its folder. A target therefore sees the headers of itself
# and of the libraries it links, and nothing else: an include that runs
# against the layers fails to compile.
#
# Called from the folder's own CMakeLists.txt:
#
#   colouring_layer(<target>
#                   INCLUDE_AS <path the folder's headers are included under>
#                   [SOURCES <file>...]      # none: a header-only folder
#                   [PUBLIC <target>...]     # what this folder's headers use
#                   [PRIVATE <target>...])   # what only its sources use
function(colouring_layer target)
  cmake_parse_arguments(L "" "INCLUDE_AS" "SOURCES;PUBLIC;PRIVATE" ${ARGN})
  if(NOT L_INCLUDE_AS)
    message(FATAL_ERROR "colouring_layer(${target}): INCLUDE_AS is required")
  endif()
  set(stage ${PROJECT_BINARY_DIR}/include/${target})
  get_filename_component(parent ${stage}/${L_INCLUDE_AS} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  if(NOT EXISTS ${stage}/${L_INCLUDE_AS})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${stage}/${L_INCLUDE_AS} SYMBOLIC)
  endif()

  if(L_SOURCES)
    add_library(${target} STATIC ${L_SOURCES})
    target_include_directories(${target} PUBLIC ${stage})
    target_link_libraries(${target} PUBLIC ${L_PUBLIC} PRIVATE ${L_PRIVATE})
  else()
    if(L_PRIVATE)
      message(FATAL_ERROR "colouring_layer(${target}): a header-only folder has no PRIVATE links")
    endif()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${stage})
    target_link_libraries(${target} INTERFACE ${L_PUBLIC})
  endif()
endfunction()
