// The font files kept between starts: a choice comes back while what
// fontconfig chose by holds, and is dropped when any of it changes; the
// file is read only as this user's own regular file.
#include "FontFileCache.h"

#include <gtest/gtest.h>

#include <fontconfig/fontconfig.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "common/ScopedEnvironment.h"

using BPrivate::FontFileCache;

namespace {

const FontFileCache::Choice kPlain{
	"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0};
const FontFileCache::Choice kMono{
	"/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf", 0};

std::string
Scratch(const std::string& name)
{
	return std::string(getenv("XDG_CONFIG_HOME")) + "/" + name;
}

std::string
TextOf(const std::string& path)
{
	std::ifstream file(path);
	std::stringstream text;
	text << file.rdbuf();
	return text.str();
}

class FontFiles : public ::testing::Test {
protected:
	// The user's font folder in the case's own folder. Fontconfig reads the
	// environment when it loads its configuration: loaded anew, as a
	// starting program loads it, so that no case goes on with the folders
	// of an earlier case of its process.
	void SetUp() override
	{
		setenv("XDG_DATA_HOME", Scratch("data").c_str(), 1);
		ASSERT_TRUE(FcInitReinitialize());
	}

	// What a later start finds for face `kind` in the file.
	bool FoundLater(int32 kind, FontFileCache::Choice* choice)
	{
		return FontFileCache(fPath.c_str()).Find(kind, choice);
	}

	void Remember(int32 kind, const FontFileCache::Choice& choice)
	{
		FontFileCache(fPath.c_str()).Remember(kind, choice);
	}

	const std::string fPath = Scratch("cache/zorvel/fonts");
};

} // namespace

TEST_F(FontFiles, ALaterStartFindsEachFaceKept)
{
	FontFileCache::Choice choice;
	EXPECT_FALSE(FoundLater(0, &choice)) << "nothing kept yet";
	Remember(0, kPlain);
	Remember(2, kMono);
	struct stat info;
	ASSERT_EQ(0, lstat(fPath.c_str(), &info));
	EXPECT_TRUE(S_ISREG(info.st_mode));
	EXPECT_EQ(0600u, info.st_mode & 0777);

	ASSERT_TRUE(FoundLater(0, &choice));
	EXPECT_EQ(kPlain.file, choice.file);
	ASSERT_TRUE(FoundLater(2, &choice));
	EXPECT_EQ(kMono.file, choice.file);
	EXPECT_FALSE(FoundLater(1, &choice));
}

struct SettingChange {
	const char* what;
	// Changes something fontconfig chooses by, after the choice was kept.
	std::function<void()> change;
};

void
PrintTo(const SettingChange& change, std::ostream* out)
{
	*out << change.what;
}

class FontFilesAfterAChange
	: public FontFiles,
	  public ::testing::WithParamInterface<SettingChange> {};

// The user's own configuration appears, a configuration file or a font
// folder changes, the language changes: a kept choice no longer holds, and
// the next choice kept replaces the others.
TEST_P(FontFilesAfterAChange, DropsTheChoicesKept)
{
	Remember(0, kPlain);
	Remember(2, kMono);
	GetParam().change();
	FontFileCache::Choice choice;
	EXPECT_FALSE(FoundLater(0, &choice));
	Remember(0, kPlain);
	EXPECT_TRUE(FoundLater(0, &choice));
	EXPECT_FALSE(FoundLater(2, &choice)) << "kept under the old setting";
	unsetenv("FC_LANG");
}

// A font file put into the user's font folder, which fontconfig reads.
void
AddAUserFont()
{
	mkdir(Scratch("data").c_str(), 0700);
	mkdir(Scratch("data/fonts").c_str(), 0700);
	std::ofstream(Scratch("data/fonts/new.ttf")) << "a font";
}

INSTANTIATE_TEST_SUITE_P(Changes, FontFilesAfterAChange,
	::testing::Values(SettingChange{"the user's fonts.conf",
						  [] {
							  mkdir(Scratch("fontconfig").c_str(), 0700);
							  std::ofstream(Scratch("fontconfig/fonts.conf"))
								  << "<fontconfig/>\n";
						  }},
		SettingChange{"a font in the user's folder", AddAUserFont},
		SettingChange{"FC_LANG", [] {
						  setenv("FC_LANG", "ja", 1);
					  }}));

TEST_F(FontFiles, TakesNoLinkNorAnotherFormatAndReplacesThem)
{
	Remember(0, kPlain);
	const std::string kept = TextOf(fPath);
	const std::string target = Scratch("elsewhere");
	std::ofstream(target) << kept;
	ASSERT_EQ(0, unlink(fPath.c_str()));
	ASSERT_EQ(0, symlink(target.c_str(), fPath.c_str()));
	FontFileCache::Choice choice;
	EXPECT_FALSE(FoundLater(0, &choice)) << "read through a link";

	Remember(0, kPlain);
	struct stat info;
	ASSERT_EQ(0, lstat(fPath.c_str(), &info));
	EXPECT_TRUE(S_ISREG(info.st_mode)) << "written through a link";
	EXPECT_EQ(kept, TextOf(target));

	std::ofstream(fPath) << "zorvel font files 2\n" << kept.substr(20);
	EXPECT_FALSE(FoundLater(0, &choice)) << "another format taken";
}

TEST_F(FontFiles, TakesNoFileOfAnotherUser)
{
	if (geteuid() != 0)
		GTEST_SKIP() << "only root can give the file away";
	Remember(0, kPlain);
	ASSERT_EQ(0, chown(fPath.c_str(), 65534, 65534));
	FontFileCache::Choice choice;
	EXPECT_FALSE(FoundLater(0, &choice));
}
