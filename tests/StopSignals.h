#pragma once

#include <csignal>
#include <initializer_list>

// A test that starts texelvue-render and stops it with a signal holds the
// stop signals as a terminal's foreground job holds them, and so do the tools
// it starts: run as a shell's background job it would have SIGINT and SIGQUIT
// ignored, and the tool keeps ignoring a signal that it was started ignoring.
inline const bool StopSignalsAsAtATerminal = [] {
    for (const int number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
        std::signal(number, SIG_DFL);
    return true;
}();
