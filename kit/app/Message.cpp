/*
 * Keeps a message's command code beside a separately allocated set of named fields and passes
 * typed calls through to that set. The Find methods get a pointer to the stored value and copy it
 * out. Every constructor allocates a field set and a move leaves a fresh one behind, so the other
 * methods use it without a null check.
 */
#include <Message.h>

#include "MessageFields.h"

#include <utility>

using BPrivate::MessageFields;

namespace {

// `found` points into the field set, and the value is copied out only after a successful lookup;
// on failure the caller's variable keeps what it held. A null `value` makes the call a mere test,
// as HasInt32() needs.
template <typename T>
status_t
FindValue(const MessageFields& fields, const char* name, int32 index, T* value)
{
	const T* found = nullptr;
	status_t status = fields.Find(name, index, &found);
	if (status == B_OK && value != nullptr)
		*value = *found;
	return status;
}

} // namespace

BMessage::BMessage() :
	BMessage(0)
{
}

BMessage::BMessage(uint32 command) :
	what(command),
	fFields(std::make_unique<MessageFields>())
{
}

BMessage::BMessage(const BMessage& other) :
	what(other.what),
	fFields(std::make_unique<MessageFields>(*other.fFields))
{
}

BMessage::BMessage(BMessage&& other) noexcept :
	what(other.what),
	fFields(std::exchange(other.fFields, std::make_unique<MessageFields>()))
{
}

// Defaulted here because the header only forward-declares MessageFields, and unique_ptr needs the
// complete type to delete it.
BMessage::~BMessage() = default;

BMessage&
BMessage::operator=(const BMessage& other)
{
	if (this != &other) {
		what = other.what;
		*fFields = *other.fFields;
	}
	return *this;
}

status_t
BMessage::AddInt8(const char* name, int8 value)
{
	return fFields->Add(name, value);
}

status_t
BMessage::AddInt32(const char* name, int32 value)
{
	return fFields->Add(name, value);
}

status_t
BMessage::AddInt64(const char* name, int64 value)
{
	return fFields->Add(name, value);
}

status_t
BMessage::AddFloat(const char* name, float value)
{
	return fFields->Add(name, value);
}

status_t
BMessage::AddBool(const char* name, bool value)
{
	return fFields->Add(name, value);
}

status_t
BMessage::AddString(const char* name, const char* value)
{
	// Constructing a std::string from a null pointer is undefined, so null is turned away first.
	if (value == nullptr)
		return B_BAD_VALUE;
	return fFields->Add(name, std::string(value));
}

status_t
BMessage::AddPoint(const char* name, BPoint value)
{
	return fFields->Add(name, value);
}

status_t
BMessage::AddPointer(const char* name, const void* value)
{
	return fFields->Add(name, value);
}

status_t
BMessage::FindInt8(const char* name, int8* value) const
{
	return FindValue(*fFields, name, 0, value);
}

status_t
BMessage::FindInt32(const char* name, int32* value) const
{
	return FindValue(*fFields, name, 0, value);
}

status_t
BMessage::FindInt32(const char* name, int32 index, int32* value) const
{
	return FindValue(*fFields, name, index, value);
}

status_t
BMessage::FindInt64(const char* name, int64* value) const
{
	return FindValue(*fFields, name, 0, value);
}

status_t
BMessage::FindFloat(const char* name, float* value) const
{
	return FindValue(*fFields, name, 0, value);
}

status_t
BMessage::FindBool(const char* name, bool* value) const
{
	return FindValue(*fFields, name, 0, value);
}

status_t
BMessage::FindString(const char* name, const char** value) const
{
	// Strings are stored as std::string, so FindValue() cannot fill a const char*; the caller gets
	// a pointer into the message, not a copy.
	const std::string* found = nullptr;
	status_t status = fFields->Find(name, 0, &found);
	if (status == B_OK && value != nullptr)
		*value = found->c_str();
	return status;
}

status_t
BMessage::FindPoint(const char* name, BPoint* value) const
{
	return FindValue(*fFields, name, 0, value);
}

status_t
BMessage::FindPointer(const char* name, void** value) const
{
	// The lookup type has to match the const void* that AddPointer() stores; the const is cast
	// away only for the caller.
	const void* found = nullptr;
	status_t status = FindValue(*fFields, name, 0, &found);
	if (status == B_OK && value != nullptr)
		*value = const_cast<void*>(found);
	return status;
}

// Also false when the field exists but holds another type.
bool
BMessage::HasInt32(const char* name) const
{
	return FindInt32(name, nullptr) == B_OK;
}

bool
BMessage::HasString(const char* name) const
{
	return FindString(name, nullptr) == B_OK;
}

status_t
BMessage::ReplaceInt32(const char* name, int32 value)
{
	return fFields->Replace(name, value);
}

status_t
BMessage::ReplacePoint(const char* name, BPoint value)
{
	return fFields->Replace(name, value);
}

// `what` keeps its value; only the fields go.
void
BMessage::MakeEmpty()
{
	*fFields = MessageFields();
}

bool
BMessage::IsEmpty() const
{
	return fFields->IsEmpty();
}
