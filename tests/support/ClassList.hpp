#pragma once
// Each test binary's class list: the lists of the layers it links, registered
// the way the program registers them (see shell::registerClasses). Defined
// once per binary, in its folder's ClassList.cpp; the test entry hands it to
// rt::ClassRegistry::setClassList.
namespace testing_support {

void registerClassList();

}  // namespace testing_support
