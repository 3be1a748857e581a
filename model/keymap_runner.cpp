/*
 * Runs one keymap command and turns the way it ended into a KeymapStatus. The constructor starts
 * it, Send can feed it later input, and Wait or Stop ends the run. fStarted is true only while a
 * started command has been neither waited for nor stopped; after that fOutcome holds the answer,
 * and Wait returns it unchanged. A failed start takes the same path.
 */
#include "model/keymap_runner.h"

#include <cstring>
#include <mutex>
#include <string>
#include <unistd.h>
#include <vector>

#include <KeymapStore.h>

#include "model/error_text.h"

extern char** environ;

namespace {

const char* const kCommandName = "keymap";

std::mutex sTestFolderLock;
std::string sTestFolder;

std::string
TestFolder()
{
	std::lock_guard<std::mutex> lock(sTestFolderLock);
	return sTestFolder;
}

BString
Failure(const char* what, const char* option, int error)
{
	return BString(what) << kCommandName << ' ' << option << ": "
						 << ErrorText(error);
}

// The command bounds its own waits (the store's lock, the display step);
// one that runs far longer is stuck and is stopped.
const int kCommandTimeoutMs = 30000;

KeymapStatus
Outcome(const char* option, const BPrivate::ProgramRun& run)
{
	if (run.exitStatus == 0)
		return {true, BString()};
	if (run.signal != 0) {
		const char* name = sigdescr_np(run.signal);
		return {false,
			BString(kCommandName)
				<< ' ' << option << " was ended by signal " << int32(run.signal)
				<< " (" << (name != nullptr ? name : "unknown") << ")"};
	}
	// Enough for any message of the command.
	BString firstError = BPrivate::FirstLine(run.output);
	firstError.Truncate(4096);
	if (firstError.Length() > 0)
		return {false, firstError};
	return {false,
		BString(kCommandName) << ' ' << option << " failed with exit status "
							  << int32(run.exitStatus)};
}

// The program's environment for the command, with the digest of the store
// the caller read, or without any.
class CommandEnvironment {
public:
	explicit CommandEnvironment(const BString& storeDigest)
	{
		// The equals sign is part of the prefix, so a longer variable name that merely begins the
		// same is kept. An inherited digest is dropped even when storeDigest is empty.
		const std::string prefix =
			std::string(BPrivate::kStoreDigestVariable) + "=";
		for (char** entry = environ; *entry != nullptr; entry++) {
			if (strncmp(*entry, prefix.c_str(), prefix.size()) != 0)
				fPointers.push_back(*entry);
		}
		if (storeDigest.Length() > 0) {
			fDigest = prefix + storeDigest.String();
			// Points into fDigest's own buffer, so fDigest must not change afterwards, and a copy
			// of this object would still point at the original's buffer.
			fPointers.push_back(fDigest.data());
		}
		fPointers.push_back(nullptr);
	}

	char* const* Get() const { return fPointers.data(); }

private:
	std::string fDigest;
	std::vector<char*> fPointers;
};

} // namespace

void
SetKeymapFolderForTesting(const char* folder)
{
	std::lock_guard<std::mutex> lock(sTestFolderLock);
	sTestFolder = folder != nullptr ? folder : "";
}

KeymapRun::KeymapRun(
	const char* option, int input, int output, const BString& storeDigest) :
	fOption(option),
	fStarted(false),
	fOutcome{true, BString()}
{
	// This string and the environment back raw pointers in setup, so both must live until Start
	// has returned.
	const std::string testFolder = TestFolder();
	const CommandEnvironment environment(storeDigest);
	BPrivate::ProgramSetup setup;
	setup.inputDescriptor = input;
	setup.outputDescriptor = output;
	setup.environment = environment.Get();
	setup.ownFolder = testFolder.empty() ? nullptr : testFolder.c_str();
	setup.timeoutMs = kCommandTimeoutMs;
	const char* arguments[] = {option, nullptr};
	BString error;
	const status_t status =
		fCommand.Start(kCommandName, arguments, setup, &error);
	if (status == B_ENTRY_NOT_FOUND) {
		fOutcome = {false,
			BString("Cannot find the ")
				<< kCommandName << " command beside this program or on PATH"};
	} else if (status != B_OK)
		fOutcome = {
			false, Failure("Cannot start ", option, fCommand.StartError())};
	fStarted = status == B_OK;
}

KeymapRun::KeymapRun(const KeymapStatus& failure) :
	fOption(nullptr),
	fStarted(false),
	fOutcome(failure)
{
}

KeymapStatus
KeymapRun::Send(const BString& input)
{
	BString error;
	if (fCommand.SendInput(input, &error) == B_OK)
		return {true, BString()};
	// A command that ended before it read it all says why itself.
	const KeymapStatus ended = Wait();
	// If the command still exits with 0, the send error is returned, so a failed send is not
	// reported as a success.
	return ended.ok ? KeymapStatus{false, error} : ended;
}

void
KeymapRun::Stop()
{
	fCommand.Stop();
	// With this cleared, the destructor does nothing more and a later Wait returns the failure
	// below instead of calling Finish.
	fStarted = false;
	fOutcome = {
		false, BString(kCommandName) << ' ' << fOption << " was stopped"};
}

KeymapRun::~KeymapRun()
{
	if (fStarted)
		(void)Wait();
}

KeymapStatus
KeymapRun::Wait()
{
	if (!fStarted)
		return fOutcome;
	fStarted = false;
	BPrivate::ProgramRun run;
	BString error;
	const status_t status = fCommand.Finish(&run, &error);
	// Only a run that Finish completes is judged by its exit status in Outcome. A timeout gets its
	// own text naming the limit: 30000 / 1000 gives 30 s.
	if (status == B_TIMED_OUT) {
		fOutcome = {false,
			BString(kCommandName)
				<< ' ' << fOption << " gave no answer within "
				<< int32(kCommandTimeoutMs / 1000) << " s and was stopped"};
	} else if (status != B_OK)
		fOutcome = {false, error};
	else
		fOutcome = Outcome(fOption, run);
	return fOutcome;
}
