#pragma once
// A write to a connection that the other side has closed raises SIGPIPE, which ends the
// process unless it is handled; the network libraries write with plain write() and would let a
// controller that goes away kill the program. With the signal ignored the write fails with
// EPIPE, which the libraries report as a lost connection.
namespace platform {

// Ignores SIGPIPE for the process, unless a handler is already set (then that one stays).
void ignoreBrokenPipes();

}  // namespace platform
