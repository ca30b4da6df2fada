#pragma once

#include "ui/DesignTokens.h"

#include <functional>

class QWidget;

namespace pennrook::ui {

// Ease-out, 0.18 s: an optional section of a form coming in or going out.
const MotionToken& entrySectionMotion();

// Opens a block that has just been added to a form: its height grows from nothing to its natural
// height while it fades in. The block's state is already in place; only its drawing catches up.
// With reduced motion, or when the form is not on screen as the animation would start, the block
// simply shows.
void revealEntryBlock(QWidget* block, const MotionToken& motion = entrySectionMotion());

// Closes a block whose state is already gone: it stops taking input, shrinks and fades out, and
// then `done` runs (the caller removes it). With reduced motion `done` runs at once; off screen, on
// the next turn of the event loop.
void collapseEntryBlock(QWidget* block, std::function<void()> done, const MotionToken& motion = entrySectionMotion());

// Whether a block of a form is animating in or out (tests and the gallery wait for it).
bool isEntryBlockAnimating(const QWidget* block);

}  // namespace pennrook::ui
