# One static library per top-level code folder, from every .cpp below it.
# Types register themselves from static initialisers, so users link the
# libraries whole (halvorn_link_whole) to keep those initialisers.
function(halvorn_library name)
  cmake_parse_arguments(ARG "" "" "DEPENDS;LAYERS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    # A layer that so far holds only headers still links as a library.
    set(sources ${CMAKE_BINARY_DIR}/empty_${name}.cpp)
    file(WRITE ${sources} "")
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
  set_property(GLOBAL APPEND PROPERTY HALVORN_LIBRARIES ${name})
  # The game layers this one stands on, for whole-archive linking.
  set_property(GLOBAL PROPERTY HALVORN_LAYERS_${name} ${ARG_LAYERS})
endfunction()

# Called once every layer folder has been added. Layer libraries do not link
# each other: game layers call each other in both directions, and a cycle of
# whole-archive libraries would repeat their objects on the link line. Each
# executable links every layer it needs, whole, once (halvorn_link_whole).
function(halvorn_link_layers)
endfunction()

function(halvorn_link_whole target)
  foreach(lib ${ARGN})
    if(TARGET ${lib})
      target_link_libraries(${target} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${lib}>")
    endif()
  endforeach()
endfunction()

# `name` and every game layer it reaches. Game layers call each other through
# the services they name, so the graph may have cycles; each layer is taken once.
function(halvorn_layers_of name out)
  set(result ${name})
  set(queue ${name})
  while(queue)
    list(POP_FRONT queue current)
    get_property(below GLOBAL PROPERTY HALVORN_LAYERS_${current})
    foreach(dep ${below})
      if(NOT dep IN_LIST result)
        list(APPEND result ${dep})
        list(APPEND queue ${dep})
      endif()
    endforeach()
  endwhile()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

function(halvorn_all_libraries out)
  get_property(libs GLOBAL PROPERTY HALVORN_LIBRARIES)
  set(${out} ${libs} PARENT_SCOPE)
endfunction()
