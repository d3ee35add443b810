// This binary's class list: the program's own, as the start-up registers it.
#include "support/ClassList.hpp"

#include "shell/ApplicationMain.hpp"

void testing_support::registerClassList() { shell::registerClasses(); }
