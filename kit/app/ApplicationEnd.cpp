/*
 * Holds a single hook and empties the slot before calling it, so a second run does nothing.
 */
#include "ApplicationEnd.h"

#include <atomic>

namespace BPrivate {

namespace {

std::atomic<void (*)()> sHook = nullptr;

} // namespace

void
SetApplicationEndHook(void (*hook)())
{
	sHook = hook;
}

void
RunApplicationEndHook()
{
	if (void (*hook)() = sHook.exchange(nullptr))
		hook();
}

} // namespace BPrivate
