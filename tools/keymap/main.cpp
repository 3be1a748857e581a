#include "KeymapCommand.h"

int main(int argc, char** argv)
{
	return KeymapCommand::Run(argc, argv);
}
