// The history of the system keymap behind Undo and Redo, kept beside the
// store (its folder's "history") so that it outlives the program: the
// keymap's text, as `keymap -d` gives it, before the oldest step and after
// every step since, and which of them the keymap is in now. A store found
// different from that text was changed outside the program (another
// `keymap -l`, `--import`), which becomes a step of its own. Undo and Redo
// load a recorded text the way every change is loaded, through
// /tmp/ZorvelKeymap.txt and `keymap -l`; when the load fails, the keymap
// and the history stay as they were. Each change, undo and redo holds the
// history's lock ("history.lock" beside it) from before its load to its
// write, so that programs on other displays of the same user take turns;
// a change reads the history while its command runs, since only the
// lock's holder writes it.
#ifndef ZORVEL_MODEL_KEYMAP_HISTORY_H
#define ZORVEL_MODEL_KEYMAP_HISTORY_H

#include <String.h>

#include <functional>
#include <vector>

#include "model/keymap_commands.h"

class FileDescriptor;
class KeymapLoad;

class KeymapHistory {
public:
	// The steps kept; older ones are let go.
	static constexpr int kMaxSteps = 100;

	// The user's history, beside the store.
	KeymapHistory();
	// A history in `folder` (tests).
	explicit KeymapHistory(const BString& folder);

	const BString& Path() const { return fPath; }

	// Runs one change of the program's, which `start` begins, and records
	// it as a step when it changed the keymap.
	[[nodiscard]] KeymapStatus Change(
		const std::function<KeymapLoad()>& start) const;
	// Takes the keymap back to what it was before the last step.
	[[nodiscard]] KeymapStatus Undo() const;
	// Makes the last step undone again.
	[[nodiscard]] KeymapStatus Redo() const;

private:
	struct Record {
		std::vector<BString> texts; // before the first step, after each
		size_t position = 0; // the text the keymap is in
	};

	// Makes `text`, the keymap now, the record's position: a new step, the
	// undone ones after it let go, when the keymap is not what it records.
	static void Catch(Record* record, const BString& text);
	static Record Parse(const BString& bytes);
	// Takes the history's lock, within a bounded wait.
	[[nodiscard]] KeymapStatus Lock(FileDescriptor* lock) const;
	Record Read() const;
	// The lock taken, then the record read with the keymap now caught in
	// it (its digest in `digest`): how an undo or a redo begins.
	[[nodiscard]] KeymapStatus Begin(
		FileDescriptor* lock, Record* record, BString* digest) const;
	[[nodiscard]] KeymapStatus Write(const Record& record) const;
	[[nodiscard]] KeymapStatus Move(int direction) const;

	BString fFolder;
	BString fPath;
};

#endif
