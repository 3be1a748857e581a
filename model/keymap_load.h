// KeymapLoad: one load of the system keymap under way, so that its caller
// can do other work while the `keymap` command runs: the command started
// (or the failure that kept it from starting) and the keymap it replaces,
// as `keymap -d` gave it just before.
#ifndef ZORVEL_MODEL_KEYMAP_LOAD_H
#define ZORVEL_MODEL_KEYMAP_LOAD_H

#include <String.h>

#include <memory>

#include "model/keymap_commands.h"

class KeymapRun;

class KeymapLoad {
public:
	// A load that never started.
	explicit KeymapLoad(const KeymapStatus& failure);
	KeymapLoad(std::unique_ptr<KeymapRun> run, const BString& before);
	KeymapLoad(KeymapLoad&&) noexcept;
	KeymapLoad& operator=(KeymapLoad&&) noexcept;
	// Waits for a command that was not waited for.
	~KeymapLoad();

	// Whether the command runs and has not been waited for.
	bool IsRunning() const;
	// Empty for a load that never started.
	const BString& Before() const;
	// The outcome, the same again on later calls.
	[[nodiscard]] KeymapStatus Wait();

private:
	std::unique_ptr<KeymapRun> fRun;
	BString fBefore;
};

#endif
