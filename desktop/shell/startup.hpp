#pragma once

namespace tavo::shell {

// The whole desktop process: builds the context, applies the identity gates
// and update routing, then runs the application until it exits. Answers the
// process exit status.
int run(int argc, char** argv);

}  // namespace tavo::shell
