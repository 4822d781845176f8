#include "shell/startup.hpp"

int main(int argc, char** argv) { return tavo::run(argc, argv); }
