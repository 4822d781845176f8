/*
 * Hands the process arguments to the shell, whose result becomes the exit status.
 */
#include "shell/startup.hpp"

int main(int argc, char** argv) { return tavo::shell::run(argc, argv); }
