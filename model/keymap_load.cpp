/*
 * Pairs a command's run with the keymap text from before it, and passes questions about the
 * outcome on to the run.
 */
#include "model/keymap_load.h"

#include <utility>

#include "model/keymap_runner.h"

KeymapLoad::KeymapLoad(const KeymapStatus& failure) :
	fRun(std::make_unique<KeymapRun>(failure))
{
}

KeymapLoad::KeymapLoad(std::unique_ptr<KeymapRun> run, const BString& before) :
	fRun(std::move(run)),
	fBefore(before)
{
}

// Defaulted here, where KeymapRun is a complete type, as unique_ptr needs to delete it.
KeymapLoad::KeymapLoad(KeymapLoad&&) noexcept = default;
KeymapLoad& KeymapLoad::operator=(KeymapLoad&&) noexcept = default;
KeymapLoad::~KeymapLoad() = default;

bool
KeymapLoad::IsRunning() const
{
	return fRun->IsRunning();
}

const BString&
KeymapLoad::Before() const
{
	return fBefore;
}

KeymapStatus
KeymapLoad::Wait()
{
	return fRun->Wait();
}
