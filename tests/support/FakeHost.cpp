/*
 * Becomes the current main host when built, and when destroyed clears that only if no other host
 * has taken its place.
 */
#include "tests/support/FakeHost.h"

FakeHost::FakeHost() { ui::MainHost::setCurrent(this); }
FakeHost::~FakeHost() {
    if (ui::MainHost::current() == this) ui::MainHost::setCurrent(nullptr);
}
