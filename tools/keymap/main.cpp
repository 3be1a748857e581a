/*
 * Installs the display keyboard's importer before the command runs, then returns the command's
 * status.
 */
#include <DisplayKeyboard.h>

#include "KeymapCommand.h"

int
main(int argc, char** argv)
{
	BPrivate::DisplayKeyboard::InstallAsImporter();
	return KeymapCommand::Run(argc, argv);
}
