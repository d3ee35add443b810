/*
 * Entry point: the process exit status is whatever ApplicationMain::run returns.
 */
#include "shell/ApplicationMain.hpp"

int main() { return ApplicationMain::run(); }
