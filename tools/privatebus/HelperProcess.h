#pragma once

class QProcess;

namespace pennrook::privatebus {

// Makes `process` (before it starts) a helper of the program that keeps to itself: it gets standard
// input, output and error and no other descriptor of the program's, and it is stopped (SIGTERM) when
// the program ends, however it ends.
//
// A daemon a test or a benchmark starts (a message bus, a keyring, the development server) would
// otherwise hold every descriptor the program had open without close-on-exec: the write end of a
// death test's status pipe among them, so the death test waited for the end of a pipe the daemon
// kept open. And a program that exits without unwinding (a death test's child, a crash, a timeout,
// a benchmark's abort) would leave the daemon running.
void startsAsHelper(QProcess& process);

}  // namespace pennrook::privatebus
