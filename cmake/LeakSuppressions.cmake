# The sanitizer build's one list of leaks to suppress, cmake/lsan.supp (the
# system libraries' leaks: ours are bugs to fix), as the leak checker's default
# suppressions in every program that links brimvex_leak_suppressions: the game,
# its test hook and the test programs alike, whatever LSAN_OPTIONS says.
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${PROJECT_SOURCE_DIR}/cmake/lsan.supp)
file(READ ${PROJECT_SOURCE_DIR}/cmake/lsan.supp BRIMVEX_LSAN_SUPPRESSIONS)
configure_file(${PROJECT_SOURCE_DIR}/cmake/LeakSuppressions.cpp.in ${PROJECT_BINARY_DIR}/LeakSuppressions.cpp
               @ONLY)
add_library(brimvex_leak_suppressions OBJECT ${PROJECT_BINARY_DIR}/LeakSuppressions.cpp)
