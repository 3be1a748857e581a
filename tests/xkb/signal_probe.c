/* Stands in for a program of the display step: writes the lines of its
 * /proc/self/status that tell its blocked and ignored signals to the file
 * $SIGNAL_PROBE_REPORT, then runs $SIGNAL_PROBE_PROGRAM with its own
 * arguments. Written in C, as a shell would clear its signal mask first. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

int
main(int argc, char** argv)
{
	const char* report = getenv("SIGNAL_PROBE_REPORT");
	const char* program = getenv("SIGNAL_PROBE_PROGRAM");
	FILE* status = fopen("/proc/self/status", "r");
	FILE* out = report != NULL ? fopen(report, "w") : NULL;
	char line[256];
	while (status != NULL && out != NULL && fgets(line, sizeof(line), status)) {
		if (strncmp(line, "SigBlk:", 7) == 0
			|| strncmp(line, "SigIgn:", 7) == 0)
			fputs(line, out);
	}
	if (out != NULL)
		fclose(out);
	if (program == NULL || argc < 1)
		return 127;
	argv[0] = (char*)program;
	execv(program, argv);
	return 127;
}
