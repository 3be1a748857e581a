/*
 * Turns an errno value into text through the generic error category.
 */
#include "model/error_text.h"

#include <system_error>

BString
ErrorText(int error)
{
	return std::generic_category().message(error).c_str();
}
