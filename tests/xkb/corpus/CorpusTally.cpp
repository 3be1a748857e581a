/*
 * Sums tab-separated report lines into counts and findings for each invariant. An "S" line opens a
 * setting, the "O" lines after it settle its verdicts, and "L" lines add detail to the finding
 * just made. Verdicts stay in fThisSetting until the next "S" line or Print() adds them to the
 * totals, so the order of the lines matters.
 */
#include "CorpusTally.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "CorpusCheck.h"

void
CorpusTally::EndSetting()
{
	for (const auto& [invariant, passed] : fThisSetting) {
		fTried[invariant]++;
		fPassed[invariant] += passed;
	}
	fThisSetting.clear();
}

void
CorpusTally::Read(const std::string& line)
{
	std::vector<std::string> fields;
	std::istringstream in(line);
	for (std::string field; std::getline(in, field, '\t');)
		fields.push_back(field);
	// Kept in a set, so an error reported repeatedly is printed once.
	if (fields.size() >= 2 && fields[0] == "E")
		fErrors.insert(fields[1]);
	else if (fields.size() == 3 && fields[0] == "S") {
		// Closes the previous setting before fSetting changes; on the first "S" line there is
		// nothing to add.
		EndSetting();
		fSettings++;
		fSetting = fields[1];
		if (fields[2] == "0")
			fUnset.push_back(fSetting);
		fLast = nullptr;
	} else if (fields.size() == 4 && fields[0] == "O") {
		char invariant = fields[1][0];
		bool passed = fields[3] == "0";
		if (fThisSetting.count(invariant) == 0)
			fThisSetting[invariant] = 1;
		// Stops later "L" lines from landing on an earlier finding when this step passes or is a
		// repeated failure.
		fLast = nullptr;
		if (passed)
			return;
		// Only the first failing step of a setting is kept for each invariant; a later pass does
		// not undo the 0.
		if (fThisSetting[invariant] == 1) {
			fFindings[invariant].push_back({fSetting, fields[2],
				std::strtoul(fields[3].c_str(), nullptr, 10), {}});
			// Points into the vector, which may move when it grows; fLast is reset before each
			// push_back and taken again after it.
			fLast = &fFindings[invariant].back();
		}
		fThisSetting[invariant] = 0;
	} else if (fields.size() == 2 && fields[0] == "L" && fLast != nullptr)
		fLast->lines.push_back(fields[1]);
}

void
CorpusTally::Print(double seconds)
{
	EndSetting();
	printf("\nxkb corpus: %zu settings (%zu that setxkbmap refuses), %.0f s\n",
		fSettings, fUnset.size(), seconds);
	printf("   %8s %8s %8s\n", "tried", "passed", "failed");
	for (const char* invariant = kInvariants; *invariant != '\0'; invariant++) {
		size_t tried = fTried.count(*invariant) ? fTried.at(*invariant) : 0,
			   passed = fPassed.count(*invariant) ? fPassed.at(*invariant) : 0;
		printf("%c  %8zu %8zu %8zu  %s\n", *invariant, tried, passed,
			tried - passed, InvariantText(*invariant));
	}
	// One finding for each failing setting, so the size here matches the failed column above.
	for (const auto& [invariant, findings] : fFindings) {
		printf("\n%c: failing settings (%zu): %s\n", invariant, findings.size(),
			InvariantText(invariant));
		for (const TallyFinding& finding : findings) {
			printf("  %s: %s (%zu states)\n", finding.setting.c_str(),
				finding.step.c_str(), finding.count);
			for (const std::string& line : finding.lines)
				printf("      %s\n", line.c_str());
		}
	}
	if (!fUnset.empty())
		printf("\nsettings that setxkbmap refuses:");
	for (const std::string& setting : fUnset)
		printf(" %s", setting.c_str());
	printf("\n");
	for (const std::string& error : fErrors)
		printf("error: %s\n", error.c_str());
}
