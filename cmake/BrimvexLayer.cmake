# One library per layer, built from every source under its folder. A layer
# links only the layers below it, so a wrong-way include fails to link.
function(brimvex_layer name)
  cmake_parse_arguments(L "" "" "PUBLIC;PRIVATE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${L_PUBLIC} PRIVATE ${L_PRIVATE})
    brimvex_precompile(${name})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${L_PUBLIC})
  endif()
endfunction()

# The standard headers nearly every file includes, parsed once per target.
set(BRIMVEX_COMMON_HEADERS <algorithm> <cmath> <cstdint> <functional> <map> <memory> <optional> <string> <vector>)
function(brimvex_precompile target)
  target_precompile_headers(${target} PRIVATE ${BRIMVEX_COMMON_HEADERS} ${ARGN})
endfunction()
