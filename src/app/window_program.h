#pragma once

namespace velmora {

struct CommandLine;

// The window's run, from its application to its end: with the remembered or given port, the
// built-in simulator when asked for, and the end by a signal that asked for it. Only the window
// program and, on Windows, the one program that holds both links this.
int runWindow(int argc, char **argv, const CommandLine &line);

} // namespace velmora
