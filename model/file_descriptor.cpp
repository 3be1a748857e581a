/*
 * Passes a descriptor from owner to owner: a moved-from object holds -1, which Close skips, so one
 * descriptor is not closed twice.
 */
#include "model/file_descriptor.h"

#include <unistd.h>

#include <utility>

FileDescriptor::FileDescriptor(int descriptor) :
	fDescriptor(descriptor)
{
}

FileDescriptor::FileDescriptor(FileDescriptor&& other) noexcept :
	fDescriptor(std::exchange(other.fDescriptor, -1))
{
}

FileDescriptor&
FileDescriptor::operator=(FileDescriptor&& other) noexcept
{
	// Without this test a self-move would close the descriptor it should keep.
	if (this != &other) {
		Close();
		fDescriptor = std::exchange(other.fDescriptor, -1);
	}
	return *this;
}

FileDescriptor::~FileDescriptor()
{
	Close();
}

bool
FileDescriptor::IsOpen() const
{
	return fDescriptor >= 0;
}

int
FileDescriptor::Get() const
{
	return fDescriptor;
}

void
FileDescriptor::Close()
{
	if (fDescriptor >= 0)
		close(fDescriptor);
	fDescriptor = -1;
}
