// A store made against de, as one recorded on an X display of de, and loads
// of de with key A's normal table changed, for the suites of the option.
#ifndef _DE_LAYOUT_STORE_H
#define _DE_LAYOUT_STORE_H

#include <gtest/gtest.h>

#include <DesktopLayout.h>

#include "keymap/RunKeymap.h"

class DeLayoutStore : public ::testing::Test {
protected:
	void SetUp() override;

	// `keymap -l` (with no display) of de with key A's normal table set to
	// `utf8`, or of de as it is for null.
	KeymapRun LoadWithKeyA(const char* utf8);

	BPrivate::DesktopLayout fDe;
};

#endif
