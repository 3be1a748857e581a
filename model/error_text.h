// The text of an errno value, safe to call from any window thread.
#ifndef ZORVEL_MODEL_ERROR_TEXT_H
#define ZORVEL_MODEL_ERROR_TEXT_H

#include <String.h>

BString ErrorText(int error);

#endif
