# Shows that a layer's include root hides the layers above it: run as
#   cmake -DCXX=<compiler> -DLAYERS=<build>/layers -P LayerRootsTest.cmake
# Each probe preprocesses one include through one layer's root.
set(probe_source ${CMAKE_CURRENT_BINARY_DIR}/layer_roots_probe.cpp)
set(failures 0)

function(probe layer header expect)
  file(WRITE ${probe_source} "#include \"${header}\"\n")
  execute_process(COMMAND ${CXX} -std=c++20 -E -o /dev/null -I${LAYERS}/${layer} ${probe_source}
                  RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(expect STREQUAL "seen" AND NOT rc EQUAL 0)
    message(SEND_ERROR "${layer} should see ${header}:\n${err}")
  elseif(expect STREQUAL "hidden" AND NOT err MATCHES "${header}: No such file")
    message(SEND_ERROR "${layer} should not see ${header} (exit ${rc}):\n${err}")
  else()
    message(STATUS "${layer} / ${header}: ${expect}")
  endif()
endfunction()

probe(plinth rt/Error.hpp seen)
probe(plinth plinth/geom/Point.hpp seen)
probe(plinth corvel/Engine.hpp hidden)
probe(corvel game/Main.hpp hidden)
probe(engine engine/KEngine.hpp seen)
probe(game shell/ApplicationMain.hpp hidden)
file(REMOVE ${probe_source})
