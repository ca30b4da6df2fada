#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace testsupport {

// The process-wide state a test can change without meaning to leave it changed: the preference
// suites, the environment, the shared stores of the layers (language, amount display, text size,
// appearance, accent, exchange rates, category overrides, …) and the registries the areas fill.
//
// Each piece is kept by a function that notes its value and returns what puts that value back. The
// test main installs `listener()`, which takes every piece before each test suite and each test
// and puts them back after it, so a test starts from the same state whatever ran before it, and the
// order of the tests never matters.
namespace SharedState {

// What puts one piece (or all of them) back.
using Restore = std::function<void()>;
// Notes a piece's value now; the returned function restores it.
using Keeper = std::function<Restore()>;

// Adds a piece. Pieces are put back in the reverse order of adding, so a store added after the
// preference files (and writing to them when it is restored) is put back before those files are.
void keep(const char* name, Keeper keeper);

// Adds the platform's pieces: the two preference suites, the environment and the clipboard. The
// test main adds them first, so they are put back last, after the stores that write to them.
void keepPlatformPieces();

// Notes every piece; the returned function puts them all back (once).
[[nodiscard]] Restore takeAll();

// What the test main installs: takes every piece around each test suite and each test.
std::unique_ptr<::testing::TestEventListener> listener();

}  // namespace SharedState

// Defined by each test program (support/layers/SharedStateKeepers.cpp, compiled with the program's
// own include roots): keeps the shared state of every layer that the program links.
void keepSharedStateOfLinkedLayers();

}  // namespace testsupport
