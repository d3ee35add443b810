# The layers, lowest first. Includes run down this list only; tools/check_layers.py
# holds the same list and checks the rule on every source, test and benchmark.
set(BRIMVEX_LAYERS rt plinth corvel engine game shell)

# Gives a target the include root of a layer: a folder in the build tree that
# links to the layer's own folder under src/ and to those of the layers below,
# and to nothing above. A lower layer therefore cannot even see an upper
# layer's headers: a wrong-way include fails to compile. (Compiler messages
# name headers by their path through the root, e.g. layers/corvel/plinth/...)
function(brimvex_include_root target scope layer)
  list(FIND BRIMVEX_LAYERS ${layer} top)
  if(top EQUAL -1)
    message(FATAL_ERROR "brimvex_include_root: '${layer}' is not one of the layers ${BRIMVEX_LAYERS}")
  endif()
  set(root ${PROJECT_BINARY_DIR}/layers/${layer})
  file(MAKE_DIRECTORY ${root})
  foreach(i RANGE 0 ${top})
    list(GET BRIMVEX_LAYERS ${i} below)
    if(NOT IS_SYMLINK ${root}/${below})
      file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${below} ${root}/${below} SYMBOLIC)
    endif()
  endforeach()
  target_include_directories(${target} ${scope} ${root})
endfunction()

# One library per layer, built from every source under its folder. A layer
# links only the layers below it and sees only their headers.
function(brimvex_layer name)
  cmake_parse_arguments(L "" "" "PUBLIC;PRIVATE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(sources)
    add_library(${name} STATIC ${sources})
    brimvex_include_root(${name} PUBLIC ${name})
    target_link_libraries(${name} PUBLIC ${L_PUBLIC} PRIVATE ${L_PRIVATE})
    brimvex_precompile(${name})
  else()
    add_library(${name} INTERFACE)
    brimvex_include_root(${name} INTERFACE ${name})
    target_link_libraries(${name} INTERFACE ${L_PUBLIC})
  endif()
endfunction()

# The standard headers nearly every file includes, parsed once per target.
set(BRIMVEX_COMMON_HEADERS <algorithm> <cmath> <cstdint> <functional> <map> <memory> <optional> <string> <vector>)
function(brimvex_precompile target)
  target_precompile_headers(${target} PRIVATE ${BRIMVEX_COMMON_HEADERS} ${ARGN})
endfunction()
