# One static library per top-level code folder, from every .cpp below it.
# Types register themselves from static initialisers, so users link the
# libraries whole (halvorn_link_whole) to keep those initialisers.
function(halvorn_library name)
  cmake_parse_arguments(ARG "" "" "DEPENDS;LAYERS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_LAYERS} ${ARG_DEPENDS})
  set_property(GLOBAL APPEND PROPERTY HALVORN_LIBRARIES ${name})
  # The game layers this one stands on, for whole-archive linking.
  set_property(GLOBAL PROPERTY HALVORN_LAYERS_${name} ${ARG_LAYERS})
endfunction()

function(halvorn_link_whole target)
  foreach(lib ${ARGN})
    target_link_libraries(${target} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${lib}>")
  endforeach()
endfunction()

# `name` and every game layer below it, lowest first.
function(halvorn_layers_of name out)
  set(result "")
  get_property(below GLOBAL PROPERTY HALVORN_LAYERS_${name})
  foreach(dep ${below})
    halvorn_layers_of(${dep} sub)
    list(APPEND result ${sub})
  endforeach()
  list(APPEND result ${name})
  list(REMOVE_DUPLICATES result)
  set(${out} ${result} PARENT_SCOPE)
endfunction()

function(halvorn_all_libraries out)
  get_property(libs GLOBAL PROPERTY HALVORN_LIBRARIES)
  set(${out} ${libs} PARENT_SCOPE)
endfunction()
