// What the sweep's batches report, line by line ("S", "O", "L", "E" lines:
// see xkb_corpus.cpp), summed per invariant and printed.
#ifndef _CORPUS_TALLY_H
#define _CORPUS_TALLY_H

#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <vector>

struct TallyFinding {
	std::string setting;
	std::string step;
	size_t count;
	std::vector<std::string> lines;
};

// A setting passes an invariant when every step of it does.
class CorpusTally {
public:
	void Read(const std::string& line);
	bool Failed() const { return !fErrors.empty(); }
	// Ends the last setting first.
	void Print(double seconds);
	size_t Settings() const { return fSettings; }

private:
	void EndSetting();

	size_t fSettings = 0;
	std::vector<std::string> fUnset;
	std::string fSetting;
	std::map<char, int> fThisSetting; // 1 passed, 0 failed
	std::map<char, size_t> fTried, fPassed;
	std::map<char, std::vector<TallyFinding>> fFindings;
	std::set<std::string> fErrors;
	TallyFinding* fLast = nullptr;
};

#endif
